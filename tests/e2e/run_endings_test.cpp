// The endings of a run other than the ordinary one, in a real 80x25 pseudo-terminal read back
// through libvterm: a break from the keyboard or from outside, a DOOR.SYS that cannot be opened,
// the key prompt that follows both, and the terminal as every ending hands it back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/keys.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// Types the name and ends the line.
void enter_name(PtySession& s) {
    s.send("John Smith");
    s.send(keys::enter);
}

// Types AB and, once it shows, breaks in the way given.
void break_after_ab(PtySession& s, const std::function<void(PtySession&)>& do_break) {
    s.send("AB");
    ASSERT_TRUE(wait_for_row(s, question_row, std::string(question) + "AB"));
    do_break(s);
}

// Waits for the key prompt on `row`, lets its pause pass and answers it with a key.
void answer_key_prompt(PtySession& s, int row) {
    ASSERT_TRUE(wait_for_row(s, row, key_prompt));
    ASSERT_TRUE(let_the_pause_pass(s));
    s.send("x");
}

const ExpectedRow key_prompt_row = ExpectedRow().text(1, key_prompt, pc::light_grey);

class RunEndingsTest : public InTempDir {};

TEST_F(RunEndingsTest, BreakShowsBreakBehindTheTextThenTheKeyPrompt) {
    struct Case {
        const char* name;
        std::function<void(PtySession&)> do_break;
        std::optional<std::string> door_sys_before;  // left as it is by the break
    };
    const Case cases[] = {
        {"Ctrl-C, no DOOR.SYS yet", [](PtySession& s) { s.send(keys::ctrl_c); }, std::nullopt},
        {"SIGINT from outside, as Ctrl-Break, an old DOOR.SYS",
         [](PtySession& s) { s.send_signal(SIGINT); }, "OLD\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        if (c.door_sys_before) write_file(run_dir / "DOOR.SYS", *c.door_sys_before);
        PtySession s(briskelm_in(run_dir.path()));
        ASSERT_TRUE(wait_for_question(s));

        break_after_ab(s, c.do_break);
        ASSERT_TRUE(wait_for_row(s, question_row + 1, key_prompt));
        // The operating system's output keeps the colours of the cells it writes over.
        EXPECT_TRUE(row_is(s, question_row,
                           ExpectedRow()
                               .text(1, question, pc::light_magenta)
                               .text(name_column, "AB", pc::light_red)
                               .text(name_column + 2, break_text, pc::light_grey)));
        EXPECT_TRUE(row_is(s, question_row + 1, key_prompt_row));

        ASSERT_TRUE(let_the_pause_pass(s));
        s.send("x");
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(130));
        EXPECT_TRUE(row_is(s, question_row + 1, key_prompt_row)) << "the key is not echoed";
        EXPECT_EQ(s.cursor(), (Position{question_row + 2, 1}));
        EXPECT_EQ(read_file(run_dir / "DOOR.SYS"), c.door_sys_before);
    }
}

TEST_F(RunEndingsTest, DoorSysThatCannotBeOpenedIsReportedBelowTheProgress) {
    std::filesystem::create_directory(dir / "DOOR.SYS");
    PtySession s(briskelm_in(dir.path()));
    ASSERT_TRUE(wait_for_question(s));

    enter_name(s);
    ASSERT_TRUE(wait_for_row(s, 13, key_prompt));
    EXPECT_TRUE(row_is(s, 10, ExpectedRow().text(1, progress, pc::yellow))) << "no Done...";
    EXPECT_TRUE(row_is(s, 11,
                       text_matching("Path/File access error in module BRISKELM at address"
                                     " [0-9A-F]{4}:[0-9A-F]{4}")));
    EXPECT_EQ(s.cell(11, 1), pc_cell("P", pc::light_grey, pc::black));
    EXPECT_TRUE(row_is(s, 12, ExpectedRow()));
    EXPECT_TRUE(row_is(s, 13, key_prompt_row));

    ASSERT_TRUE(let_the_pause_pass(s));
    s.send("x");
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(75));
    EXPECT_EQ(s.screen_text().find("Done"), std::string::npos);
    EXPECT_EQ(s.cursor(), (Position{14, 1}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "DOOR.SYS"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "DOOR.SYS"));
}

TEST_F(RunEndingsTest, KeyPromptIgnoresAKeyTypedDuringItsPause) {
    struct Case {
        const char* name;
        std::function<void(PtySession&)> press;
    };
    const Case cases[] = {
        {"a letter", [](PtySession& s) { s.send("x"); }},
        {"Ctrl-Break, as SIGINT from outside", [](PtySession& s) { s.send_signal(SIGINT); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        PtySession s(briskelm_in(run_dir.path()));
        ASSERT_TRUE(wait_for_question(s));
        break_after_ab(s, [](PtySession& session) { session.send(keys::ctrl_c); });
        ASSERT_TRUE(wait_for_row(s, question_row + 1, key_prompt));

        // Pressed the moment the prompt shows, so well inside its half-second pause.
        c.press(s);
        ASSERT_TRUE(let_the_pause_pass(s)) << "the key pressed during the pause ended the run";
        c.press(s);
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(130));
        EXPECT_EQ(s.cursor(), (Position{question_row + 2, 1}));
    }
}

TEST_F(RunEndingsTest, KeyPromptAnsweredByAnEscapeSequenceTakesAllOfIt) {
    // Whatever of F1 (ESC O P) the program left unread would reach the shell after it.
    PtySession s(briskelm_in_script(dir.path(),
                                    "\"$0\"; rc=$?; stty -icanon min 0 time 3;"
                                    " left=$(dd bs=64 count=1 2>/dev/null | tr '\\033' E);"
                                    " echo \"left:[$left]\"; exit $rc"));
    ASSERT_TRUE(wait_for_question(s));
    break_after_ab(s, [](PtySession& session) { session.send(keys::ctrl_c); });
    ASSERT_TRUE(wait_for_row(s, question_row + 1, key_prompt));
    ASSERT_TRUE(let_the_pause_pass(s));

    s.send(keys::f1);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(130));
    EXPECT_TRUE(row_is(s, question_row + 2, text_row("left:[]")));
}

TEST_F(RunEndingsTest, EveryEndingHandsTheTerminalBackAsItWas) {
    struct Case {
        const char* name;
        bool door_sys_is_a_directory;
        std::function<void(PtySession&)> drive;
        int next_row;  // where the program leaves the cursor
        int exit_status;
    };
    const Case cases[] = {
        {"ordinary run", false, enter_name, 11, 0},
        {"break", false,
         [](PtySession& s) {
             break_after_ab(s, [](PtySession& session) { session.send(keys::ctrl_c); });
             answer_key_prompt(s, question_row + 1);
         },
         10, 130},
        {"run-time error", true,
         [](PtySession& s) {
             enter_name(s);
             answer_key_prompt(s, 13);
         },
         14, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        if (c.door_sys_is_a_directory) std::filesystem::create_directory(run_dir / "DOOR.SYS");
        // The shell writes behind the program, where it left the cursor, in the attributes that
        // it left standing.
        PtySession s(briskelm_in_script(
            run_dir.path(),
            "before=$(stty -g); \"$0\"; rc=$?; if [ \"$(stty -g)\" = \"$before\" ];"
            " then echo modes kept; else echo modes changed; fi; exit $rc"));
        ASSERT_TRUE(wait_for_question(s));
        c.drive(s);
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(c.exit_status));

        EXPECT_TRUE(row_is(s, c.next_row, text_row("modes kept")));
        EXPECT_EQ(s.cell(c.next_row, 1),
                  (TerminalCell{"m", Colour::terminal_default(), Colour::terminal_default()}));
        EXPECT_TRUE(s.cursor_visible());
        // As xterm-256color's terminfo entry (Se) puts it back: the steady block.
        EXPECT_EQ(s.cursor_shape(), CursorShape::block);
        EXPECT_FALSE(s.cursor_blinking());
        EXPECT_FALSE(s.alternate_screen());
    }
}

// Standard input from a slow pipe, the screen a terminal: keys typed at that terminal are not
// read, so they are not echoed into the drawing either; Ctrl-C there still breaks the run.
TEST_F(RunEndingsTest, KeysAtTheTerminalOfAPipedRunAreNotEchoedAndCtrlCBreaks) {
    PtySession s(briskelm_in_script(dir.path(), "trap : INT; (sleep 20; printf 'ab\\r') | \"$0\""));
    ASSERT_TRUE(wait_for_row(s, question_row, question));
    s.send("zz");
    s.send(keys::ctrl_c);  // the terminal sends SIGINT to the whole pipeline (the shell traps it)
    ASSERT_TRUE(wait_for_row(s, question_row, std::string(question) + std::string(break_text)));
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(130));
    EXPECT_FALSE(read_file(dir / "DOOR.SYS").has_value());
}

}  // namespace
}  // namespace briskelm::e2e
