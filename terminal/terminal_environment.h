// What the environment says about the terminal, and the renderer options that follow from it.
#pragma once

#include <string>

#include "terminal/renderer.h"

namespace briskelm {

struct TerminalEnvironment {
    std::string term;       // $TERM
    std::string colorterm;  // $COLORTERM
    std::string codeset;    // nl_langinfo(CODESET) under the user's LC_CTYPE
    // Set by the terminal or multiplexer the run is in, whatever TERM says.
    bool screen_session = false;  // $STY: a GNU screen window
    bool tmux_session = false;    // $TMUX: a tmux pane
    bool mlterm = false;          // $MLTERM
    // $VTE_VERSION or $KONSOLE_VERSION: a terminal whose CSI 0 SP q is the cursor its user chose.
    bool user_chosen_default_shape = false;
    std::string colorfgbg;  // $COLORFGBG: the default colours' numbers ("0;default;15")
    // The terminfo entry's string that puts the cursor's shape back (Se), as the entry of TERM
    // has it; empty when there is none or it was not read.
    std::string shape_reset_entry;
};

// Exact VGA colours where COLORTERM is truecolor or 24bit; the bytes themselves where the
// character set is code page 437; the Linux console's cursor shapes and line-drawing G1 where
// TERM is linux; the erase in the background colour on the terminals known to do it; the
// cursor's colour and shape as each terminal draws and puts them back.
RenderOptions render_options_for(const TerminalEnvironment& environment);

// What puts the cursor's shape back at the end on a terminal that takes DECSCUSR: the terminfo
// entry's Se where it is one such sequence, but CSI 0 SP q on VTE and Konsole, which take it for
// the cursor their user chose (their TERM's Se would force a block on a user's bar); else the
// steady block for the terminals known to start with it (xterm, rxvt-unicode, GNU screen over
// them); else CSI 0 SP q, the terminal's default.
std::string decscusr_shape_reset_for(const TerminalEnvironment& environment);

}  // namespace briskelm
