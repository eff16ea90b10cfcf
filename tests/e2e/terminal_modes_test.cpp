// A terminal that an earlier program left in a mode that changes where or how characters land:
// insert mode, a scroll region, origin mode, another character set, attributes, the screen
// reversed. The run must
// look as it does on a fresh terminal, type what it shows, and leave none of those modes set
// for the shell after it. Read back through libvterm and through tmux.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/title_block.h"
#include "e2e/keys.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"
#include "e2e/tmux_session.h"

namespace briskelm::e2e {
namespace {

struct LeftBehind {
    const char* name;
    const char* bytes;  // printf format the shell writes before starting the program
    // TERM for the program (the session's own when null), and what the shell's "x" in G1
    // shows after it: the Linux console's G1 is its line-drawing set, where x is a vertical line.
    const char* term = nullptr;
    const char* x_in_g1 = "x";
};

// What an earlier program may leave set, a case for each, and a terminal as it starts. For the
// Linux console the run is only told so by TERM: libvterm and tmux stand in for it.
constexpr LeftBehind modes_left[] = {
    {"nothing left set", ""},
    {"insert mode", "\\033[4h"},
    {"a scroll region, rows 5 to 10", "\\033[5;10r"},
    {"origin mode in a scroll region", "\\033[5;10r\\033[?6h"},
    {"auto-wrap off", "\\033[?7l"},
    {"G0 the line-drawing set", "\\033(0"},
    {"shifted out to G1, the line-drawing set", "\\033)0\\016"},
    {"shifted out on the Linux console", "\\016", "linux", "\u2502"},
    {"bold, underlined and reversed", "\\033[1;4;7m"},
    {"reverse screen", "\\033[?5h"},
};

// What the shell writes after the program: in a scrolling region of its own (rows 5 to 10),
// "abc" at row 20, then back at its start "x" in G1 (between SO and SI); and "yz" from the last
// column of row 21. Row 20 reads "xbc" only with insert mode and origin mode off and G1 the
// terminal's own default; the z goes on to row 22 only with auto-wrap on again.
constexpr const char* shell_after = "\\033[5;10r\\033[20;1Habc\\r\\016x\\017\\033[21;80Hyz\\033[r";

// TERM is given to the program alone: tmux sets its own in the pane.
Command run_between(const TempDir& dir, const LeftBehind& mode) {
    const std::string term = mode.term != nullptr ? std::string("TERM=") + mode.term + " " : "";
    return briskelm_in_script(dir.path(), std::string("printf '") + mode.bytes + "'; " + term +
                                              "\"$0\"; printf '" + shell_after + "'");
}

std::string rule_row() {
    std::string row;
    for (int i = 0; i < 80; ++i) row += "\u2500";  // byte C4h on the PC screen
    return row;
}

std::optional<std::string> line_of(const std::optional<std::string>& file, int line) {
    if (!file) return std::nullopt;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = file->find("\r\n", start);
        if (start == std::string::npos) return std::nullopt;
        start += 2;
    }
    const std::size_t end = file->find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    return file->substr(start, end - start);
}

// "abc", Home, "X": in the line editor's overwrite mode the line reads "Xbc".
void type_abc_home_x(PtySession& s) {
    s.send("abc");
    s.send(keys::home);
    s.send("X");
}
void type_abc_home_x(TmuxSession& s) {
    s.send_literal("abc");
    s.send_keys({"Home"});
    s.send_literal("X");
}
void press_enter(PtySession& s) {
    s.send(keys::enter);
}
void press_enter(TmuxSession& s) {
    s.send_keys({"Enter"});
}

// The title from row 1, the question on row 8 with the cursor behind it, "Xbc" typed over
// "abc" on the screen and in DOOR.SYS, and the shell's text after the run where it belongs.
// backgrounds_seen: tmux does not report the cells behind a row's last glyph.
template <class Session>
void expect_run_as_on_a_fresh_terminal(Session& s, const TempDir& dir, const LeftBehind& mode,
                                       bool backgrounds_seen) {
    const auto question_shown = [&] {
        return trimmed_row(s, question_row) == question &&
               s.cursor() == Position{question_row, name_column} && s.cursor_visible();
    };
    ASSERT_TRUE(s.wait_for(question_shown, 5s));
    EXPECT_TRUE(row_is(s, 1, text_row(rule_row())));
    EXPECT_TRUE(
        row_is(s, 2, text_row(std::string(title::name_line) + " " + std::string(title::version))));

    type_abc_home_x(s);
    ASSERT_TRUE(s.wait_for(
        [&] {
            return s.cell(question_row, name_column).text == "X" &&
                   s.cursor() == Position{question_row, name_column + 1};
        },
        5s));
    RowPicture answer =
        ExpectedRow().text(1, question, pc::light_magenta).text(name_column, "Xbc", pc::light_red);
    if (!backgrounds_seen) answer.bg.assign(answer.bg.size(), unchecked_mark);
    EXPECT_TRUE(row_is(s, question_row, answer));

    press_enter(s);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_EQ(line_of(read_file(dir / "DOOR.SYS"), 10), "XBC");
    EXPECT_TRUE(row_is(s, 20, text_row(std::string(mode.x_in_g1) + "bc")));
    EXPECT_TRUE(row_is(s, 21, text_row(std::string(79, ' ') + "y")));
    EXPECT_TRUE(row_is(s, 22, text_row("z")));
}

class TerminalModesTest : public ::testing::Test {};

TEST_F(TerminalModesTest, ModesLeftByAnEarlierProgramChangeNothingSeen) {
    for (const LeftBehind& mode : modes_left) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        PtySession s(run_between(dir, mode));
        expect_run_as_on_a_fresh_terminal(s, dir, mode, true);
    }
}

TEST_F(TerminalModesTest, ModesLeftByAnEarlierProgramChangeNothingSeenInTmux) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    for (const LeftBehind& mode : modes_left) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        TmuxSession s(run_between(dir, mode));
        expect_run_as_on_a_fresh_terminal(s, dir, mode, false);
    }
}

}  // namespace
}  // namespace briskelm::e2e
