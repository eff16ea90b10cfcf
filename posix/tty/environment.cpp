#include "posix/tty/environment.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "posix/tty/terminal_calls.h"

namespace briskelm {
namespace {

std::string getenv_or_empty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

TerminalEnvironment read_terminal_environment(bool terminal_used) {
    TerminalEnvironment environment{getenv_or_empty("TERM"), getenv_or_empty("COLORTERM"), {}};
    if (!terminal_used) return environment;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    if (std::setlocale(LC_CTYPE, "") != nullptr) environment.codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return environment;
}

bool colour_wanted(int fd) {
    if (!getenv_or_empty("NO_COLOR").empty() || getenv_or_empty("TERM") == "dumb") return false;
    return is_terminal(system_terminal_control(), fd);
}

}  // namespace briskelm
