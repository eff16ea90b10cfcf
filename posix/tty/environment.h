// Reading the terminal's description from the process's environment and locale.
#pragma once

#include "terminal/terminal_environment.h"

namespace briskelm {

// Reads $TERM, $COLORTERM and the user's character set. The program's own locale is left as
// it was (the "C" locale), so that no byte of a Text is ever classified by the user's locale.
// Without a terminal (both standard handles redirected) nothing is drawn and no key decoded:
// the character set is then not asked and stays empty: loading the user's locale would be
// about 3 % of such a run's instructions, for nothing.
TerminalEnvironment read_terminal_environment(bool terminal_used);

// Whether text written to fd may be coloured: fd is a terminal (asked as the Terminal asks),
// TERM is not "dumb", and NO_COLOR is unset or empty (no-color.org).
bool colour_wanted(int fd);

}  // namespace briskelm
