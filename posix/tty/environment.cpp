/*
 * Collects what the environment says about the terminal and, only when one is used, adds a
 * terminfo string and the locale's character set; the colour check reads the environment afresh,
 * so it needs no earlier call.
 */
#include "posix/tty/environment.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "posix/tty/terminal_calls.h"
#include "posix/tty/terminfo_entry.h"

namespace briskelm {
namespace {

std::string getenv_or_empty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A variable set to the empty string counts as unset.
bool is_set(const char* name) {
    return !getenv_or_empty(name).empty();
}

}  // namespace

TerminalEnvironment read_terminal_environment(bool terminal_used) {
    TerminalEnvironment environment;
    environment.term = getenv_or_empty("TERM");
    environment.colorterm = getenv_or_empty("COLORTERM");
    environment.screen_session = is_set("STY");
    environment.tmux_session = is_set("TMUX");
    environment.mlterm = is_set("MLTERM");
    environment.user_chosen_default_shape = is_set("VTE_VERSION") || is_set("KONSOLE_VERSION");
    environment.colorfgbg = getenv_or_empty("COLORFGBG");
    if (!terminal_used) return environment;
    environment.shape_reset_entry = read_terminfo_string(environment.term, "Se");
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale call may overwrite the string behind current.
    const std::string previous = current != nullptr ? current : "C";
    // Asked before the old locale returns, since nl_langinfo answers for the current one; if the
    // user's locale cannot be loaded, codeset is not assigned.
    if (std::setlocale(LC_CTYPE, "") != nullptr) environment.codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return environment;
}

bool colour_wanted(int fd) {
    // The value itself does not matter: NO_COLOR=0 also turns colour off.
    if (!getenv_or_empty("NO_COLOR").empty() || getenv_or_empty("TERM") == "dumb") return false;
    return is_terminal(system_terminal_control(), fd);
}

}  // namespace briskelm
