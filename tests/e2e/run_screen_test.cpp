// Whole runs in a real 80x25 pseudo-terminal read back through libvterm: the screen that an
// ordinary run leaves, cell by cell, with its cursor and its DOOR.SYS; and a refused name with
// the rows that follow it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/title_block.h"
#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/keys.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// Eighty copies of one three-byte UTF-8 glyph, so the string is 240 bytes long yet fills exactly
// one 80-column row.
std::string rule_row() {
    std::string row;
    for (int i = 0; i < 80; ++i) row += "\u2500";  // byte C4h on the PC screen
    return row;
}

// The glyphs of rows 1 to 7 as the title block draws them.
std::array<std::string, 7> title_rows() {
    // The credit pieces are joined behind 28 blanks, which puts their first character in column
    // 29.
    std::string credit(28, ' ');
    for (std::string_view piece : title::credit_pieces) credit += piece;
    return {rule_row(), std::string(title::name_line) + " " + std::string(title::version),
            "",         std::string(title::first_notice),
            credit,     std::string(title::second_notice),
            rule_row()};
}

// Screen rows count from 1 and the array from 0, so row 1 lands in element 0 and row 7 in element
// 6.
std::array<RowPicture, 7> title_pictures(const PtySession& s) {
    std::array<RowPicture, 7> pictures;
    for (int row = 1; row <= 7; ++row)
        pictures[static_cast<std::size_t>(row - 1)] = picture_of(s, row);
    return pictures;
}

// The question takes 20 cells, so the name starts in column 21 and may hold 60 characters at most:
// a 61st would need column 81, where ExpectedRow's bounds check throws.
ExpectedRow question_with(std::string_view name) {
    return ExpectedRow()
        .text(1, question, pc::light_magenta)
        .text(name_column, name, pc::light_red);
}

// The progress text is 23 characters long, so the second text begins in column 24 with its own
// leading blank and its first letter stands in column 25.
ExpectedRow progress_and_done() {
    return ExpectedRow()
        .text(1, progress, pc::yellow)
        .text(static_cast<int>(progress.size()) + 1, done, pc::light_cyan);
}

class RunScreenTest : public InTempDir {};

TEST_F(RunScreenTest, OrdinaryRunLeavesTheAnswerTheMessagesAndDoorSys) {
    const RunDates dates;
    PtySession s(briskelm_in(dir.path()));
    ASSERT_TRUE(wait_for_question(s));
    // Must be taken before any key is sent; otherwise the comparison after the run could not show
    // that typing or the messages disturbed the title.
    const auto title_before = title_pictures(s);

    s.send("John Smith");
    s.send(keys::enter);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));

    // Rows 1 to 7 as drawn (their colours are the title block's own test), untouched since.
    const auto titles = title_rows();
    for (int row = 1; row <= 7; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        EXPECT_TRUE(row_is(s, row, text_row(titles[i])));
        EXPECT_TRUE(row_is(s, row, title_before[i])) << "changed since it was drawn";
    }

    EXPECT_TRUE(row_is(s, 8, question_with("John Smith")));
    EXPECT_TRUE(row_is(s, 9, ExpectedRow()));
    EXPECT_TRUE(row_is(s, 10, progress_and_done()));
    for (int row = 11; row <= 25; ++row) EXPECT_TRUE(row_is(s, row, ExpectedRow()));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(s.cursor(), (Position{11, 1}));
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_FALSE(s.alternate_screen());

    EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), "JOHN SMITH"));
}

TEST_F(RunScreenTest, RefusedNameIsAskedForAgainThreeRowsLower) {
    const RunDates dates;
    PtySession s(briskelm_in(dir.path()));
    ASSERT_TRUE(wait_for_question(s));

    s.send("Smith, John");
    s.send(keys::enter);
    // Editing starts again at column 1 of the row below the refusal, with nothing before it.
    ASSERT_TRUE(s.wait_for(
        [&] {
            // Waiting for the cursor keeps the second name from being sent before the program is
            // ready to read it again.
            return s.cursor() == Position{11, 1} && s.cursor_visible();
        },
        5s));
    EXPECT_TRUE(row_is(s, 8, question_with("Smith, John")));
    EXPECT_TRUE(row_is(s, 9, ExpectedRow()));
    EXPECT_TRUE(row_is(s, 10, ExpectedRow().text(1, "Redo from start", pc::light_red)));
    EXPECT_TRUE(row_is(s, 11, ExpectedRow()));

    s.send("John Smith");
    s.send(keys::enter);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(row_is(s, 8, question_with("Smith, John")));
    EXPECT_TRUE(row_is(s, 10, ExpectedRow().text(1, "Redo from start", pc::light_red)));
    // The question is not repeated, so the second name starts in column 1 rather than 21.
    EXPECT_TRUE(row_is(s, 11, ExpectedRow().text(1, "John Smith", pc::light_red)));
    EXPECT_TRUE(row_is(s, 12, ExpectedRow()));
    EXPECT_TRUE(row_is(s, 13, progress_and_done()));
    EXPECT_EQ(s.cursor(), (Position{14, 1}));

    EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), "JOHN SMITH"));
}

TEST_F(RunScreenTest, NameFillingItsRowPushesTheMessagesOneRowFurtherDown) {
    struct Case {
        const char* name;
        std::size_t length;
        int progress_row;
    };
    // A name of n characters ends in column 20 + n. With 59 the cursor still waits on row 8, in
    // column 80; with 60 it has already wrapped to row 9, so everything after Enter lands one row
    // lower.
    const Case cases[] = {
        {"59 characters end in column 79", 59, 10},
        {"60 characters fill column 80: the cursor goes on to the next row", 60, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory instead of the fixture's, so the second run does not
        // meet files left by the first.
        TempDir run_dir;
        PtySession s(briskelm_in(run_dir.path()));
        ASSERT_TRUE(wait_for_question(s));
        std::string name;
        while (name.size() < c.length) name += static_cast<char>('a' + name.size() % 26);
        s.send(name);
        // Enter is sent only after the whole name has shown. The letters run from a to z and start
        // over, without blanks, so trimming the row cannot shorten the name.
        ASSERT_TRUE(s.wait_for(
            [&] { return trimmed_row(s, question_row) == std::string(question) + name; }, 5s));
        s.send(keys::enter);
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));
        EXPECT_TRUE(row_is(s, question_row, question_with(name)));
        // Checks row 9 alone for 59 characters, rows 9 and 10 for 60.
        for (int row = question_row + 1; row < c.progress_row; ++row) {
            EXPECT_TRUE(row_is(s, row, ExpectedRow()));
        }
        EXPECT_TRUE(row_is(s, c.progress_row, progress_and_done()));
        EXPECT_EQ(s.cursor(), (Position{c.progress_row + 1, 1}));
    }
}

}  // namespace
}  // namespace briskelm::e2e
