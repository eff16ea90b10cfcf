// A terminal that an earlier program left in a mode that changes where or how characters land:
// insert mode, a scroll region, origin mode, another character set, attributes. The run must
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
};

// Every case is one mode; together they are all that the program resets at start.
constexpr LeftBehind modes_left[] = {
    {"nothing left set", ""},
    {"insert mode", "\\033[4h"},
    {"a scroll region, rows 5 to 10", "\\033[5;10r"},
    {"origin mode in a scroll region", "\\033[5;10r\\033[?6h"},
    {"G0 the line-drawing set", "\\033(0"},
    {"shifted out to G1, the line-drawing set", "\\033)0\\016"},
    {"bold, underlined and reversed", "\\033[1;4;7m"},
};

// Where the shell writes after the program, at a fixed place: "abc", a carriage return and
// "X" read "Xbc" only with every mode above off again.
constexpr int shell_row = 20;

Command run_between(const TempDir& dir, const LeftBehind& mode) {
    return briskelm_in_script(dir.path(), std::string("printf '") + mode.bytes +
                                              "'; \"$0\"; printf '\\033[" +
                                              std::to_string(shell_row) + ";1Habc\\rX'");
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
void expect_run_as_on_a_fresh_terminal(Session& s, const TempDir& dir, bool backgrounds_seen) {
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
    EXPECT_TRUE(row_is(s, shell_row, text_row("Xbc")));
}

class TerminalModesTest : public ::testing::Test {};

TEST_F(TerminalModesTest, ModesLeftByAnEarlierProgramChangeNothingSeen) {
    for (const LeftBehind& mode : modes_left) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        PtySession s(run_between(dir, mode));
        expect_run_as_on_a_fresh_terminal(s, dir, true);
    }
}

TEST_F(TerminalModesTest, ModesLeftByAnEarlierProgramChangeNothingSeenInTmux) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    for (const LeftBehind& mode : modes_left) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        TmuxSession s(run_between(dir, mode));
        expect_run_as_on_a_fresh_terminal(s, dir, false);
    }
}

}  // namespace
}  // namespace briskelm::e2e
