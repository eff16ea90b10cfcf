// The hardware cursor the display shows, the Console's start and restore, the function-key
// line, and the operations the line editor uses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "support/console_rig.h"

namespace briskelm {
namespace {

using test::ConsoleRig;
using test::trimmed_row;

// Follows the hardware cursor's place and shape while the Console is started, written to, edited
// on and restored. The Console keeps its own cursor, which may stand one past the last column
// while a wrap is pending, and the screen model holds the one the display shows, so many checks
// look at both. What the Console finds at start has to be set before start_console, either on a
// Screen built by hand or through the rig's settings. Presenting is checked through the display's
// event record and the output's flush count.
constexpr std::uint8_t hidden = hidden_cursor_start;

TEST(ConsoleCursor, HardwareCursorAfterEachOperation) {
    struct CursorCase {
        const char* name;
        std::function<void(Console&)> act;
        HardwareCursor cursor;
    };
    const CursorCase cases[] = {
        {"placed and hidden by default", [](Console& c) { c.locate(3, 4); }, {3, 4, hidden, 7}},
        {"shown in the underline shape", [](Console& c) { c.locate(3, 4, 1); }, {3, 4, 7, 7}},
        {"shown in a shape given", [](Console& c) { c.locate(3, 4, 1, 2, 5); }, {3, 4, 2, 5}},
        {"hidden again with a shape kept",
         [](Console& c) { c.locate(3, 4, 0, 2, 5); },
         {3, 4, hidden, 7}},
        {"a hidden cursor stays while text is written",
         [](Console& c) {
             c.locate(3, 4);
             c.write_text("abc");
         },
         {3, 4, hidden, 7}},
        {"a shown cursor follows the text",
         [](Console& c) {
             // Column 4 plus three letters gives 7.
             c.locate(3, 4, 1);
             c.write_text("abc");
         },
         {3, 7, 7, 7}},
        {"a shown cursor stands in the last column during a pending wrap",
         [](Console& c) {
             c.locate(3, 1, 1);
             c.write_text(Text(80, 'a'));
         },
         {3, 80, 7, 7}},
        {"text before any placement places the hidden cursor",
         [](Console& c) { c.write_text("ab"); },
         {1, 2, hidden, 7}},
        {"a line end places it", [](Console& c) { c.write_line("abc"); }, {2, 1, hidden, 7}},
        {"a control byte places it",
         [](Console& c) {
             // The letters take the column from 4 to 7 and 0x1C moves it to 8. Unlike a letter,
             // the control byte brings the hidden cursor along.
             c.locate(3, 4);
             c.write_text("abc\x1c");
         },
         {3, 8, hidden, 7}},
        {"the edit cursor shows whatever the visibility",
         [](Console& c) {
             c.locate(3, 4);
             c.show_edit_cursor(false);
         },
         {3, 4, 7, 7}},
        {"the insert shape starts at line 4",
         [](Console& c) {
             c.locate(3, 4, 0, 1, 6);
             c.show_edit_cursor(true);
         },
         {3, 4, 4, 6}},
        {"the edit cursor stands in the last column during a pending wrap",
         [](Console& c) {
             c.write_text(Text(80, 'a'));
             c.show_edit_cursor(false);
         },
         {1, 80, 7, 7}},
        {"hiding the edit cursor gives the hidden shape",
         [](Console& c) {
             c.show_edit_cursor(true);
             c.hide_edit_cursor();
         },
         {1, 1, hidden, 7}},
        {"hiding it with a shown cursor gives the cursor shape",
         [](Console& c) {
             // Visibility set here outlives the edit cursor, so hiding that one brings back 7 to 7
             // and not the hidden shape.
             c.locate(2, 2, 1);
             c.show_edit_cursor(true);
             c.hide_edit_cursor();
         },
         {2, 2, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        c.act(rig.console);
        EXPECT_EQ(rig.screen.cursor, c.cursor);
    }
}

TEST(ConsoleStart, DrawsNothingAndClampsTheCursorFound) {
    struct StartCase {
        const char* name;
        int found_row, found_column;
        int row, column;
    };
    // The viewport ends at row 24, so rows 25 and 30 both become 24, and column 81 becomes 80.
    const StartCase cases[] = {
        {"a cursor inside the viewport stays", 10, 5, 10, 5},
        {"a column past the edge is the last column", 10, 81, 10, 80},
        {"a cursor on the last row goes up one row", 25, 3, 24, 3},
        {"a row past the screen is the last row", 30, 1, 24, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(25, 80);
        test::scribble(screen);
        const auto cells = screen.cells;
        test::RecordingDisplay display;
        test::StringOutput output;
        Console console(screen, display, output);
        // Set before start_console, which reads the position from here.
        screen.cursor.row = c.found_row;
        screen.cursor.column = c.found_column;
        console.start_console(false);
        EXPECT_EQ(console.cursor_row(), c.row);
        EXPECT_EQ(console.cursor_column(), c.column);
        EXPECT_EQ(screen.cells, cells);
        // Starting alone does not count as use of the screen.
        EXPECT_FALSE(console.used());
        EXPECT_EQ(console.text_attribute(), 0x07);
        EXPECT_EQ(console.viewport_bottom(), 24);
    }
}

// A cursor found on the last row: the viewport makes room for the program's output when the
// screen is first used, before anything else is done to it.
TEST(ConsoleStart, CursorOnTheLastRowScrollsTheViewportAtFirstUse) {
    Screen screen(25, 80);
    test::scribble(screen);
    test::RecordingDisplay display;
    test::StringOutput output;
    Console console(screen, display, output);
    screen.cursor.row = 25;
    console.start_console(false);
    // The first use, and enough to run the scroll that is due, though setting a colour draws
    // nothing itself.
    console.set_colour(14);
    EXPECT_TRUE(console.used());
    // Rows 1 to 24 moved up by one: 'B' from row 2 is now in row 1, 'X' from row 24 in row 23, and
    // row 24 is blank. The reserved row 25 takes no part.
    EXPECT_EQ(trimmed_row(screen, 1), Text(80, 'B'));
    EXPECT_EQ(trimmed_row(screen, 23), Text(80, 'X'));
    EXPECT_EQ(trimmed_row(screen, 24), "");
    EXPECT_EQ(trimmed_row(screen, 25), Text(80, 'Y'));
    console.write_text("x");
    EXPECT_EQ(screen.at(24, 1), (Cell{'x', 0x0E}));
    console.locate(1, 1);
    EXPECT_EQ(trimmed_row(screen, 1), Text(80, 'B')) << "the due scroll runs once";
}

TEST(ConsoleStart, NoScrollDueOnOtherRows) {
    // Row 24 is the last row of the viewport, and a cursor found there needs no scroll.
    ConsoleRig rig({.found_row = 24});
    test::scribble(rig.screen);
    rig.console.set_colour(14);
    EXPECT_EQ(trimmed_row(rig.screen, 1), Text(80, 'A'));
}

TEST(ConsoleRestore, PutsBackTheCursorAndSwitchesTheKeyLabelsOff) {
    struct RestoreCase {
        const char* name;
        std::uint8_t found_start, found_end;
        std::function<void(Console&)> act;
        HardwareCursor cursor;
        std::string reserved_row;
    };
    const RestoreCase cases[] = {
        {"the cursor shape found comes back",
         6,
         7,
         [](Console& c) { c.locate(5, 9); },
         {5, 9, 6, 7},
         "Y"},
        {"a hidden shape found gives the underline",
         hidden,
         7,
         [](Console& c) { c.locate(5, 9); },
         {5, 9, 7, 7},
         "Y"},
        {"a pending wrap shows in the last column",
         6,
         7,
         [](Console& c) { c.write_text(Text(80, 'a')); },
         {1, 80, 6, 7},
         "Y"},
        {"the function-key line is blanked",
         6,
         7,
         [](Console& c) {
             c.set_function_key_line(true);
             c.locate(5, 9);
         },
         {5, 9, 6, 7},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(25, 80);
        // The shape has to be in place before start_console, which remembers it for the restore.
        screen.cursor.start_line = c.found_start;
        screen.cursor.end_line = c.found_end;
        test::RecordingDisplay display;
        test::StringOutput output;
        Console console(screen, display, output);
        console.start_console(false);
        // Comes before act, so that the key labels overwrite the 'Y' row and the restore blanks
        // it. In the other rows the 'Y's must survive.
        test::scribble(screen);
        c.act(console);
        console.restore_console();
        EXPECT_EQ(screen.cursor, c.cursor);
        EXPECT_FALSE(console.function_key_line());
        const std::string reserved = c.reserved_row == "Y" ? Text(80, 'Y') : c.reserved_row;
        EXPECT_EQ(trimmed_row(screen, 25), reserved);
        EXPECT_EQ(display.events, "P");
        // Stops the test here, since the next line reads through the optional.
        ASSERT_TRUE(display.last.has_value());
        EXPECT_EQ(display.last->cursor, c.cursor) << "what is presented is the restored screen";
        EXPECT_EQ(output.flushes, 1);
    }
}

TEST(ConsolePresent, ShowsTheScreenOnlyOnceItIsUsed) {
    ConsoleRig rig;
    // Before first use the output is flushed but nothing is shown.
    rig.console.present();
    EXPECT_EQ(rig.display.events, "");
    EXPECT_EQ(rig.output.flushes, 1);
    rig.console.clear_screen();
    EXPECT_EQ(rig.display.events, "") << "operations do not present by themselves";
    rig.console.present();
    EXPECT_EQ(rig.display.events, "P");
}

TEST(ConsoleFunctionKeys, LabelsOnTheReservedRowInTheCurrentColour) {
    struct LabelCase {
        const char* name;
        int width;
        std::string labels;
    };
    // Labels are 8 columns wide: ten fill 80 columns and five fill 40. Trailing blanks are part of
    // the text because row_text does not trim.
    const LabelCase cases[] = {
        {"80 columns", 80,
         "1       2       3       4       5       6       7       8       9       10      "},
        {"40 columns: the first 40 of them", 40, "1       2       3       4       5       "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig({.width = c.width});
        rig.console.locate(8, 21);
        rig.console.set_colour(12, 0);
        rig.console.set_function_key_line(true);
        EXPECT_TRUE(rig.console.function_key_line());
        EXPECT_EQ(test::row_text(rig.screen, 25), c.labels);
        // The last cell is blank but must have the colour too, 0x0C for 12 on 0.
        EXPECT_EQ(rig.screen.at(25, c.width).attribute, 0x0C);
        EXPECT_EQ(rig.console.cursor_row(), 8) << "the cursor does not move";
        EXPECT_EQ(rig.console.cursor_column(), 21);

        // A new colour before switching off shows that the row is blanked in the current colour,
        // 0x07, and not in that of the labels.
        rig.console.set_colour(7, 0);
        rig.console.set_function_key_line(false);
        EXPECT_EQ(trimmed_row(rig.screen, 25), "");
        EXPECT_EQ(rig.screen.at(25, 1).attribute, 0x07);
    }
}

TEST(ConsoleEditorSupport, EchoShowsEveryByteAsItsGlyph) {
    ConsoleRig rig;
    // Two cells from the end of the viewport: two bytes fill the row and leave a pending wrap,
    // column 81, and the third one scrolls.
    rig.console.locate(24, 79);
    rig.console.set_colour(12, 0);
    rig.console.echo_char(0x0D);
    // As control bytes these would be a carriage return and a bell; here both are stored as
    // glyphs, and the bell count stays 0.
    rig.console.echo_char(0x07);
    EXPECT_EQ(rig.screen.at(24, 79), (Cell{0x0D, 0x0C}));
    EXPECT_EQ(rig.screen.at(24, 80), (Cell{0x07, 0x0C}));
    EXPECT_EQ(rig.console.cursor_column(), 81);
    EXPECT_EQ(rig.display.bells, 0);
    rig.console.echo_char(0x1B);
    // Row 24 has moved to row 23; skipping 78 columns leaves the two glyphs at 79 and 80.
    EXPECT_EQ(trimmed_row(rig.screen, 23).substr(78), "\x0d\x07") << "the viewport scrolled";
    EXPECT_EQ(trimmed_row(rig.screen, 24), "\x1b");
    EXPECT_EQ(rig.console.cursor_row(), 24);
    EXPECT_EQ(rig.console.cursor_column(), 2);
}

TEST(ConsoleEditorSupport, StepLeftMovesWithoutWriting) {
    struct StepCase {
        const char* name;
        int from_row, from_column;
        bool pending_wrap;
        int row, column;
    };
    // In the last row the 0 is not used. Stepping left from the pending column 81 gives 80 in the
    // same row.
    const StepCase cases[] = {
        {"inside a row", 3, 5, false, 3, 4},
        {"from column 1 to the row above", 3, 1, false, 2, 80},
        {"not above the viewport top", 1, 1, false, 1, 1},
        {"from a pending wrap to the last column", 3, 0, true, 3, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        // A pending wrap has to be made by filling the row, because locate refuses column 81.
        if (c.pending_wrap) {
            rig.console.locate(c.from_row, 1);
            rig.console.write_text(Text(80, 'a'));
        } else {
            rig.console.locate(c.from_row, c.from_column);
        }
        // Copied after the set-up has written its letters, so the comparison covers step_left
        // alone.
        const auto cells = rig.screen.cells;
        rig.console.step_left();
        EXPECT_EQ(rig.console.cursor_row(), c.row);
        EXPECT_EQ(rig.console.cursor_column(), c.column);
        EXPECT_EQ(rig.screen.cells, cells);
    }
}

}  // namespace
}  // namespace briskelm
