// The Console's numeric arguments: colours and attributes, clear_screen's modes, locate's
// positions and shapes, repeat_char, and every call that must fail with what survives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/repeat_char.h"
#include "support/console_rig.h"

namespace briskelm {
namespace {

using test::ConsoleRig;
using test::error_of;
using test::trimmed_row;

// Drives a Console through its numeric arguments and checks both what it reports and what reaches
// the screen model. The Console tables build a fresh rig for each row, so colour, cursor and key
// labels cannot leak from one row into the next. The accepted rows also show what an omitted
// argument, written {}, keeps. The table of illegal calls pairs each bad call with a check of the
// state left behind. The last two tests cover repeat_char, which needs no Console.
TEST(ConsoleColour, AttributeFromForegroundAndBackground) {
    struct ColourCase {
        const char* name;
        std::function<void(Console&)> set;
        std::uint8_t attribute;
        int foreground, background;
    };
    // The attribute holds the foreground's low 4 bits, 3 bits of background above them, and
    // blinking in the top bit. Background 9 loses its 8 and becomes 1, so 14 on 9 is 0x1E.
    // Foreground 20 is 16 + 4, so it gives 0x80 + 4 = 0x84.
    const ColourCase cases[] = {
        {"light grey on black at start", [](Console&) {}, 0x07, 7, 0},
        {"yellow on light blue is yellow on blue", [](Console& c) { c.set_colour(14, 9); }, 0x1E,
         14, 9},
        {"yellow on blue", [](Console& c) { c.set_colour(14, 1); }, 0x1E, 14, 1},
        {"foreground 20 is red blinking", [](Console& c) { c.set_colour(20, 0); }, 0x84, 20, 0},
        {"white blinking on white", [](Console& c) { c.set_colour(31, 15); }, 0xFF, 31, 15},
        {"a foreground alone keeps the background",
         [](Console& c) {
             c.set_colour(11, 1);
             c.set_colour(7);
         },
         0x17, 7, 1},
        {"a background alone keeps the foreground",
         [](Console& c) {
             c.set_colour(12, 0);
             c.set_colour({}, 2);
         },
         0x2C, 12, 2},
        {"a border alone changes no colour",
         [](Console& c) {
             c.set_colour(11, 0);
             c.set_colour({}, {}, 4);
         },
         0x0B, 11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        // One letter goes out before the colour change and one after, because a cell takes its
        // attribute when it is written.
        rig.console.write_text("x");
        c.set(rig.console);
        rig.console.write_text("y");
        EXPECT_EQ(rig.console.text_attribute(), c.attribute);
        // The numbers come back as given, not as shown: background 9 reads 9 though its attribute
        // bits say 1.
        EXPECT_EQ(rig.console.foreground(), c.foreground);
        EXPECT_EQ(rig.console.background(), c.background);
        EXPECT_EQ(rig.screen.at(1, 1).attribute, 0x07) << "cells on the screen keep theirs";
        EXPECT_EQ(rig.screen.at(1, 2).attribute, c.attribute);
    }
}

TEST(ConsoleClear, ModesBlankInTheCurrentColour) {
    struct ClearCase {
        const char* name;
        Console::Argument mode;
        bool function_keys;
        bool viewport_blank;
        std::string reserved_row;  // "*" when it keeps what it held
        bool cursor_home;
    };
    // Labels start 8 columns apart, so "10" begins at column 73. The blanks after it are left out
    // because trimmed_row drops them.
    const std::string labels =
        "1       2       3       4       5       6       7       8       9"
        "       10";
    const ClearCase cases[] = {
        {"no mode clears every row", {}, false, true, "", true},
        {"mode 0 clears every row", 0, false, true, "", true},
        {"no mode shows the key labels while they are on", {}, true, true, labels, true},
        {"mode 0 shows the key labels while they are on", 0, true, true, labels, true},
        {"mode 1 does nothing on a text screen", 1, false, false, "*", false},
        {"mode 2 keeps the reserved row", 2, false, true, "*", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        // The labels go on before scribble covers them, so finding them afterwards proves that
        // clear_screen drew them again.
        if (c.function_keys) rig.console.set_function_key_line(true);
        test::scribble(rig.screen);
        // Away from the home position, so that a move to 1, 1 can be told from no move.
        rig.console.locate(10, 10);
        rig.console.set_colour(15, 1);
        rig.console.clear_screen(c.mode);
        // scribble fills row r with the letter 'A' + r - 1: 'A' in row 1, 'X' in row 24 and 'Y' in
        // the reserved row 25.
        for (int r = 1; r <= 24; ++r) {
            EXPECT_EQ(trimmed_row(rig.screen, r),
                      c.viewport_blank ? "" : Text(80, char('A' + r - 1)));
        }
        const std::string reserved = c.reserved_row == "*" ? Text(80, 'Y') : c.reserved_row;
        EXPECT_EQ(trimmed_row(rig.screen, 25), reserved);
        if (c.viewport_blank) {
            // 0x1F is 15 on 1: blanked cells take the colour set just before, not the one they
            // had.
            EXPECT_EQ(rig.screen.at(1, 1).attribute, 0x1F);
        }
        if (c.reserved_row != "*") {
            EXPECT_EQ(rig.screen.at(25, 80).attribute, 0x1F);
        }
        const int at = c.cursor_home ? 1 : 10;  // row and column alike
        EXPECT_EQ(rig.console.cursor_row(), at);
        EXPECT_EQ(rig.console.cursor_column(), at);
        EXPECT_TRUE(rig.screen.cursor.hidden());
        EXPECT_EQ(rig.screen.cursor.row, at);
    }
}

TEST(ConsoleLocate, AcceptedPositions) {
    struct LocateCase {
        const char* name;
        Console::Argument row, column;
        int expect_row, expect_column;
    };
    const LocateCase cases[] = {
        {"the title's version", 2, 39, 2, 39}, {"the credit line", 5, 29, 5, 29},
        {"the reserved row", 25, 1, 25, 1},    {"the last cell", 25, 80, 25, 80},
        {"no row keeps the row", {}, 7, 3, 7}, {"no column keeps the column", 9, {}, 9, 4},
        {"nothing keeps both", {}, {}, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        // Gives the row and column that an omitted argument must keep.
        rig.console.locate(3, 4);
        rig.console.locate(c.row, c.column);
        EXPECT_EQ(rig.console.cursor_row(), c.expect_row);
        EXPECT_EQ(rig.console.cursor_column(), c.expect_column);
        EXPECT_EQ(rig.screen.cursor.row, c.expect_row);
        EXPECT_EQ(rig.screen.cursor.column, c.expect_column);
    }
}

TEST(ConsoleLocate, NoColumnKeepsAPendingWrap) {
    ConsoleRig rig;
    // Filling the row leaves the Console's column at 81: the wrap waits for the next character.
    // locate(5) keeps that 81 while the hardware cursor shows at 80, so "b" wraps from row 5 to
    // the start of row 6.
    rig.console.write_text(Text(80, 'a'));
    rig.console.locate(5);
    EXPECT_EQ(rig.console.cursor_row(), 5);
    EXPECT_EQ(rig.console.cursor_column(), 81);
    EXPECT_EQ(rig.screen.cursor.column, 80);
    rig.console.write_text("b");
    EXPECT_EQ(rig.screen.at(6, 1).character, 'b');
}

// Each call must raise "Illegal function call" and leave the Console as survives() says.
TEST(ConsoleArguments, IllegalFunctionCalls) {
    struct FailCase {
        const char* name;
        std::function<void(Console&)> call;
        std::function<void(ConsoleRig&)> survives;
    };
    // What a failed set_colour or clear_screen leaves: everything as the set-up made it.
    const auto unchanged = [](ConsoleRig& rig) {
        EXPECT_EQ(rig.console.text_attribute(), 0x1C);
        EXPECT_EQ(rig.console.foreground(), 12);
        EXPECT_EQ(rig.console.background(), 1);
        EXPECT_EQ(rig.console.border_colour(), 0);
        EXPECT_EQ(rig.console.cursor_row(), 3);
        EXPECT_EQ(rig.console.cursor_column(), 4);
        EXPECT_EQ(trimmed_row(rig.screen, 1), "kept");
        EXPECT_FALSE(rig.console.cursor_visible());
        EXPECT_TRUE(rig.screen.cursor.hidden());
    };
    // For a locate that fails after taking its cursor arguments: visibility and shape stay, the
    // position does not change.
    const auto shown_with = [](int start, int end) {
        return [start, end](ConsoleRig& rig) {
            EXPECT_TRUE(rig.console.cursor_visible());
            EXPECT_EQ(rig.console.cursor_row(), 3);
            EXPECT_EQ(rig.console.cursor_column(), 4);
            EXPECT_EQ(rig.screen.cursor.row, 3) << "the hardware cursor does not move either";
            // The shape taken shows once the cursor is placed again.
            rig.console.locate();
            EXPECT_EQ(rig.screen.cursor.start_line, start);
            EXPECT_EQ(rig.screen.cursor.end_line, end);
        };
    };
    const FailCase cases[] = {
        {"set_colour with no argument", [](Console& c) { c.set_colour({}); }, unchanged},
        {"set_colour foreground 32", [](Console& c) { c.set_colour(32, 0); }, unchanged},
        {"set_colour background 16", [](Console& c) { c.set_colour(7, 16); }, unchanged},
        {"set_colour foreground -1", [](Console& c) { c.set_colour(-1); }, unchanged},
        {"set_colour border 16", [](Console& c) { c.set_colour(7, 0, 16); }, unchanged},
        {"set_colour with a good foreground and a bad border",
         [](Console& c) { c.set_colour(2, {}, 300); }, unchanged},
        {"set_colour foreground 256", [](Console& c) { c.set_colour(256); }, unchanged},
        {"clear_screen mode 3", [](Console& c) { c.clear_screen(3); }, unchanged},
        {"clear_screen mode -1", [](Console& c) { c.clear_screen(-1); }, unchanged},
        {"clear_screen mode 256", [](Console& c) { c.clear_screen(256); }, unchanged},
        {"locate row 26", [](Console& c) { c.locate(26, 1); }, unchanged},
        {"locate row 0", [](Console& c) { c.locate(0, 1); }, unchanged},
        {"locate column 0", [](Console& c) { c.locate(1, 0); }, unchanged},
        {"locate column 81", [](Console& c) { c.locate(1, 81); }, unchanged},
        {"locate row -1", [](Console& c) { c.locate(-1); }, unchanged},
        {"locate row 256", [](Console& c) { c.locate(256); }, unchanged},
        {"locate the reserved row while the key labels show",
         [](Console& c) {
             // Row 25 is a valid position until the labels occupy it, so they must be on for this
             // call to fail.
             c.set_function_key_line(true);
             c.locate(25, 1);
         },
         unchanged},
        {"locate visible 2", [](Console& c) { c.locate({}, {}, 2); }, unchanged},
        {"locate start line 32", [](Console& c) { c.locate({}, {}, {}, 32); }, unchanged},
        {"locate end line 32", [](Console& c) { c.locate({}, {}, {}, 1, 32); }, unchanged},
        {"locate end line without a start line", [](Console& c) { c.locate({}, {}, {}, {}, 7); },
         unchanged},
        {"locate with a shape byte out of range before a good visible",
         [](Console& c) { c.locate({}, {}, 1, 300); }, unchanged},
        {"locate keeps visibility taken before a bad start line",
         [](Console& c) { c.locate({}, {}, 1, 40); }, shown_with(7, 7)},
        {"locate keeps visibility and shape taken before a bad row",
         [](Console& c) { c.locate(26, 1, 1, 2, 5); }, shown_with(2, 5)},
        {"locate keeps a start line alone as the whole shape before a bad column",
         [](Console& c) { c.locate(1, 81, 1, 3); }, shown_with(3, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleRig rig;
        // The write has to come before locate, since it moves the cursor that the checks expect at
        // 3, 4.
        rig.console.write_text("kept");
        rig.console.set_colour(12, 1);
        rig.console.locate(3, 4);
        EXPECT_EQ(error_of([&] { c.call(rig.console); }), error::illegal_function_call);
        c.survives(rig);
    }
}

TEST(RepeatChar, CopiesTheFirstByte) {
    struct RepeatCase {
        const char* name;
        int count;
        Text t;
        Text result;
    };
    // The zero byte is built with a count because the literal "\0" would turn into an empty text,
    // which is an error. 32767 is the longest result; one more fails in the next test.
    const RepeatCase cases[] = {
        {"count 0 gives the empty text", 0, "a", ""},
        {"the other bytes play no part", 3, "xy", "xxx"},
        {"a rule line", 80, "\xC4", Text(80, '\xC4')},
        {"a zero byte is a byte like any other", 2, Text(1, '\0'), Text(2, '\0')},
        {"the longest text", 32767, "z", Text(32767, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(repeat_char(c.count, c.t), c.result);
    }
}

TEST(RepeatChar, Errors) {
    struct RepeatError {
        const char* name;
        int count;
        Text t;
        ErrorKey key;
    };
    // An empty text is refused even for count 0, although no byte would be copied. A count over
    // the limit has its own key, so the two failures can be told apart.
    const RepeatError cases[] = {
        {"empty text", 3, "", error::illegal_function_call},
        {"empty text and count 0", 0, "", error::illegal_function_call},
        {"count -1", -1, "a", error::illegal_function_call},
        {"more than the text store holds", 32768, "a", error::out_of_string_space},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of([&] { repeat_char(c.count, c.t); }), c.key);
    }
}

}  // namespace
}  // namespace briskelm
