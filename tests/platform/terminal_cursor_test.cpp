/*
 * Checks how a cursor position report is found in a string of bytes, and how asking a terminal for
 * one treats the keys typed around it. The table test hands find_cursor_report plain strings,
 * while the others run ask_cursor_position on the slave of a pseudo terminal. Nothing answers by
 * itself there, so a test writes reply and keys to the master first, then reads the master to see
 * what was asked.
 */
#include "platform/terminal_cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/terminal.h"

namespace briskelm {
namespace {

using testing::PtyPair;

TEST(FindCursorReport, TheFirstWholeReply) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<CursorReport> report;
    };
    // Start and length count bytes: in "ab\x1b[1;81R" two typed bytes come first, and the report
    // from ESC to R is seven bytes long.
    const Case cases[] = {
        {"alone", "\x1b[12;34R", CursorReport{12, 34, 0, 8}},
        {"after typed keys", "ab\x1b[1;81R", CursorReport{1, 81, 2, 7}},
        {"after an arrow key", "\x1b[A\x1b[5;6R", CursorReport{5, 6, 3, 6}},
        {"not finished yet", "\x1b[12;3", std::nullopt},
        {"no column", "\x1b[12R", std::nullopt},
        {"a key with parameters", "\x1b[1;5A", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = find_cursor_report(c.bytes);
        ASSERT_EQ(got.has_value(), c.report.has_value());
        if (!got) continue;
        EXPECT_EQ(got->row, c.report->row);
        EXPECT_EQ(got->column, c.report->column);
        EXPECT_EQ(got->start, c.report->start);
        EXPECT_EQ(got->length, c.report->length);
    }
}

class AskCursorPosition : public ::testing::Test {
protected:
    // Declared before terminal, whose initializer uses pty.slave.
    PtyPair pty;
    Terminal terminal{{pty.slave, pty.slave, false}, Terminal::Signals::left_alone};
    std::string typed;
};

TEST_F(AskCursorPosition, KeysAroundTheReplyAreKept) {
    // What the user typed and what the terminal answers, already waiting when the query goes.
    const std::string input = "ab\x1b[7;21Rcd";
    ASSERT_EQ(::write(pty.master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    const auto report = ask_cursor_position(terminal, typed);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->row, 7);
    EXPECT_EQ(report->column, 21);
    EXPECT_EQ(typed, "abcd");
    EXPECT_EQ(testing::read_until(pty.master, "\x1b[6n"), "\x1b[6n") << "the query";
}

TEST_F(AskCursorPosition, NoReplyInTimeGivesEverythingReadAsKeys) {
    ASSERT_EQ(::write(pty.master, "xy", 2), 2);
    // Nothing answers on the master, so the wait runs to its limit; 50 ms keeps that short.
    EXPECT_FALSE(ask_cursor_position(terminal, typed, std::chrono::milliseconds(50)));
    EXPECT_EQ(typed, "xy");
}

TEST(AskCursorPositionWithoutKeyboard, AsksNothing) {
    PtyPair pty;
    Terminal terminal({-1, pty.slave, false}, Terminal::Signals::left_alone);
    std::string typed;
    EXPECT_FALSE(ask_cursor_position(terminal, typed));
    EXPECT_EQ(testing::written_so_far(pty), "") << "no query without a keyboard to answer on";
}

}  // namespace
}  // namespace briskelm
