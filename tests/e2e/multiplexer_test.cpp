// Runs inside GNU screen and tmux, read back through tmux: each is known by the variable it sets
// (STY, TMUX) whatever TERM says, and the blanks reach the terminal in the PC's colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"
#include "e2e/tmux_session.h"

namespace briskelm::e2e {
namespace {

class MultiplexerTest : public InTempDir {};

bool screen_installed() {
    return std::system("command -v screen >/dev/null 2>&1") == 0;
}

// GNU screen erases in its own colours; with TERM=xterm-256color set in its window, as a
// .bashrc often does, the claim of bce is not trusted there, and every blank of the PC screen
// reaches the terminal around screen in the PC's black.
TEST_F(MultiplexerTest, InGnuScreenEveryBlankIsBlackWhateverTermClaims) {
    if (!TmuxSession::available() || !screen_installed()) {
        GTEST_SKIP() << "tmux or GNU screen is not installed";
    }
    const std::string rc = (dir / "screenrc").string();
    std::ofstream(rc) << "startup_message off\n";
    const std::string session = "briskelm-test-" + std::to_string(::getpid());
    TmuxSession s({{"screen", "-c", rc, "-S", session, "env", "TERM=xterm-256color",
                    briskelm_binary.string()},
                   dir.path(),
                   {}},
                  {25, 80});
    ASSERT_TRUE(wait_for_question(s));
    int white = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TerminalCell cell = s.cell(row, column);
            if (cell.text == " " && cell.bg != Colour::indexed(0)) ++white;
        }
    }
    EXPECT_EQ(white, 0) << s.screen_text();
    s.send_keys({"C-c"});
}

// tmux keeps no foreground in the cells it erases and draws the cursor over one in white: in a
// tmux pane the blank under the cursor is sent in its colours.
TEST_F(MultiplexerTest, InTmuxTheBlankUnderTheCursorHoldsItsForeground) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession s(briskelm_in(dir.path()), {25, 80});
    ASSERT_TRUE(wait_for_question(s));
    EXPECT_EQ(s.cell(question_row, name_column).fg, ansi_of_pc(pc::light_grey));
    s.send_literal("ab");
    ASSERT_TRUE(s.wait_for(
        [&] {
            return s.cursor() == Position{question_row, name_column + 2};
        },
        5s));
    EXPECT_EQ(s.cell(question_row, name_column + 2).fg, ansi_of_pc(pc::light_grey));
}

}  // namespace
}  // namespace briskelm::e2e
