// The operating system's own output on the screen: a teletype at the cursor that scrolls the
// whole screen at its last row, with the Console's cursor following inside the viewport.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/console_rig.h"

namespace briskelm {
namespace {

using test::ConsoleRig;
using test::trimmed_row;

// Compares two positions: the Console's logical cursor, which stays within the viewport, and the
// screen's cursor, which marks where the teletype writes next. They part once system output
// reaches row 25.
void expect_cursors(const ConsoleRig& rig, int logical_row, int logical_column, int row,
                    int column) {
    EXPECT_EQ(rig.console.cursor_row(), logical_row);
    EXPECT_EQ(rig.console.cursor_column(), logical_column);
    EXPECT_EQ(rig.screen.cursor.row, row);
    EXPECT_EQ(rig.screen.cursor.column, column);
}

TEST(ConsoleSystemText, ReportBelowTheProgramsText) {
    ConsoleRig rig;
    rig.console.locate(9, 1);
    rig.console.write_text("Making DOOR.SYS file...");
    // The leading CR LF leaves row 9 for row 10 and the closing one leaves row 10 for row 11; here
    // each pair is one line end, not two as in write_text.
    rig.console.write_system_text("\r\nPermission denied in module BRISKELM\r\n");
    EXPECT_EQ(trimmed_row(rig.screen, 9), "Making DOOR.SYS file...");
    EXPECT_EQ(trimmed_row(rig.screen, 10), "Permission denied in module BRISKELM");
    expect_cursors(rig, 11, 1, 11, 1);
}

TEST(ConsoleSystemText, WritesCharactersOnlyAndKeepsTheCellsColours) {
    ConsoleRig rig;
    rig.console.set_colour(15, 1);
    rig.console.clear_screen();
    // The colour changes after the clear so that the two can be told apart: the cells still hold
    // 1Fh, while the current colour, 0Ch, is neither used nor altered.
    rig.console.set_colour(12, 0);
    rig.console.write_system_text("ab");
    EXPECT_EQ(rig.screen.at(1, 1), (Cell{'a', 0x1F}));
    EXPECT_EQ(rig.screen.at(1, 2), (Cell{'b', 0x1F}));
    EXPECT_EQ(rig.console.text_attribute(), 0x0C);
}

TEST(ConsoleSystemText, PendingWrapStartsTheNextRow) {
    ConsoleRig rig;
    // Leaves the logical cursor at column 81. The system text has to carry out that wrap first, so
    // its seven characters take columns 1 to 7 of row 2.
    rig.console.write_text(Text(80, 'a'));
    rig.console.write_system_text("*Break*");
    EXPECT_EQ(trimmed_row(rig.screen, 2), "*Break*");
    expect_cursors(rig, 2, 8, 2, 8);
}

TEST(ConsoleSystemText, WrapsAtTheRightEdgeAtOnce) {
    ConsoleRig rig;
    rig.console.locate(3, 75);
    // Six characters fill columns 75 to 80 and the cursor is on row 4 at once. write_text would
    // have stayed on row 3 at column 81.
    rig.console.write_system_text("123456");
    EXPECT_EQ(trimmed_row(rig.screen, 3), Text(74, ' ') + "123456");
    expect_cursors(rig, 4, 1, 4, 1);
}

// The key prompt after a report on the viewport's last row: the teletype reaches the reserved
// row and then scrolls every row, while the Console's cursor stays on row 24.
TEST(ConsoleSystemText, ScrollsTheWholeScreenAtTheLastRow) {
    ConsoleRig rig;
    rig.console.write_line("top");
    // Differs from light grey on purpose: the row scrolled in at the end must show 07h and not
    // this colour.
    rig.console.set_colour(15, 1);
    rig.console.locate(24, 1);
    rig.console.write_text("What is your name? :AB");
    rig.console.write_system_text("*Break*");
    // Moving from row 24 to row 25 needs no scroll yet. The prompt is 31 characters long, so both
    // cursors end at column 32, one on row 24 and the other on row 25.
    rig.console.write_system_text("\r\nHit any key to return to system");
    EXPECT_EQ(trimmed_row(rig.screen, 25), "Hit any key to return to system");
    expect_cursors(rig, 24, 32, 25, 32);

    rig.console.present();  // before the key is read; the teletype position stays
    // This line end comes on row 25, so all 25 rows move up by one, the prompt lands on row 24 and
    // the teletype stays on row 25.
    rig.console.write_system_text("\r\n");
    EXPECT_EQ(trimmed_row(rig.screen, 1), "");  // "top" scrolled away
    EXPECT_EQ(trimmed_row(rig.screen, 23), "What is your name? :AB*Break*");
    EXPECT_EQ(trimmed_row(rig.screen, 24), "Hit any key to return to system");
    EXPECT_EQ(trimmed_row(rig.screen, 25), "");
    EXPECT_EQ(rig.screen.at(25, 1).attribute, 0x07) << "the row scrolled in is light grey";
    expect_cursors(rig, 24, 1, 25, 1);
}

TEST(ConsoleSystemText, TheReservedRowScrollsWithTheRest) {
    ConsoleRig rig;
    rig.console.set_function_key_line(true);
    rig.console.locate(24, 1);
    // The first line end only steps down to row 25. The second scrolls, which carries the function
    // key line up to row 24 and leaves row 25 blank.
    rig.console.write_system_text("\r\n\r\n");
    EXPECT_EQ(trimmed_row(rig.screen, 24).substr(0, 10), "1       2 ");
    EXPECT_EQ(trimmed_row(rig.screen, 25), "");
}

TEST(ConsoleSystemText, OtherOutputReturnsToTheLogicalCursor) {
    ConsoleRig rig;
    rig.console.locate(24, 1);
    rig.console.write_system_text("\r\nfirst");
    // The teletype stands at row 25, column 6, but the logical cursor is at row 24, column 6, and
    // program text goes there: five blanks, then "x".
    rig.console.write_text("x");
    EXPECT_EQ(trimmed_row(rig.screen, 24), "     x");
    EXPECT_EQ(trimmed_row(rig.screen, 25), "first");
    // Program output has given up the teletype's place on row 25, so system text goes on from the
    // logical cursor, right behind "x".
    rig.console.write_system_text("y");
    EXPECT_EQ(trimmed_row(rig.screen, 24), "     xy");
}

TEST(ConsoleSystemText, BellSoundsAfterWhatWasWritten) {
    ConsoleRig rig;
    // Split so that "c" is not read as a digit of the hex escape. The screen is presented before
    // the bell, so the last frame holds "ab" while "c" is so far only in the screen's cells.
    rig.console.write_system_text(
        "ab\x07"
        "c");
    EXPECT_EQ(rig.display.events, "PB");
    ASSERT_TRUE(rig.display.last.has_value());
    EXPECT_EQ(trimmed_row(*rig.display.last, 1), "ab");
    EXPECT_EQ(trimmed_row(rig.screen, 1), "abc");
}

TEST(ConsoleSystemText, RestoreLeavesTheCursorWhereTheSystemWillWriteNext) {
    ConsoleRig rig;
    rig.console.locate(24, 1);
    // The second line end scrolls at row 25, leaving the teletype at row 25, column 1 and the
    // logical cursor on row 24. Restoring must use the former, or later system output would
    // overwrite the prompt.
    rig.console.write_system_text("\r\nHit any key to return to system\r\n");
    rig.console.restore_console();
    EXPECT_EQ(rig.screen.cursor, (HardwareCursor{25, 1, 7, 7}));
}

}  // namespace
}  // namespace briskelm
