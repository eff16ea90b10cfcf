// The program's arguments, given to the real binary: --help and --version answer on standard
// output, a wrong argument anywhere (an unknown option, a bad value, a door's placeholder that
// the run cannot fill) is refused on standard error with status 2. None of them draws anything,
// changes the terminal or touches a file.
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

std::string refusal(const std::string& message) {
    return "briskelm: " + message + "\nTry 'briskelm --help'.\n";
}

const std::string refusal_of_x = refusal("unrecognized argument '-x'");
// A group of short options of 40,000 unknown letters: refused in one message, as one argument.
const std::string long_group = "-" + std::string(40000, 'x');

struct Case {
    std::vector<std::string> arguments;
    std::string out_starts;  // standard output starts with this
    std::string err;         // all of standard error
    int status;
};

const std::string placeholders = "{doorsys} {door32} {dorinfo} {chain} {dir} {node} {handle}";

const std::string usage = "Usage: briskelm [OPTION]... [--] [DOOR [ARGUMENT]...]\n";

const Case cases[] = {
    {{"-h"}, usage, "", 0},
    {{"--help"}, usage, "", 0},
    {{"-V"}, "briskelm " BRISKELM_VERSION "\n", "", 0},
    {{"--version"}, "briskelm " BRISKELM_VERSION "\n", "", 0},
    {{"--node=4", "--ascii", "-h"}, usage, "", 0},
    {{"-x"}, "", refusal_of_x, 2},
    {{long_group}, "", refusal("unrecognized argument '" + long_group + "'"), 2},
    // A door's placeholder that the run cannot fill is refused like a wrong option, before any
    // file is touched.
    {{"./door", "-D{doorsys}", "{drop}"},
     "",
     refusal("unknown placeholder '{drop}' for the door (" + placeholders + ")"),
     2},
    {{"--", "./door", "{door32}"}, "", refusal("{door32} needs --door32"), 2},
    {{"--utf8"}, "", refusal("--utf8 needs a door"), 2},
    {{"-q"}, "", refusal("--quiet needs a door"), 2},
    {{"--help", "--bogus"}, "", refusal("unrecognized argument '--bogus'"), 2},
    {{"--node=3", "--node=256"}, "", refusal("invalid value '256' for --node (1 to 255)"), 2},
    {{"--node="}, "", refusal("invalid value '' for --node (1 to 255)"), 2},
    {{"--node", "0"}, "", refusal("invalid value '0' for --node (1 to 255)"), 2},
    {{"--node", "256"}, "", refusal("invalid value '256' for --node (1 to 255)"), 2},
    {{"--node"}, "", refusal("missing value for --node (1 to 255)"), 2},
    {{"--time-left=-1"}, "", refusal("invalid value '-1' for --time-left (0 to 1440)"), 2},
    {{"--time-left", "1441"}, "", refusal("invalid value '1441' for --time-left (0 to 1440)"), 2},
    {{"--security=65536"}, "", refusal("invalid value '65536' for --security (0 to 65535)"), 2},
    {{"--securityX"}, "", refusal("unrecognized argument '--securityX'"), 2},
    {{"--sec=5"}, "", refusal("unrecognized argument '--sec=5'"), 2},  // no abbreviations
    {{"--ascii=no"}, "", refusal("--ascii takes no value"), 2},
};

Command briskelm_with(const std::filesystem::path& directory, const Case& c) {
    Command command = briskelm_in(directory);
    command.argv.insert(command.argv.end(), c.arguments.begin(), c.arguments.end());
    return command;
}

TEST(RunArgumentsTest, AnswerOrRefusalAndNothingElse) {
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += " '" + argument + "'";
        SCOPED_TRACE(shown);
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
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no drop file";
    }
}

// A help or version that cannot be written is a failure, told on standard error.
TEST(RunArgumentsTest, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
    for (const char* argument : {"--help", "-V"}) {
        SCOPED_TRACE(argument);
        TempDir dir;
        const RunResult run = run_redirected(
            {{"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", briskelm_binary.string(), argument},
             dir.path(),
             {}},
            RedirectedInput::dev_null(), 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(1));
        EXPECT_EQ(run.err, "briskelm: write error: No space left on device\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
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
                      {}},
                     TerminalSize{40, 80});  // the help and the shell's lines, unscrolled
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(argument == "-x" ? 2 : 0));
        EXPECT_TRUE(row_is(s, 1, text_row("shell line")));
        EXPECT_TRUE(row_is(s, 2,
                           text_row(argument == "-x" ? "briskelm: unrecognized argument '-x'"
                                                     : usage.substr(0, usage.size() - 1))));
        EXPECT_NE(s.screen_text().find("modes kept"), std::string::npos);
        EXPECT_EQ(s.screen_text().find("What is your name?"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

}  // namespace
}  // namespace briskelm::e2e
