// What the environment says about the terminal, and the renderer options that follow from it.
#pragma once

#include <string>

#include "platform/renderer.h"

namespace briskelm {

struct TerminalEnvironment {
    std::string term;       // $TERM
    std::string colorterm;  // $COLORTERM
    std::string codeset;    // nl_langinfo(CODESET) under the user's LC_CTYPE
};

// Reads $TERM, $COLORTERM and the user's character set. The program's own locale is left as
// it was (the "C" locale), so that no byte of a Text is ever classified by the user's locale.
TerminalEnvironment read_terminal_environment();

// Exact VGA colours where COLORTERM is truecolor or 24bit; the bytes themselves where the
// character set is code page 437; the Linux console's cursor shapes where TERM is linux.
RenderOptions render_options_for(const TerminalEnvironment& environment);

}  // namespace briskelm
