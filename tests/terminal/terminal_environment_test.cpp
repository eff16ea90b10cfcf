/*
 * Runs render_options_for on tables of made-up environments and compares the options it returns
 * with the expected ones. The first test covers colours, glyphs, cursor shapes and the second
 * character set, the second the way the screen is erased. Environments are passed in as plain
 * strings, so the results do not depend on the terminal the tests run in.
 */
#include "terminal/terminal_environment.h"

#include <gtest/gtest.h>

namespace briskelm {
namespace {

TEST(RenderOptionsFor, TheEnvironmentChoosesColoursGlyphsShapesAndTheSecondSet) {
    using O = RenderOptions;
    struct Case {
        const char* name;
        TerminalEnvironment environment;
        O::Colours colours;
        O::Glyphs glyphs;
        O::CursorShapes shapes;
        // Rows that leave this out expect ASCII; the two Linux console rows name line drawing
        // themselves.
        O::SecondCharacterSet second_set = O::SecondCharacterSet::ascii;
    };
    // The strings of an environment are TERM, COLORTERM and the character set, in that order. Near
    // misses matter as much as matches: "linux-16color" counts as the Linux console but "linuxish"
    // does not, so comparing only the first five letters would fail here.
    const Case cases[] = {
        {"xterm in UTF-8",
         {"xterm-256color", "", "UTF-8"},
         O::Colours::palette16,
         O::Glyphs::utf8,
         O::CursorShapes::decscusr},
        {"truecolor",
         {"xterm-256color", "truecolor", "UTF-8"},
         O::Colours::truecolor,
         O::Glyphs::utf8,
         O::CursorShapes::decscusr},
        {"24bit",
         {"tmux-256color", "24bit", "UTF-8"},
         O::Colours::truecolor,
         O::Glyphs::utf8,
         O::CursorShapes::decscusr},
        {"some other COLORTERM",
         {"xterm", "yes", "UTF-8"},
         O::Colours::palette16,
         O::Glyphs::utf8,
         O::CursorShapes::decscusr},
        {"LANG=C still gets UTF-8",
         {"xterm", "", "ANSI_X3.4-1968"},
         O::Colours::palette16,
         O::Glyphs::utf8,
         O::CursorShapes::decscusr},
        {"code page 437",
         {"syncterm", "", "IBM437"},
         O::Colours::palette16,
         O::Glyphs::cp437_bytes,
         O::CursorShapes::decscusr},
        {"cp437 spelled otherwise",
         {"ansi", "", "cp437"},
         O::Colours::palette16,
         O::Glyphs::cp437_bytes,
         O::CursorShapes::decscusr},
        {"Linux console",
         {"linux", "", "UTF-8"},
         O::Colours::palette16,
         O::Glyphs::utf8,
         O::CursorShapes::linux_console,
         O::SecondCharacterSet::line_drawing},
        {"Linux console, 16 colours",
         {"linux-16color", "", "UTF-8"},
         O::Colours::palette16,
         O::Glyphs::utf8,
         O::CursorShapes::linux_console,
         O::SecondCharacterSet::line_drawing},
        {"a name that only starts alike",
         {"linuxish", "", "UTF-8"},
         O::Colours::palette16,
         O::Glyphs::utf8,
         O::CursorShapes::decscusr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderOptions options = render_options_for(c.environment);
        EXPECT_EQ(options.colours, c.colours);
        EXPECT_EQ(options.glyphs, c.glyphs);
        EXPECT_EQ(options.cursor_shapes, c.shapes);
        EXPECT_EQ(options.second_set, c.second_set);
    }
}

// The erase in the background colour only where TERM names a terminal known to make it; GNU
// screen's entries without bce and names never checked are drawn the long way.
TEST(RenderOptionsFor, TheEraseInTheBackgroundOnlyWhereTheTerminalIsKnownToMakeIt) {
    // A family name does not settle the answer: "xterm-256color" expects true but "xterm-r6"
    // false, and "screen-bce" true but "screen-256color" false. An empty TERM expects false.
    const struct {
        const char* term;
        bool bce;
    } cases[] = {
        {"xterm", true},         {"xterm-256color", true},
        {"xterm-kitty", true},   {"vte-256color", true},
        {"konsole", true},       {"alacritty", true},
        {"tmux-256color", true}, {"linux", true},
        {"linux-16color", true}, {"screen-bce", true},
        {"screen", false},       {"screen-256color", false},
        {"xterm-r6", false},     {"vt100", false},
        {"dumb", false},         {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        // Only TERM varies here. A wrong true would be the costly mistake: the renderer leaves out
        // blanks it counts on the erase to have coloured, so they would stay in the terminal's own
        // colours.
        EXPECT_EQ(render_options_for({c.term, "", "UTF-8"}).erase,
                  c.bce ? RenderOptions::Erase::current_background
                        : RenderOptions::Erase::default_colours);
    }
}

}  // namespace
}  // namespace briskelm
