// The end-to-end harness checked against /bin/sh and printf, without BRISKELM: what a program
// writes must come back cell by cell through both emulators, its keys and signals must reach
// it, and redirected runs must have no terminal at all.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/process_run.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/temp_dir.h"
#include "e2e/tmux_capture.h"
#include "e2e/tmux_session.h"

namespace briskelm::e2e {
namespace {

Command shell(const std::string& script) {
    return {{"/bin/sh", "-c", script}, {}, {}};
}

// Draws in bright cyan on black, then in blinking red on light grey (a letter and U+2500), then
// in plain light grey on black; leaves a steady underline cursor, hidden, at row 3, column 7.
constexpr const char* draw_cells =
    "printf '\\033[H\\033[2J\\033[96;40mAB\\033[0m\\033[5;31;47mC\\342\\224\\200\\033[0m"
    "\\033[37;40mD\\033[0m\\033[3;7H\\033[4 q\\033[?25l'";

template <class Session>
void expect_drawn_cells(const Session& s) {
    // In PC colours: light cyan on black, blinking red on light grey, light grey on black.
    EXPECT_EQ(s.cell(1, 1), pc_cell("A", 11, 0));
    EXPECT_EQ(s.cell(1, 2), pc_cell("B", 11, 0));
    EXPECT_EQ(s.cell(1, 3), pc_cell("C", 16 + 4, 7));
    EXPECT_EQ(s.cell(1, 4), pc_cell("\u2500", 16 + 4, 7));
    EXPECT_EQ(s.cell(1, 5), pc_cell("D", 7, 0));  // explicit indices, not the defaults
    EXPECT_EQ(s.cell(1, 6), TerminalCell{});      // never written: the default colours
    EXPECT_TRUE(row_is(s, 1, text_row("ABC\u2500D ", 6)));
    // The row's text, which the waits read, is its cells' glyphs joined.
    EXPECT_EQ(s.row_text(1), picture_of(s, 1).text);
}

TEST(PtySessionTest, ReadsBackCellsCursorAndAnswersQueries) {
    // After drawing, the script asks for the cursor position, prints the answer it got on row 5,
    // reads a line in canonical mode, prints it in brackets, rings the bell and exits with 3.
    PtySession s(shell(std::string(draw_cells) +
                       "; stty -icanon -echo min 6 time 0; printf '\\033[6n';"
                       " answer=$(dd bs=6 count=1 2>/dev/null | tr '\\033' E);"
                       " stty icanon echo; printf '\\033[5;1H%s' \"$answer\";"
                       " read line; printf '[%s]\\a' \"$line\"; exit 3"));

    ASSERT_TRUE(s.wait_for([&] { return s.row_text(5).starts_with("E[3;7R"); }, 5s));
    expect_drawn_cells(s);
    EXPECT_FALSE(s.cursor_visible());
    EXPECT_EQ(s.cursor_shape(), CursorShape::underline);
    EXPECT_FALSE(s.cursor_blinking());
    EXPECT_EQ(s.cursor(), (Position{5, 7}));

    s.send("typed\r");
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(3));
    EXPECT_TRUE(row_is(s, 5, text_row("E[3;7Rtyped", 11)));
    EXPECT_TRUE(row_is(s, 6, text_row("[typed] ", 8)));
    EXPECT_EQ(s.bells(), 1);
    EXPECT_TRUE(s.received().ends_with("[typed]\a"));
    EXPECT_FALSE(s.alternate_screen());
}

TEST(PtySessionTest, ResizeReachesTheProgramAndSignalsEndIt) {
    PtySession s(shell("trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done"));
    ASSERT_TRUE(s.wait_for([&] { return s.row_text(1).starts_with("ready"); }, 5s));

    s.resize({30, 100});
    ASSERT_TRUE(s.wait_for([&] { return s.row_text(2).starts_with("30 100"); }, 5s));
    EXPECT_EQ(s.size().columns, 100);

    s.send_signal(SIGTERM);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::killed_by(SIGTERM));
}

TEST(PtySessionTest, FailsFastWhenTheProgramCannotStart) {
    EXPECT_THROW(PtySession(Command{{"/nonexistent/program"}, {}, {}}), std::runtime_error);
}

TEST(TmuxSessionTest, ReadsBackCellsCursorAndTheFinalScreen) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    // After drawing, the script reads a line and writes on the bottom row before it exits,
    // so the screen after the end must still hold both the top and the bottom row.
    TmuxSession s(
        shell(std::string(draw_cells) + "; read line; printf '\\033[25;1H<%s>' \"$line\"; exit 3"));

    ASSERT_TRUE(s.wait_for([&] { return s.cursor() == Position{3, 7}; }, 5s));
    {
        SCOPED_TRACE("while it runs");
        expect_drawn_cells(s);
    }
    EXPECT_FALSE(s.cursor_visible());

    s.send_literal("h");
    s.send_bytes("i");
    s.send_keys({"Enter"});
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(3));
    {
        SCOPED_TRACE("after the end");
        expect_drawn_cells(s);
    }
    EXPECT_TRUE(row_is(s, 3, text_row("hi", 2), 7));
    EXPECT_TRUE(row_is(s, 25, text_row("<hi> ", 5)));
}

TEST(TmuxCaptureTest, ColoursCarryOverUntilChanged) {
    const CellRows rows = parse_capture(
        "\x1b[96m\x1b[40mA\x1b[5m\x1b[31mB\n"
        "C\x1b[0mD\x1b[38;5;200m\x1b[48;2;1;2;3mE\x1b[1;7m\x1b[39m\x1b[105mF\n");
    ASSERT_EQ(rows.size(), 2u);
    const Colour black = Colour::indexed(0);
    EXPECT_EQ(rows[0].at(0), (TerminalCell{"A", Colour::indexed(14), black}));
    EXPECT_EQ(rows[0].at(1), (TerminalCell{"B", Colour::indexed(1), black, true}));
    EXPECT_EQ(rows[1].at(0), (TerminalCell{"C", Colour::indexed(1), black, true}));
    EXPECT_EQ(rows[1].at(1),
              (TerminalCell{"D", Colour::terminal_default(), Colour::terminal_default()}));
    EXPECT_EQ(rows[1].at(2), (TerminalCell{"E", Colour::indexed(200), Colour::rgb(1, 2, 3)}));
    EXPECT_EQ(rows[1].at(3), (TerminalCell{"F", Colour::terminal_default(), Colour::indexed(13),
                                           false, true, true}));
}

TEST(TmuxCaptureTest, CellsBetweenSoAndSiAreLineDrawing) {
    // SO and SI take no cell; the set carries over a line end; outside 0x60-0x7E a byte is
    // itself even in the line-drawing set.
    const CellRows rows = parse_capture("a\x0eqx\nl[\x0fq\n");
    ASSERT_EQ(rows.size(), 2u);
    const auto texts = [](const std::vector<TerminalCell>& row) {
        std::vector<std::string> out;
        for (const TerminalCell& cell : row) out.push_back(cell.text);
        return out;
    };
    EXPECT_EQ(texts(rows[0]), (std::vector<std::string>{"a", "\u2500", "\u2502"}));
    EXPECT_EQ(texts(rows[1]), (std::vector<std::string>{"\u250c", "[", "q"}));
}

struct RedirectedCase {
    const char* name;
    RedirectedInput input;
    std::string expected_out;
};

TEST(ProcessRunTest, RunsWithoutATerminalInTheGivenDirectory) {
    // Copies its input, says what standard input is, whether it has a controlling terminal and
    // where it runs.
    const std::string script =
        "cat; if [ -p /dev/stdin ]; then echo pipe; elif [ -f /dev/stdin ]; then echo file;"
        " elif [ -c /dev/stdin ]; then echo device; fi;"
        " if [ -t 0 ] || [ -t 1 ] || [ -t 2 ] || (: </dev/tty) 2>/dev/null;"
        " then echo tty; else echo no-tty; fi; pwd; echo err >&2; exit 7";
    const RedirectedCase cases[] = {
        {"piped bytes", RedirectedInput::piped("a\r\nb\x1a"), "a\r\nb\x1apipe\n"},
        {"a file", RedirectedInput::file("x\n"), "x\nfile\n"},
        {"an empty file", RedirectedInput::file(""), "file\n"},
        {"/dev/null", RedirectedInput::dev_null(), "device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RunResult run =
            run_redirected({{"/bin/sh", "-c", script}, dir.path(), {}}, c.input, 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(7));
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.out, c.expected_out + "no-tty\n" +
                               std::filesystem::canonical(dir.path()).string() + "\n");
        EXPECT_EQ(run.err, "err\n");
    }
}

TEST(ProcessRunTest, KillsTheProgramAtTheDeadline) {
    const RunResult run =
        run_redirected(shell("exec sleep 30"), RedirectedInput::dev_null(), 200ms);
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(run.status, ExitStatus::killed_by(SIGKILL));
}

TEST(TempDirTest, HoldsFilesAndIsRemovedWithThem) {
    std::filesystem::path kept;
    {
        TempDir dir;
        kept = dir.path();
        write_file(dir / "DOOR.SYS", "a\r\n\x1a");
        EXPECT_EQ(read_file(dir / "DOOR.SYS"), "a\r\n\x1a");
        EXPECT_EQ(read_file(dir / "missing"), std::nullopt);
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace briskelm::e2e
