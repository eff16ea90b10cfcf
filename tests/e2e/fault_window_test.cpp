// Terminals that are not the PC screen: smaller than 80 by 25, and resized while the name is
// typed. A run must complete with its DOOR.SYS and show exactly what a terminal of the PC
// screen's size shows, as far as the window reaches, with nothing drawn outside the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/keys.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// Waits until the question shows on some row with the cursor shown behind it.
::testing::AssertionResult wait_for_question_anywhere(PtySession& s) {
    return s.wait_for(
        [&] {
            const int row = s.cursor().row;
            return s.cursor_visible() && trimmed_row(s, row) == question &&
                   s.cursor().column == name_column;
        },
        10s);
}

// A whole run in a terminal of the given size with these keys for the name.
struct FinishedRun {
    std::unique_ptr<PtySession> session;
    std::optional<ExitStatus> status;
    std::optional<std::string> door_sys;
};

FinishedRun run_with(TerminalSize size, const std::string& keys) {
    TempDir dir;
    FinishedRun run;
    run.session = std::make_unique<PtySession>(briskelm_in(dir.path()), size);
    EXPECT_TRUE(wait_for_question_anywhere(*run.session));
    run.session->send(keys);
    run.status = run.session->exit_status(10s);
    run.door_sys = read_file(dir / "DOOR.SYS");
    return run;
}

TEST(FaultWindowTest, SmallTerminalShowsTheRowsAroundTheCursorAndNothingOutside) {
    struct Case {
        const char* name;
        TerminalSize size;
        TerminalSize pc_screen;  // what the run draws on: 80 or 40 columns, 25 rows
        std::string keys;
    };
    const Case cases[] = {
        // Ctrl-T shows the function-key line on the reserved row 25, which must stay hidden.
        {"80x24: rows 1 to 24, the reserved row hidden",
         {24, 80},
         {25, 80},
         std::string("John Smith") + keys::ctrl('t') + "\r"},
        {"60x20: the 40-column screen, rows 1 to 20", {20, 60}, {25, 40}, "John Smith\r"},
        {"60x10: the 40-column screen, a window that follows the cursor",
         {10, 60},
         {25, 40},
         "John Smith\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunDates dates;
        const FinishedRun pc = run_with(c.pc_screen, c.keys);
        const FinishedRun small = run_with(c.size, c.keys);
        ASSERT_EQ(pc.status, ExitStatus::exited(0));
        EXPECT_EQ(small.status, ExitStatus::exited(0));
        EXPECT_TRUE(dates.is_drop_file(small.door_sys, "JOHN SMITH"));

        // The window starts so that the cursor's row is its last one, or at the top.
        const PtySession& p = *pc.session;
        const PtySession& s = *small.session;
        const int skipped =
            std::clamp(p.cursor().row - c.size.rows, 0, c.pc_screen.rows - c.size.rows);
        const int outside = c.size.columns - c.pc_screen.columns;
        for (int row = 1; row <= c.size.rows; ++row) {
            EXPECT_TRUE(row_is(s, row, picture_of(p, row + skipped, c.pc_screen.columns)))
                << "against row " << row + skipped;
            if (outside > 0) {
                EXPECT_TRUE(row_is(s, row, text_row("", outside), c.pc_screen.columns + 1))
                    << "drawn outside the screen";
            }
        }
        EXPECT_EQ(s.cursor(), (Position{p.cursor().row - skipped, p.cursor().column}));
    }
}

std::string rule_glyphs(int count) {
    std::string row;
    for (int i = 0; i < count; ++i) row += "\u2500";  // byte C4h on the PC screen
    return row;
}

// Resizes the terminal after another program has cleared it, and waits for the program to
// draw its screen again: the rule of row 1 as wide as the terminal shows (80 at most), the
// typed text behind the question, and the cells right of column 80 left alone.
::testing::AssertionResult resized_and_repainted(PtySession& s, const SlaveSide& slave,
                                                 TerminalSize size, const std::string& typed) {
    slave.write("\x1b[H\x1b[2J");
    auto cleared = s.wait_for([&] { return trimmed_row(s, 1).empty(); }, 5s);
    if (!cleared) return cleared;
    s.resize(size);
    const int shown = std::min(size.columns, 80);
    const std::string question_and_text = (std::string(question) + typed).substr(0, shown);
    auto repainted = s.wait_for(
        [&] {
            return s.row_text(1).starts_with(rule_glyphs(shown)) &&
                   trimmed_row(s, 2).ends_with("version 1.0") &&
                   trimmed_row(s, question_row) == question_and_text;
        },
        10s);
    if (!repainted) return repainted << "after the resize to " << size.columns << "x" << size.rows;
    for (int row = 1; row <= size.rows && size.columns > 80; ++row) {
        auto outside = row_is(s, row, text_row("", size.columns - 80), 81);
        if (!outside) return outside << "\ndrawn outside the screen";
    }
    return ::testing::AssertionSuccess();
}

TEST(FaultWindowTest, ResizeDuringTheRunRepaintsAndTheRunCompletes) {
    const RunDates dates;
    const FinishedRun pc = run_with({25, 80}, "John Smith\r");
    ASSERT_EQ(pc.status, ExitStatus::exited(0));

    TempDir dir;
    RunRecord record;
    PtySession s(recorded_briskelm_in(dir.path(), record));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    ASSERT_TRUE(type_john(s));

    EXPECT_TRUE(resized_and_repainted(s, *slave, {30, 100}, "John"));
    EXPECT_TRUE(resized_and_repainted(s, *slave, {25, 60}, "John"));
    EXPECT_TRUE(resized_and_repainted(s, *slave, {25, 80}, "John"));
    s.send(" Smith\r");
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(0));
    EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), "JOHN SMITH"));
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(row_is(s, row, picture_of(*pc.session, row)));
    EXPECT_EQ(s.cursor(), pc.session->cursor());
    expect_terminal_put_back(s, *slave);
}

// How many times the question was drawn in the bytes from offset on: once per full repaint.
std::size_t repaints_in(const PtySession& s, std::size_t offset) {
    std::size_t count = 0;
    for (auto at = s.received().find(question, offset); at != std::string::npos;
         at = s.received().find(question, at + 1)) {
        ++count;
    }
    return count;
}

// Takes in what the program writes for a while; for checks that something does not come.
void take_in_output_for(PtySession& s, Duration time) {
    (void)s.wait_for([] { return false; }, time);
}

// A SIGWINCH that leaves the size as it was (a terminal that sends one on any change of its
// window) sends nothing; a window dragged through many sizes is drawn once, at the last.
TEST(FaultWindowTest, AnUnchangedSizeSendsNothingAndABurstOfSizesIsDrawnOnceAtTheLast) {
    TempDir dir;
    RunRecord record;
    PtySession s(recorded_briskelm_in(dir.path(), record));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    ASSERT_TRUE(type_john(s));

    std::size_t mark = s.received().size();
    s.send_signal(SIGWINCH);
    take_in_output_for(s, 300ms);
    EXPECT_EQ(s.received().substr(mark), "") << "sent for a size that did not change";

    slave->write("\x1b[H\x1b[2J");
    ASSERT_TRUE(s.wait_for([&] { return trimmed_row(s, 1).empty(); }, 5s));
    mark = s.received().size();
    for (int columns = 70; columns > 60; --columns) {
        s.resize({25, columns});
        take_in_output_for(s, 5ms);  // a window dragged: a SIGWINCH every few milliseconds
    }
    s.resize({25, 60});
    ASSERT_TRUE(s.wait_for(
        [&] {
            return s.row_text(1).starts_with(rule_glyphs(60)) &&
                   trimmed_row(s, question_row) == std::string(question) + "John";
        },
        10s));
    take_in_output_for(s, 300ms);
    EXPECT_EQ(repaints_in(s, mark), 1u);
    s.send(" Smith\r");
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(0));
}

}  // namespace
}  // namespace briskelm::e2e
