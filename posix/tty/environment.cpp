#include "posix/tty/environment.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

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

}  // namespace briskelm
