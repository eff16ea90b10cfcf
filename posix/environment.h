// Reading the terminal's description from the process's environment and locale.
#pragma once

#include "terminal/terminal_environment.h"

namespace briskelm {

// Reads $TERM, $COLORTERM and the user's character set. The program's own locale is left as
// it was (the "C" locale), so that no byte of a Text is ever classified by the user's locale.
TerminalEnvironment read_terminal_environment();

}  // namespace briskelm
