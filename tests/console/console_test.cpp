// The Console on the screen: the pending wrap, the line-fit rule, scrolling, the reserved row
// and the control bytes.
#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/repeat_char.h"
#include "support/console_rig.h"

namespace briskelm {
namespace {

using test::ConsoleRig;
using test::trimmed_row;

// Exactly one full row at the default width; the pending wrap cases depend on that length.
const Text a80(80, 'a');
const Text b80(80, 'b');

// One row of a table: what to do on a fresh Console, then where the cursor and the text must be.
struct WriteCase {
    const char* name;
    std::function<void(Console&)> act;
    int row;  // the logical cursor afterwards
    // Runs from 1 to the width plus one. The extra value, 81 on an 80-column screen, means a
    // pending wrap: the row is full and the cursor has not left it.
    int column;
    std::vector<std::pair<int, std::string>> rows;  // rows to check, without trailing blanks
};

// Runs one case on a rig of its own, so nothing carries over between cases. With 25 rows the
// viewport is rows 1 to 24 and row 25 is the reserved row.
void check(const WriteCase& c, int rows = 25, int width = 80) {
    SCOPED_TRACE(c.name);
    ConsoleRig rig({.rows = rows, .width = width});
    c.act(rig.console);
    EXPECT_EQ(rig.console.cursor_row(), c.row);
    EXPECT_EQ(rig.console.cursor_column(), c.column);
    // Rows that a case does not list are not checked, so an empty list tests the cursor alone.
    for (const auto& [row, text] : c.rows)
        EXPECT_EQ(trimmed_row(rig.screen, row), text) << "row " << row;
}

// Two numbered lines on rows 1 and 2, so that a scroll of the viewport shows on row 1.
void two_lines(Console& c) {
    c.write_line("first");
    c.write_line("second");
}

// Filling the last column does not move the cursor down; the move waits for the next byte or line
// end. A text that would pass the right edge starts on the next row as a whole, unless it already
// stands at column 1.
TEST(ConsoleWrite, PendingWrapAndLineFitRule) {
    const WriteCase cases[] = {
        {"an 80-byte line moves one row down, not two",
         [](Console& c) { c.write_line(a80); },
         2,
         1,
         {{1, a80}, {2, ""}}},
        {"an 80-byte line on the viewport bottom scrolls once",
         [](Console& c) {
             // The full row 24 and the line end after it must cost one scroll together: "second"
             // goes from row 2 to row 1. Two scrolls would leave row 1 blank.
             two_lines(c);
             c.locate(24, 1);
             c.write_line(b80);
         },
         24,
         1,
         {{1, "second"}, {23, b80}, {24, ""}}},
        {"80 bytes leave a pending wrap on the same row",
         [](Console& c) { c.write_text(a80); },
         1,
         81,
         {{1, a80}, {2, ""}}},
        {"one byte after a pending wrap starts the next row",
         [](Console& c) {
             // The "x" first carries out the waiting wrap, then takes column 1 of row 2 and leaves
             // the cursor at column 2.
             c.write_text(a80);
             c.write_text("x");
         },
         2,
         2,
         {{2, "x"}}},
        {"an empty line after a pending wrap moves one row",
         [](Console& c) {
             // The line end takes the place of the waiting wrap instead of adding to it, so the
             // cursor stops on row 2, not row 3.
             c.write_text(a80);
             c.write_line("");
         },
         2,
         1,
         {{2, ""}, {3, ""}}},
        {"an empty text keeps the pending wrap",
         [](Console& c) {
             // With no byte to place, the wrap is neither carried out nor dropped.
             c.write_text(a80);
             c.write_text("");
         },
         1,
         81,
         {}},
        {"three bytes at column 79 start on the next row",
         [](Console& c) {
             // Only columns 79 and 80 are left for three bytes, so the whole text moves down and
             // row 1 stays blank rather than ending in "ab".
             c.locate(1, 79);
             c.write_text("abc");
         },
         2,
         4,
         {{1, ""}, {2, "abc"}}},
        {"three bytes at column 78 fill the row to its end",
         [](Console& c) {
             // Columns 78 to 80 hold the text exactly, so it stays and leaves a pending wrap.
             c.locate(1, 78);
             c.write_text("abc");
         },
         1,
         81,
         {{1, std::string(77, ' ') + "abc"}, {2, ""}}},
        {"a text longer than a row at column 1 runs on with no blank row",
         [](Console& c) { c.write_text(Text(100, 'a')); },
         2,
         21,
         {{1, a80}, {2, Text(20, 'a')}}},
        {"an empty line on the viewport bottom scrolls",
         [](Console& c) {
             // The two lines make the scroll countable: after one, "second" is on row 1 and "last"
             // has moved from row 24 to row 23.
             two_lines(c);
             c.locate(24, 1);
             c.write_text("last");
             c.write_line("");
         },
         24,
         1,
         {{1, "second"}, {23, "last"}, {24, ""}}},
        {"a line on the reserved row stays there and scrolls the viewport",
         [](Console& c) {
             two_lines(c);
             // The reserved row is reached by locating there. Its line end leads back to row 24,
             // column 1 after a scroll of rows 1 to 24, and "z" is not moved by it.
             c.locate(25, 1);
             c.write_line("z");
         },
         24,
         1,
         {{1, "second"}, {24, ""}, {25, "z"}}},
        {"the wrap from a full reserved row goes to the viewport bottom",
         [](Console& c) {
             c.locate(25, 1);
             // A text of 81 bytes at column 1 is longer than a row and runs on: 80 bytes fill row
             // 25, and the last one goes to row 24, as there is no row below.
             c.write_text(a80 + "b");
         },
         24,
         2,
         {{24, "b"}, {25, a80}}},
    };
    for (const auto& c : cases) check(c);
}

// CR, LF, tab, 0Bh and 0Ch act, and 08h and the other bytes listed as glyphs each fill a cell. CR
// and LF are separate line ends, so "a", CR, LF, "b" puts "b" on row 3.
TEST(ConsoleWrite, ControlBytes) {
    const WriteCase cases[] = {
        {"CR LF makes two line ends",
         [](Console& c) { c.write_text("a\r\nb"); },
         3,
         2,
         {{1, "a"}, {2, ""}, {3, "b"}}},
        {"LF alone is a line end", [](Console& c) { c.write_text("a\nb"); }, 2, 2, {{2, "b"}}},
        {"08h shows its glyph and does not step back",
         [](Console& c) { c.write_text("ab\x08"); },
         1,
         4,
         {{1, "ab\x08"}}},
        {"the other glyph bytes show as they are",
         [](Console& c) { c.write_text(Text("\x00\x01\x06\x0e\x1b\x7f\xff", 7)); },
         1,
         8,
         {{1, Text("\x00\x01\x06\x0e\x1b\x7f\xff", 7)}}},
        {"0Ch clears the screen",
         [](Console& c) { c.write_text("first\r\nxy\x0c"); },
         1,
         1,
         {{1, ""}, {2, ""}}},
        {"0Bh goes to the viewport top",
         [](Console& c) {
             // Any place away from row 1, column 1 will do, so that the move shows.
             c.locate(10, 5);
             c.write_char(0x0B);
         },
         1,
         1,
         {}},
        {"a tab at column 1 writes 8 blanks",
         [](Console& c) { c.write_text("\tx"); },
         1,
         10,
         {{1, "        x"}}},
        {"a tab at column 8 writes one blank",
         [](Console& c) { c.write_text("1234567\tx"); },
         1,
         10,
         {{1, "1234567 x"}}},
        {"a tab at column 80 leaves a pending wrap",
         [](Console& c) {
             // Tab stops are at columns 1, 9, 17 and so on up to 73. From column 80 one blank
             // fills the row and the cursor waits at 81.
             c.locate(1, 80);
             c.write_char(0x09);
         },
         1,
         81,
         {}},
        {"a tab during a pending wrap starts the next row",
         [](Console& c) {
             // The wrap is carried out before the tab is measured, so its eight blanks start at
             // column 1 of row 2 and end with the cursor at column 9.
             c.write_text(a80);
             c.write_char(0x09);
         },
         2,
         9,
         {{1, a80}}},
    };
    for (const auto& c : cases) check(c);
}

// The viewport and the reserved row are separate areas for the bytes 1Ch to 1Fh: no move crosses
// from one to the other, and a move against an edge stops there without scrolling.
TEST(ConsoleWrite, CursorMovingBytesKeepToTheViewport) {
    struct MoveCase {
        const char* name;
        std::uint8_t byte;
        // The column is ignored when pending_wrap is set; those cases give 0.
        int from_row, from_column;
        bool pending_wrap;  // write 80 bytes from column 1 of from_row instead of locating
        int row, column;
    };
    // A pending wrap counts as column 81. Left goes from there to 80, up keeps 81 on the row
    // above, and right on row 24 falls back to 80 because there is no row to go down to.
    const MoveCase cases[] = {
        {"right", 0x1C, 3, 5, false, 3, 6},
        {"right from the last column goes down", 0x1C, 3, 80, false, 4, 1},
        {"right on the viewport bottom stops at the last column", 0x1C, 24, 80, false, 24, 80},
        {"right during a pending wrap on the bottom", 0x1C, 24, 0, true, 24, 80},
        {"right on the reserved row stops at the last column", 0x1C, 25, 80, false, 25, 80},
        {"left", 0x1D, 3, 5, false, 3, 4},
        {"left from column 1 goes up", 0x1D, 3, 1, false, 2, 80},
        {"left from the top row's column 1 stays", 0x1D, 1, 1, false, 1, 1},
        {"left during a pending wrap", 0x1D, 1, 0, true, 1, 80},
        {"left from column 1 of the reserved row stays", 0x1D, 25, 1, false, 25, 1},
        {"up", 0x1E, 3, 5, false, 2, 5},
        {"up on the top row stays", 0x1E, 1, 5, false, 1, 5},
        {"up on the reserved row stays", 0x1E, 25, 5, false, 25, 5},
        {"up keeps a pending wrap", 0x1E, 3, 0, true, 2, 81},
        {"down", 0x1F, 3, 5, false, 4, 5},
        {"down on the viewport bottom stays", 0x1F, 24, 5, false, 24, 5},
        {"down on the reserved row stays", 0x1F, 25, 5, false, 25, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        Console& console = rig.console;
        if (c.pending_wrap) {
            console.locate(c.from_row, 1);
            // Starting at column 1, 80 bytes fill the row without moving down, so even on row 24
            // nothing scrolls before the byte under test.
            console.write_text(a80);
        } else {
            console.locate(c.from_row, c.from_column);
        }
        // Taken after the set-up text, so the comparison below sees only what the moving byte did.
        const auto cells = rig.screen.cells;
        console.write_char(c.byte);
        EXPECT_EQ(console.cursor_row(), c.row);
        EXPECT_EQ(console.cursor_column(), c.column);
        EXPECT_EQ(rig.screen.cells, cells) << "no cell is written";
        EXPECT_EQ(rig.screen.cursor.row, c.row);
        // The screen's cursor has no column 81; during a pending wrap it is shown on the last
        // column.
        EXPECT_EQ(rig.screen.cursor.column, std::min(c.column, 80));
    }
}

// Wrap, line fit and tabs must follow the rig's width and not a fixed 80. The 80-byte rule fills
// rows 1 and 2, and its line end then uses up the pending wrap, giving row 3.
TEST(ConsoleWrite, FortyColumnsKeepFortyColumns) {
    const WriteCase cases[] = {
        {"a rule line fills two rows",
         [](Console& c) { c.write_line(repeat_char(80, "\xC4")); },
         3,
         1,
         {{1, Text(40, '\xC4')}, {2, Text(40, '\xC4')}, {3, ""}}},
        {"the line-fit rule uses the 40 columns",
         [](Console& c) {
             // Seven bytes from column 35 would end at column 41, one too far, so all of them go
             // to row 2.
             c.locate(1, 35);
             c.write_text("1234567");
         },
         2,
         8,
         {{1, ""}, {2, "1234567"}}},
        {"a tab at column 40 leaves a pending wrap",
         [](Console& c) {
             // One blank fills the row; 41 is the pending wrap here, as 81 is on the wide screen.
             c.locate(1, 40);
             c.write_char(0x09);
         },
         1,
         41,
         {}},
    };
    for (const auto& c : cases) check(c, 25, 40);
}

TEST(ConsoleScroll, ViewportScrollsInTheCurrentColourAndTheReservedRowStays) {
    ConsoleRig rig;
    test::scribble(rig.screen);
    // Cells are stored row by row, so the last 80 are row 25. The copy is made before the scroll
    // and compared afterwards.
    const auto reserved = std::vector<Cell>(rig.screen.cells.end() - 80, rig.screen.cells.end());
    rig.console.set_colour(15, 1);
    rig.console.locate(24, 1);
    rig.console.new_line();
    // The rows were filled with one letter each, "A" on row 1 to "X" on row 24, so a scroll by one
    // row puts "B" on row 1 and "X" on row 23.
    EXPECT_EQ(trimmed_row(rig.screen, 1), Text(80, 'B'));
    EXPECT_EQ(trimmed_row(rig.screen, 23), Text(80, 'X'));
    // The row scrolled in takes the colour set above, 15 on 1, unlike a scroll by system text,
    // which leaves light grey.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(rig.screen.at(24, c), (Cell{' ', 0x1F}));
    EXPECT_EQ(std::vector<Cell>(rig.screen.cells.end() - 80, rig.screen.cells.end()), reserved);
}

TEST(ConsoleScroll, SingleRowViewportIsBlankedInstead) {
    // Two rows leave a viewport of row 1 alone, with row 2 reserved.
    ConsoleRig rig({.rows = 2});
    rig.console.write_text("top");
    rig.console.locate(2, 1);
    rig.console.write_text("reserved");
    // Goes back to just behind "top", so the line end comes on the viewport's only row. With no
    // row to move up, "top!" is erased and the cursor returns to column 1.
    rig.console.locate(1, 4);
    rig.console.write_line("!");
    EXPECT_EQ(trimmed_row(rig.screen, 1), "");
    EXPECT_EQ(trimmed_row(rig.screen, 2), "reserved");
    EXPECT_EQ(rig.console.cursor_row(), 1);
    EXPECT_EQ(rig.console.cursor_column(), 1);
}

TEST(ConsoleBell, BellComesAfterWhatWasDrawnAndMovesNothing) {
    ConsoleRig rig;
    // The bell takes no cell, so the cursor stays at column 3 behind "ab". Without redirection the
    // byte 07h sounds on the display and is not sent to the output.
    rig.console.write_text("ab\x07");
    EXPECT_EQ(rig.display.events, "PB");
    ASSERT_TRUE(rig.display.last.has_value());
    EXPECT_EQ(trimmed_row(*rig.display.last, 1), "ab");
    EXPECT_EQ(trimmed_row(rig.screen, 1), "ab");
    EXPECT_EQ(rig.console.cursor_column(), 3);
    EXPECT_EQ(rig.output.all(), "");
}

}  // namespace
}  // namespace briskelm
