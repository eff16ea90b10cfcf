// What the environment says about the terminal, and the renderer options that follow from it.
#pragma once

#include <string>

#include "terminal/renderer.h"

namespace briskelm {

struct TerminalEnvironment {
    std::string term;       // $TERM
    std::string colorterm;  // $COLORTERM
    std::string codeset;    // nl_langinfo(CODESET) under the user's LC_CTYPE
};

// Exact VGA colours where COLORTERM is truecolor or 24bit; the bytes themselves where the
// character set is code page 437; the Linux console's cursor shapes and line-drawing G1 where
// TERM is linux; the erase in the background colour on the terminals known to do it.
RenderOptions render_options_for(const TerminalEnvironment& environment);

}  // namespace briskelm
