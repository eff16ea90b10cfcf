#include "terminal/terminal_environment.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace briskelm {
namespace {

// Upper case without '-' and '_', so that "ibm-437", "IBM437" and "CP437" compare plainly.
std::string plain_name(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c != '-' && c != '_') out += static_cast<char>(std::toupper(c));
    }
    return out;
}

// The terminals known to erase in the current background colour (terminfo's bce), checked on
// each: xterm, VTE (GNOME Terminal and others), Konsole, kitty, Alacritty, tmux, the Linux
// console, and GNU screen where its bce option is on (its -bce entries). Everything else,
// GNU screen's other entries included, is drawn as if it erased in its own colours, which is
// right on every terminal, only longer.
//
// A list and not terminfo: reading terminfo would load libtinfo into every run, the redirected
// ones too, for one flag; the entries do not always say what the terminal does (tmux's own
// entries leave bce out, though tmux erases in the background colour); and a terminal whose
// entry is not installed, as kitty's and Alacritty's often are not, would be unknown anyway.
// A wrong "yes" would show blanks in the wrong colours, so only terminals checked are named.
constexpr std::string_view bce_terminals[] = {
    "xterm",
    "xterm-256color",
    "xterm-direct",
    "xterm-kitty",
    "vte",
    "vte-256color",
    "gnome",
    "gnome-256color",
    "konsole",
    "konsole-256color",
    "alacritty",
    "alacritty-direct",
    "tmux",
    "tmux-256color",
    "tmux-direct",
    "screen-bce",
    "screen-256color-bce",
};

// The Linux console, under its own name or one of its variants (linux-16color, linux-m...).
bool is_linux_console(const std::string& term) {
    return term == "linux" || term.starts_with("linux-");
}

bool erases_in_background(const std::string& term) {
    if (is_linux_console(term)) return true;
    return std::find(std::begin(bce_terminals), std::end(bce_terminals), term) !=
           std::end(bce_terminals);
}

}  // namespace

RenderOptions render_options_for(const TerminalEnvironment& environment) {
    RenderOptions options;
    const std::string colorterm = plain_name(environment.colorterm);
    if (colorterm == "TRUECOLOR" || colorterm == "24BIT") {
        options.colours = RenderOptions::Colours::truecolor;
    }
    // Only a code page 437 terminal takes the bytes as they are. Anything else gets UTF-8,
    // including ANSI_X3.4-1968 (LANG=C or no locale at all): that says nothing about the
    // terminal, almost every terminal in use today speaks UTF-8, and ASCII alone could not show
    // the rule lines and the other glyphs above 0x7F.
    const std::string codeset = plain_name(environment.codeset);
    if (codeset == "IBM437" || codeset == "CP437") {
        options.glyphs = RenderOptions::Glyphs::cp437_bytes;
    }
    if (erases_in_background(environment.term)) {
        options.erase = RenderOptions::Erase::current_background;
    }
    if (is_linux_console(environment.term)) {
        options.cursor_shapes = RenderOptions::CursorShapes::linux_console;
        options.second_set = RenderOptions::SecondCharacterSet::line_drawing;
    }
    return options;
}

}  // namespace briskelm
