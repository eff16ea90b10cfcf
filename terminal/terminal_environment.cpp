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
// A list and not terminfo's flag: the entries do not always say what the terminal does (tmux's
// own entries leave bce out, though tmux erases in the background colour), and a terminal whose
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

bool named_in(const auto& names, const std::string& term) {
    return std::find(std::begin(names), std::end(names), term) != std::end(names);
}

// A GNU screen window erases in screen's own colours unless its bce option is on, which screen
// tells by the -bce entry it sets as TERM; any other TERM there (one set by hand in a shell's
// start-up file, xterm-256color often) names the terminal around screen, not screen. A tmux
// pane erases in the background colour, whatever TERM it was given. Where both are set, one
// runs inside the other: drawn as if it did not, which is right in either.
bool erases_in_background(const TerminalEnvironment& environment) {
    const std::string& term = environment.term;
    if (environment.screen_session) return term.starts_with("screen") && term.ends_with("-bce");
    if (environment.tmux_session) return true;
    if (is_linux_console(term)) return true;
    return named_in(bce_terminals, term);
}

bool in_multiplexer(const TerminalEnvironment& environment) {
    return environment.screen_session || environment.tmux_session;
}

// rxvt-unicode draws the cursor in a colour of its own (its foreground, black by default, so
// that on the PC's black it cannot be seen) and takes OSC 12 to set it, with one of its 16
// colours by number. Other terminals draw it in the cell's foreground already, or in a colour
// the user chose, or do not take the sequence: only a terminal named here is sent it.
bool takes_cursor_colour(const TerminalEnvironment& environment) {
    return !in_multiplexer(environment) && environment.term.starts_with("rxvt-unicode");
}

// rxvt-unicode has no way to unset the cursor's colour (it neither takes OSC 112 nor answers a
// question for the colour), and with none set it draws the cursor in its foreground. It says
// which of its 16 colours that is in COLORFGBG ("0;default;15": black on white), so the end
// sets the cursor to that colour. Where it is no colour number (a foreground of the user's
// own), OSC 112 is sent, the reset of the terminals that have one, and the cursor keeps the
// run's last colour, which is seen on both black and white.
std::string rxvt_cursor_colour_reset(const std::string& colorfgbg) {
    const std::string foreground = colorfgbg.substr(0, colorfgbg.find(';'));
    const bool number = !foreground.empty() && foreground.size() <= 2 &&
                        std::all_of(foreground.begin(), foreground.end(),
                                    [](char c) { return c >= '0' && c <= '9'; }) &&
                        std::stoi(foreground) <= 15;
    return number ? "\x1b]12;" + foreground + "\x1b\\" : "\x1b]112\x07";
}

// The terminals whose own cursor, as a new shell has it, is the steady block (CSI 2 SP q),
// while CSI 0 SP q gives them a blinking one; rxvt-unicode's, mlterm's and GNU screen's entries
// have no Se to say so. GNU screen hands the shape to the terminal around it.
constexpr std::string_view steady_block_terminals[] = {
    "xterm",        "xterm-256color", "xterm-16color",         "xterm-88color", "xterm-color",
    "xterm-direct", "rxvt-unicode",   "rxvt-unicode-256color", "mlterm",        "mlterm-256color",
};

// ESC [ Ps SP q, with one or two digits: the only form taken from a terminfo entry, so that the
// restore string holds nothing but a shape.
bool is_one_decscusr(std::string_view bytes) {
    if (!bytes.starts_with("\x1b[") || !bytes.ends_with(" q")) return false;
    const std::string_view digits = bytes.substr(2, bytes.size() - 4);
    return !digits.empty() && digits.size() <= 2 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    if (erases_in_background(environment)) {
        options.erase = RenderOptions::Erase::current_background;
    }
    // tmux keeps no foreground in the cells it erases and draws the cursor over one in white.
    if (environment.tmux_session || environment.term.starts_with("tmux")) {
        options.erase_keeps_foreground = false;
    }
    if (is_linux_console(environment.term)) {
        options.cursor_shapes = RenderOptions::CursorShapes::linux_console;
        options.second_set = RenderOptions::SecondCharacterSet::line_drawing;
    } else {
        options.shape_reset = decscusr_shape_reset_for(environment);
    }
    if (takes_cursor_colour(environment)) {
        options.cursor_colour = RenderOptions::CursorColour::set_to_cell;
        options.cursor_colour_reset = rxvt_cursor_colour_reset(environment.colorfgbg);
    }
    // mlterm draws the underline cursor in its own foreground (black by default), unseen on
    // the PC's black; its block shows on any colour.
    if (environment.mlterm && !in_multiplexer(environment)) {
        options.underline_seen_on_black = false;
    }
    return options;
}

std::string decscusr_shape_reset_for(const TerminalEnvironment& environment) {
    // VTE and Konsole say xterm-256color, whose Se is the steady block; their own default is the
    // shape set in the user's profile. Through a multiplexer the shape is the multiplexer's.
    if (environment.user_chosen_default_shape && !in_multiplexer(environment)) return "\x1b[0 q";
    if (is_one_decscusr(environment.shape_reset_entry)) return environment.shape_reset_entry;
    const std::string& term = environment.term;
    if (environment.screen_session || term.starts_with("screen") ||
        named_in(steady_block_terminals, term)) {
        return "\x1b[2 q";
    }
    return "\x1b[0 q";
}

}  // namespace briskelm
