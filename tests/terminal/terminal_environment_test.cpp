/*
 * Table-driven checks of how `render_options_for` turns a description of the terminal into
 * rendering choices. Small builders make a `TerminalEnvironment` from a TERM name and set the
 * flags that mark a screen window or a tmux pane. Each test then walks a table of such
 * environments and compares selected fields of the resulting `RenderOptions` with the values
 * written in the row. One test goes a step further and gives the options to a `Renderer`, renders
 * a screen and compares the sequences that restore the cursor. Rows share no state, since each
 * carries or builds its own environment.
 */
#include "terminal/terminal_environment.h"

#include <gtest/gtest.h>

namespace briskelm {
namespace {

// The defaults let a row that is about TERM alone give just the name. Fields not assigned here
// keep what a default-constructed `TerminalEnvironment` holds, so a test that depends on another
// field must set it on the returned copy.
TerminalEnvironment terminal(const char* term, const char* colorterm = "",
                             const char* codeset = "UTF-8") {
    TerminalEnvironment environment;
    environment.term = term;
    environment.colorterm = colorterm;
    environment.codeset = codeset;
    return environment;
}

TerminalEnvironment in_screen(const char* term) {
    TerminalEnvironment environment = terminal(term);
    // Set apart from TERM on purpose: rows pair this flag with names such as xterm-256color or
    // vt100 to show that the session counts even when the name says something else.
    environment.screen_session = true;
    return environment;
}

TerminalEnvironment in_tmux(const char* term) {
    TerminalEnvironment environment = terminal(term);
    // The same TERM can give different answers with and without this flag: "screen" alone expects
    // no erase in the background colour, while "screen" in a tmux pane expects it.
    environment.tmux_session = true;
    return environment;
}

// COLORTERM values "truecolor" and "24bit" select truecolor, while "yes" stays with the 16-colour
// palette. The codeset moves the glyphs away from UTF-8 just for the two spellings of code page
// 437; ANSI_X3.4-1968 still gets UTF-8. The Linux console is matched by "linux" and
// "linux-16color" but not by "linuxish", so a bare prefix comparison would break the last row.
TEST(RenderOptionsFor, TheEnvironmentChoosesColoursGlyphsShapesAndTheSecondSet) {
    using O = RenderOptions;
    struct Case {
        const char* name;
        TerminalEnvironment environment;
        O::Colours colours;
        O::Glyphs glyphs;
        O::CursorShapes shapes;
        // Defaulted so that just the Linux console rows need to name a second set; the other rows
        // thereby check that they are left with ascii.
        O::SecondCharacterSet second_set = O::SecondCharacterSet::ascii;
    };
    const Case cases[] = {
        {"xterm in UTF-8", terminal("xterm-256color", "", "UTF-8"), O::Colours::palette16,
         O::Glyphs::utf8, O::CursorShapes::decscusr},
        {"truecolor", terminal("xterm-256color", "truecolor", "UTF-8"), O::Colours::truecolor,
         O::Glyphs::utf8, O::CursorShapes::decscusr},
        {"24bit", terminal("tmux-256color", "24bit", "UTF-8"), O::Colours::truecolor,
         O::Glyphs::utf8, O::CursorShapes::decscusr},
        {"some other COLORTERM", terminal("xterm", "yes", "UTF-8"), O::Colours::palette16,
         O::Glyphs::utf8, O::CursorShapes::decscusr},
        {"LANG=C still gets UTF-8", terminal("xterm", "", "ANSI_X3.4-1968"), O::Colours::palette16,
         O::Glyphs::utf8, O::CursorShapes::decscusr},
        {"code page 437", terminal("syncterm", "", "IBM437"), O::Colours::palette16,
         O::Glyphs::cp437_bytes, O::CursorShapes::decscusr},
        {"cp437 spelled otherwise", terminal("ansi", "", "cp437"), O::Colours::palette16,
         O::Glyphs::cp437_bytes, O::CursorShapes::decscusr},
        {"Linux console", terminal("linux", "", "UTF-8"), O::Colours::palette16, O::Glyphs::utf8,
         O::CursorShapes::linux_console, O::SecondCharacterSet::line_drawing},
        {"Linux console, 16 colours", terminal("linux-16color", "", "UTF-8"), O::Colours::palette16,
         O::Glyphs::utf8, O::CursorShapes::linux_console, O::SecondCharacterSet::line_drawing},
        {"a name that only starts alike", terminal("linuxish", "", "UTF-8"), O::Colours::palette16,
         O::Glyphs::utf8, O::CursorShapes::decscusr},
    };
    for (const Case& c : cases) {
        // Adds the row's name to failure messages. The EXPECT checks do not stop the loop, so one
        // run reports each row that fails.
        SCOPED_TRACE(c.name);
        const RenderOptions options = render_options_for(c.environment);
        EXPECT_EQ(options.colours, c.colours);
        EXPECT_EQ(options.glyphs, c.glyphs);
        EXPECT_EQ(options.cursor_shapes, c.shapes);
        EXPECT_EQ(options.second_set, c.second_set);
    }
}

// The erase in the background colour only where TERM names a terminal known to make it; GNU
// screen's entries without bce and names never checked are drawn the long way. A screen window
// is known by STY whatever TERM claims, a tmux pane by TMUX.
TEST(RenderOptionsFor, TheEraseInTheBackgroundOnlyWhereTheTerminalIsKnownToMakeIt) {
    // Near names are paired to pin the matching down: xterm expects the erase but xterm-r6 does
    // not, and screen-bce does but screen-256color does not. The session rows then show the flags
    // outranking the name: xterm-256color loses the erase once it is inside screen.
    const struct {
        const char* name;
        TerminalEnvironment environment;
        bool bce;
    } cases[] = {
        {"xterm", terminal("xterm"), true},
        {"xterm-256color", terminal("xterm-256color"), true},
        {"kitty", terminal("xterm-kitty"), true},
        {"VTE", terminal("vte-256color"), true},
        {"konsole", terminal("konsole"), true},
        {"alacritty", terminal("alacritty"), true},
        {"tmux", terminal("tmux-256color"), true},
        {"linux", terminal("linux"), true},
        {"linux-16color", terminal("linux-16color"), true},
        {"screen-bce", terminal("screen-bce"), true},
        {"screen", terminal("screen"), false},
        {"screen-256color", terminal("screen-256color"), false},
        {"xterm-r6", terminal("xterm-r6"), false},
        {"vt100", terminal("vt100"), false},
        {"dumb", terminal("dumb"), false},
        {"no TERM", terminal(""), false},
        {"screen told it is xterm", in_screen("xterm-256color"), false},
        {"screen with its own entry", in_screen("screen"), false},
        {"screen with bce on", in_screen("screen-256color-bce"), true},
        {"tmux with its own entry", in_tmux("tmux-256color"), true},
        {"tmux with the old default TERM", in_tmux("screen"), true},
        {"tmux inside screen, or screen inside tmux",
         [] {
             // With both flags set the nesting order cannot be told from the environment, so the
             // cautious answer is expected: "screen" in tmux alone gives true, and adding the
             // screen flag turns it to false.
             TerminalEnvironment both = in_tmux("screen");
             both.screen_session = true;
             return both;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's bool stands for one of two enum values, so a false row demands
        // `default_colours` and not merely something other than `current_background`.
        EXPECT_EQ(render_options_for(c.environment).erase,
                  c.bce ? RenderOptions::Erase::current_background
                        : RenderOptions::Erase::default_colours);
    }
}

// The shape put back at the end: the entry's Se where it is one DECSCUSR, the steady block of
// the terminals known to start with it, the terminal's default otherwise.
TEST(RenderOptionsFor, TheCursorShapeIsPutBackAsTheEntryOrTheTerminalSays) {
    // Sets the entry's Se independently of the name. "some-term" with a blinking block expects
    // that same sequence back, which shows that a usable entry comes before any knowledge of the
    // name.
    const auto with_entry = [](const char* term, const char* se) {
        TerminalEnvironment environment = terminal(term);
        environment.shape_reset_entry = se;
        return environment;
    };
    // Takes the environment by value, so it can wrap the result of `with_entry`. It assigns the
    // tmux flag in both directions: an environment from `in_tmux` would lose its flag here unless
    // the second argument is true.
    const auto user_default = [](TerminalEnvironment environment, bool in_tmux_pane = false) {
        environment.user_chosen_default_shape = true;
        environment.tmux_session = in_tmux_pane;
        return environment;
    };
    // An Se counts only as a whole: "\x1b[2 q" followed by "\x1b[?25l" is not cut down to its
    // first part but dropped, and as "odd" is not a known name the result is "\x1b[0 q". A
    // user-chosen default overrides even a valid entry, so "\x1b[2 q" becomes "\x1b[0 q", except
    // in a tmux pane, where the entry holds again.
    const struct {
        const char* name;
        TerminalEnvironment environment;
        const char* reset;
    } cases[] = {
        {"xterm's Se", with_entry("xterm", "\x1b[2 q"), "\x1b[2 q"},
        {"another terminal's Se", with_entry("foot", "\x1b[0 q"), "\x1b[0 q"},
        {"an Se of a blinking block", with_entry("some-term", "\x1b[1 q"), "\x1b[1 q"},
        {"xterm without its entry", terminal("xterm"), "\x1b[2 q"},
        {"xterm-256color without its entry", terminal("xterm-256color"), "\x1b[2 q"},
        {"rxvt-unicode, whose entry has no Se", terminal("rxvt-unicode-256color"), "\x1b[2 q"},
        {"GNU screen, whose entry has no Se", terminal("screen"), "\x1b[2 q"},
        {"mlterm, whose entry has no Se", terminal("mlterm"), "\x1b[2 q"},
        {"GNU screen known by STY", in_screen("vt100"), "\x1b[2 q"},
        {"an unknown terminal", terminal("vt100"), "\x1b[0 q"},
        {"kitty, without Se", terminal("xterm-kitty"), "\x1b[0 q"},
        {"no TERM", terminal(""), "\x1b[0 q"},
        {"an Se that is more than a shape", with_entry("odd", "\x1b[2 q\x1b[?25l"), "\x1b[0 q"},
        {"an Se with a delay", with_entry("odd", "\x1b[2 q$<5>"), "\x1b[0 q"},
        {"an Se without digits", with_entry("odd", "\x1b[ q"), "\x1b[0 q"},
        {"VTE, whose default is the user's", user_default(with_entry("xterm-256color", "\x1b[2 q")),
         "\x1b[0 q"},
        {"VTE under tmux", user_default(with_entry("tmux-256color", "\x1b[2 q"), true), "\x1b[2 q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render_options_for(c.environment).shape_reset, c.reset);
    }
}

// Each terminal's own way with the cursor: OSC 12 only to rxvt-unicode, and not through a
// multiplexer; mlterm's block on black, known by MLTERM; tmux's erase, which keeps no
// foreground.
TEST(RenderOptionsFor, TheCursorIsShownAsEachTerminalDrawsIt) {
    using C = RenderOptions::CursorColour;
    // Works on a copy of any environment, so the flag can be combined with `in_tmux`. That row
    // expects the underline to be seen on black again: inside tmux the flag no longer decides.
    const auto mlterm = [](TerminalEnvironment environment) {
        environment.mlterm = true;
        return environment;
    };
    const struct {
        const char* name;
        TerminalEnvironment environment;
        // The three expectations vary separately. `set_to_cell` is expected for both rxvt-unicode
        // names but not for plain rxvt, nor for rxvt-unicode inside screen. The foreground is lost
        // in the erase wherever tmux is known, by its flag or by the name tmux-256color alone.
        C colour;
        bool underline_on_black;
        bool erase_keeps_foreground;
    } cases[] = {
        {"xterm", terminal("xterm"), C::terminal_own, true, true},
        {"rxvt-unicode", terminal("rxvt-unicode-256color"), C::set_to_cell, true, true},
        {"rxvt-unicode, 8 colours", terminal("rxvt-unicode"), C::set_to_cell, true, true},
        {"old rxvt", terminal("rxvt"), C::terminal_own, true, true},
        {"rxvt-unicode inside screen", in_screen("rxvt-unicode-256color"), C::terminal_own, true,
         true},
        {"mlterm", mlterm(terminal("xterm")), C::terminal_own, false, true},
        {"mlterm under tmux", mlterm(in_tmux("tmux-256color")), C::terminal_own, true, false},
        {"tmux", in_tmux("tmux-256color"), C::terminal_own, true, false},
        {"tmux's TERM without TMUX", terminal("tmux-256color"), C::terminal_own, true, false},
        {"GNU screen", in_screen("screen"), C::terminal_own, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderOptions options = render_options_for(c.environment);
        EXPECT_EQ(options.cursor_colour, c.colour);
        EXPECT_EQ(options.underline_seen_on_black, c.underline_on_black);
        EXPECT_EQ(options.erase_keeps_foreground, c.erase_keeps_foreground);
    }
}

// What the end sends to put the cursor back, after a run that showed its underline, for the
// terminals of each kind: the shape as each starts with it, and rxvt-unicode's own colour.
TEST(RenderOptionsFor, TheEndPutsTheCursorBackAsEachTerminalHadIt) {
    // Unlike the helper of the same name in the cursor shape test, this one takes a finished
    // environment, so an entry can be added to one from `in_screen` or `in_tmux`.
    const auto with_entry = [](TerminalEnvironment environment, const char* se) {
        environment.shape_reset_entry = se;
        return environment;
    };
    const struct {
        const char* name;
        TerminalEnvironment environment;
        // The shape reset and the colour reset joined in that order. For rxvt-unicode with
        // foreground 0 that is "\x1b[2 q" and then "\x1b]12;0\x1b\\"; the rows that show a shape
        // sequence alone also require the colour reset to be empty.
        const char* end;
    } cases[] = {
        {"xterm", with_entry(terminal("xterm"), "\x1b[2 q"), "\x1b[2 q"},
        {"rxvt-unicode",
         [] {
             // A lambda called on the spot, because `colorfgbg` has no parameter in the builders
             // and the table needs a complete value.
             TerminalEnvironment rxvt = terminal("rxvt-unicode-256color");
             rxvt.colorfgbg = "0;default;15";
             return rxvt;
         }(),
         "\x1b[2 q\x1b]12;0\x1b\\"},
        {"rxvt-unicode in colours of the user's own", terminal("rxvt-unicode-256color"),
         "\x1b[2 q\x1b]112\x07"},
        {"GNU screen told it is xterm", with_entry(in_screen("xterm-256color"), "\x1b[2 q"),
         "\x1b[2 q"},
        {"tmux", with_entry(in_tmux("tmux-256color"), "\x1b[2 q"), "\x1b[2 q"},
        {"the Linux console", terminal("linux"), "\x1b[?0c"},
        {"a terminal not known", terminal("vt220"), "\x1b[0 q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer renderer(render_options_for(c.environment));
        Screen screen(25, 80);
        // The cursor has to be placed before rendering, as the resets below are to be those of a
        // renderer that has shown it.
        screen.cursor = HardwareCursor{8, 21, 6, 7};
        renderer.render(screen);
        // Both parts are turned into `std::string` so that the plus joins them. They are read
        // after `render`, and from the same renderer, so the check covers its state and not just
        // the options it was given.
        EXPECT_EQ(std::string(renderer.cursor_shape_reset()) +
                      std::string(renderer.cursor_colour_reset()),
                  c.end);
    }
}

// rxvt-unicode's cursor, which no sequence unsets, is put back in its foreground, the colour
// that COLORFGBG numbers; a foreground without a number gets the reset other terminals take.
TEST(RenderOptionsFor, RxvtsCursorColourGoesBackToItsForeground) {
    // The first field is the one that counts: "15;0" gives 15 and "7;default;0" gives 7. The rows
    // sit on both sides of the limit: 15 is still used as a colour number, while 16 and 123 fall
    // back to "\x1b]112\x07", as the word "default" does.
    const struct {
        const char* colorfgbg;
        const char* reset;
    } cases[] = {
        {"0;default;15", "\x1b]12;0\x1b\\"},
        {"15;0", "\x1b]12;15\x1b\\"},
        {"7;default;0", "\x1b]12;7\x1b\\"},
        {"default;default", "\x1b]112\x07"},
        {"16;0", "\x1b]112\x07"},
        {"", "\x1b]112\x07"},
        {"123;0", "\x1b]112\x07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorfgbg);
        // Built anew for each row, with an rxvt-unicode name, because the numbered reset belongs
        // to that terminal.
        TerminalEnvironment rxvt = terminal("rxvt-unicode-256color");
        rxvt.colorfgbg = c.colorfgbg;
        // Reads the option directly, without a `Renderer`, so a failure here points to how
        // COLORFGBG is read and not to rendering.
        EXPECT_EQ(render_options_for(rxvt).cursor_colour_reset, c.reset);
    }
}

}  // namespace
}  // namespace briskelm
