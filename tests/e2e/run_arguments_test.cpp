// The program's arguments, given to the real binary: --help and --version answer on standard
// output, every other argument is refused on standard error with status 2. None of them draws
// anything, changes the terminal or touches DOOR.SYS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/process_run.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

const std::string refusal_of_x = "briskelm: unrecognized argument '-x'\nTry 'briskelm --help'.\n";

struct Case {
    std::vector<std::string> arguments;
    std::string out_starts;  // standard output starts with this
    std::string err;         // all of standard error
    int status;
};

const Case cases[] = {
    {{"-h"}, "Usage: briskelm [OPTION]\n", "", 0},
    {{"--help"}, "Usage: briskelm [OPTION]\n", "", 0},
    {{"-V"}, "briskelm " BRISKELM_VERSION "\n", "", 0},
    {{"--version"}, "briskelm " BRISKELM_VERSION "\n", "", 0},
    {{"-x"}, "", refusal_of_x, 2},
    {{"DOOR.SYS"}, "", "briskelm: unrecognized argument 'DOOR.SYS'\nTry 'briskelm --help'.\n", 2},
    {{"--", "John"}, "", "briskelm: unrecognized argument 'John'\nTry 'briskelm --help'.\n", 2},
};

Command briskelm_with(const std::filesystem::path& directory, const Case& c) {
    Command command = briskelm_in(directory);
    command.argv.insert(command.argv.end(), c.arguments.begin(), c.arguments.end());
    return command;
}

TEST(RunArgumentsTest, AnswerOrRefusalAndNothingElse) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        TempDir dir;
        const RunResult run =
            run_redirected(briskelm_with(dir.path(), c), RedirectedInput::piped("John\r"), 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(c.status));
        if (c.out_starts.empty()) {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_TRUE(run.out.starts_with(c.out_starts)) << run.out;
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no DOOR.SYS";
    }
}

// At a terminal: the texts appear where the shell's cursor was, on a screen that is not cleared,
// and the terminal's modes are those the shell had.
TEST(RunArgumentsTest, AtATerminalNothingIsDrawnAndNoModeChanged) {
    for (const std::string argument : {"--help", "-x"}) {
        SCOPED_TRACE(argument);
        TempDir dir;
        PtySession s({{"/bin/sh", "-c",
                       "echo shell line; before=$(stty -g); \"$0\" \"$1\" 2>&1; rc=$?;"
                       " [ \"$(stty -g)\" = \"$before\" ] && echo modes kept; exit $rc",
                       briskelm_binary.string(), argument},
                      dir.path(),
                      {}});
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(argument == "-x" ? 2 : 0));
        EXPECT_TRUE(row_is(s, 1, text_row("shell line")));
        EXPECT_TRUE(row_is(s, 2,
                           text_row(argument == "-x" ? "briskelm: unrecognized argument '-x'"
                                                     : "Usage: briskelm [OPTION]")));
        EXPECT_NE(s.screen_text().find("modes kept"), std::string::npos);
        EXPECT_EQ(s.screen_text().find("What is your name?"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

}  // namespace
}  // namespace briskelm::e2e
