#include "terminal/terminal_environment.h"

#include <cctype>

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
    if (environment.term == "linux" || environment.term.starts_with("linux-")) {
        options.cursor_shapes = RenderOptions::CursorShapes::linux_console;
        options.second_set = RenderOptions::SecondCharacterSet::line_drawing;
    }
    return options;
}

}  // namespace briskelm
