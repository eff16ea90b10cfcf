// The Console while standard output is redirected: the exact bytes of the stream, its column
// counter and line-fit rule, and what still acts on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/repeat_char.h"
#include "support/console_rig.h"

namespace briskelm {
namespace {

using test::ConsoleRig;
using test::trimmed_row;

// Every test in this suite builds its rig from these options; settings not named here keep the
// rig's defaults.
ConsoleRig::Options redirected() {
    return {.redirected = true};
}

// Each case starts at count 1 and pins both the bytes and the count they leave. The line-fit rule
// works on that count alone: the screen cursor, wherever locate() put it, plays no part.
TEST(ConsoleRedirected, ExactBytes) {
    struct StreamCase {
        const char* name;
        std::function<void(Console&)> act;
        std::string bytes;
        // Counted from 1 and naming the place of the next byte, so "ab" leaves 3 and a full line
        // of 80 leaves 81.
        int column;  // redirect_column afterwards
    };
    // The cases capture this by reference, so it has to be declared before them and live as long
    // as they do.
    const Text rule = repeat_char(80, "\xC4");
    const StreamCase cases[] = {
        {"a rule line is 80 bytes and one line end", [&](Console& c) { c.write_line(rule); },
         rule + "\r\n", 1},
        {"a title block: positioning has no effect on the stream",
         [&](Console& c) {
             c.clear_screen();
             c.write_line(rule);
             c.set_colour(11, 0);
             c.write_line(Text(29, ' ') + "BRISKELM");
             c.locate(2, 39);
             c.set_colour(3, 0);
             c.write_line("version 1.0");
             // No blanks are sent to reach column 29: "A" follows the line end of the version line
             // directly, and " B" joins it because the count is only at 2.
             c.locate(5, 29);
             c.write_text("A");
             c.write_text(" B");
             c.write_line("");
         },
         rule + "\r\n" + Text(29, ' ') + "BRISKELM\r\nversion 1.0\r\nA B\r\n", 1},
        {"CR and LF each become CR LF", [](Console& c) { c.write_text("a\rb\nc"); }, "a\r\nb\r\nc",
         2},
        {"a zero byte is not written", [](Console& c) { c.write_text(Text("a\0b", 3)); }, "ab", 3},
        {"the other control bytes pass as they are and do not act",
         [](Console& c) { c.write_text("\x07\x08\x1c\x1d\x1e\x1f"); }, "\x07\x08\x1c\x1d\x1e\x1f",
         7},
        {"0Bh and 0Ch pass as they are and start the count again",
         [](Console& c) {
             // The literal is split because a hex escape takes in every hex digit that follows,
             // and "c" is one. The count runs 3 after "ab", 1 after 0Bh, 2 after "c" and 1 after
             // 0Ch.
             c.write_text(
                 "ab\x0b"
                 "c\x0c");
         },
         "ab\x0b"
         "c\x0c",
         1},
        {"a tab goes to the next stop of the count", [](Console& c) { c.write_text("ab\t"); },
         "ab\t", 9},
        {"a tab on a stop goes to the next one", [](Console& c) { c.write_text("12345678\t"); },
         "12345678\t", 17},
        {"a text that would pass column 80 starts a new line",
         [](Console& c) {
             // The count stands at 71 and 20 more bytes would end at column 90, so CR LF goes out
             // first and the second text leaves 21.
             c.write_text(Text(70, 'a'));
             c.write_text(Text(20, 'b'));
         },
         Text(70, 'a') + "\r\n" + Text(20, 'b'), 21},
        {"a text that reaches column 80 exactly stays on the line",
         [](Console& c) {
             // The tab takes the count from 3 to 9, and 72 bytes then fill columns 9 to 80.
             c.write_text("ab\t");
             c.write_text(Text(72, 'x'));
         },
         "ab\t" + Text(72, 'x'), 81},
        {"one byte more than fits starts a new line",
         [](Console& c) {
             // From column 9 the 73 bytes would end at column 81, so the whole text moves to a new
             // line instead of being split.
             c.write_text("ab\t");
             c.write_text(Text(73, 'x'));
         },
         "ab\t\r\n" + Text(73, 'x'), 74},
        {"a long text at the start of the line gets no line end inside it",
         [](Console& c) { c.write_line(Text(100, 'a')); }, Text(100, 'a') + "\r\n", 1},
        {"a text after a line longer than a row starts a new one",
         [](Console& c) {
             // A text at column 1 is not broken however long it is, but it leaves the count at
             // 101, so even a single byte after it needs a new line.
             c.write_text(Text(100, 'a'));
             c.write_text("x");
         },
         Text(100, 'a') + "\r\nx", 2},
        {"one byte after a full line starts a new one",
         [](Console& c) {
             c.write_text(Text(80, 'a'));
             c.write_text("x");
         },
         Text(80, 'a') + "\r\nx", 2},
        {"the bell is the byte 07h in the stream", [](Console& c) { c.bell(); }, "\x07", 1},
        {"system text goes as it is, line ends not doubled",
         [](Console& c) {
             // No line-fit check or CR LF doubling applies here; the line ends in the text itself
             // bring the count back to 1.
             c.write_text("Making");
             c.write_system_text("\r\nDisk full in module BRISKELM\r\n");
         },
         "Making\r\nDisk full in module BRISKELM\r\n", 1},
        {"the editor's echo never reaches the stream",
         [](Console& c) {
             // Even 0Dh and the echoed new line, which would be line ends in written text, add no
             // byte and leave the count at 1.
             c.echo_char('a');
             c.echo_char(0x0D);
             c.echo_new_line();
             c.step_left();
         },
         "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig(redirected());
        c.act(rig.console);
        EXPECT_EQ(rig.output.all(), c.bytes);
        EXPECT_EQ(rig.console.redirect_column(), c.column);
        EXPECT_EQ(rig.display.events, "") << "nothing is shown before a present";
    }
}

TEST(ConsoleRedirected, TextsLeaveTheScreenAndTheCursorAlone) {
    ConsoleRig rig(redirected());
    // A start away from the top left corner makes a stray home, clear or cursor-down visible: on
    // the screen 0Ch and 0Bh would go to row 1, column 1 and 1Fh would go down a row.
    rig.console.locate(5, 29);
    rig.console.write_line("credit\x0c");
    rig.console.write_text("\t\x0b\x1f");
    EXPECT_EQ(rig.console.cursor_row(), 5);
    EXPECT_EQ(rig.console.cursor_column(), 29);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(trimmed_row(rig.screen, r), "") << "row " << r;
}

TEST(ConsoleRedirected, ScreenOperationsStillActOnTheScreen) {
    ConsoleRig rig(redirected());
    // The screen is filled first, so the blanks found below can only come from clear_screen().
    test::scribble(rig.screen);
    rig.console.set_colour(15, 1);
    rig.console.clear_screen();
    rig.console.locate(3, 7);
    // Colour 15 on 1 gives attribute 1Fh, the background in the high four bits. Row 25 is checked
    // too, since clearing covers the reserved row as well as the viewport.
    EXPECT_EQ(rig.screen.at(25, 80), (Cell{' ', 0x1F}));
    EXPECT_EQ(rig.screen.at(1, 1), (Cell{' ', 0x1F}));
    EXPECT_EQ(rig.screen.cursor.row, 3);
    EXPECT_EQ(rig.screen.cursor.column, 7);
    EXPECT_TRUE(rig.console.used());
    EXPECT_EQ(rig.output.all(), "");
}

TEST(ConsoleRedirected, EchoGoesToTheScreen) {
    ConsoleRig rig(redirected());
    rig.console.locate(8, 21);
    rig.console.set_colour(12, 0);
    // Echo puts 0Dh and 07h into cells as glyphs, where write_text would make a line end and a
    // bell. Hence four characters on row 8 and no bell.
    for (char c : Text("Al\x0d\x07")) rig.console.echo_char(static_cast<std::uint8_t>(c));
    EXPECT_EQ(trimmed_row(rig.screen, 8), Text(20, ' ') + "Al\x0d\x07");
    EXPECT_EQ(rig.screen.at(8, 22).attribute, 0x0C);
    rig.console.echo_new_line();
    EXPECT_EQ(rig.console.cursor_row(), 9);
    EXPECT_EQ(rig.console.cursor_column(), 1);
    EXPECT_EQ(rig.output.all(), "");
    EXPECT_EQ(rig.display.bells, 0);
}

// The line ends of the operating system's own output still move the Console down a row each,
// kept within the viewport, while the screen is not written.
TEST(ConsoleRedirected, SystemTextLineEndsMoveTheCursor) {
    ConsoleRig rig(redirected());
    rig.console.locate(23, 21);
    // Four line ends from row 23: the first reaches row 24, and the other three leave the cursor
    // there because it may not enter row 25.
    rig.console.write_system_text("\r\nReport\r\n\r\nMore\r\n");
    EXPECT_EQ(rig.console.cursor_row(), 24);
    EXPECT_EQ(rig.console.cursor_column(), 1);
    EXPECT_EQ(trimmed_row(rig.screen, 24), "");
}

TEST(ConsoleRedirected, PresentFlushesTheStream) {
    ConsoleRig rig(redirected());
    rig.console.write_text("abc");
    // Text waits in pending until a present hands it on to bytes.
    rig.console.present();
    EXPECT_EQ(rig.output.bytes, "abc");
    EXPECT_EQ(rig.output.pending, "");
}

}  // namespace
}  // namespace briskelm
