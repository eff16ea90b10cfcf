// Whole runs with standard input or standard output redirected: the name from a file or a pipe,
// standard output to a file or a pipe, compared byte for byte, and DOOR.SYS beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "app/title_block.h"
#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/process_run.h"
#include "e2e/pty_session.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

constexpr std::string_view line_end = "\r\n";

// The title block as bytes: rule lines of byte C4h, each row ended by CR LF. Moving the cursor
// writes nothing, so the version follows the name's line and the credit starts its line.
std::string title_block_bytes() {
    const std::string rule(80, '\xC4');
    std::string credit;
    for (std::string_view piece : title::credit_pieces) credit += piece;
    std::string out;
    for (std::string_view row : {std::string_view(rule), title::name_line, title::version,
                                 std::string_view(), title::first_notice, std::string_view(credit),
                                 title::second_notice, std::string_view(rule)}) {
        (out += row) += line_end;
    }
    return out;
}

const std::string question = "What is your name? :";

// Standard output to a file of the run's directory rather than to the harness's pipe.
Command briskelm_writing_to(const std::filesystem::path& directory, const std::string& file) {
    return {{"/bin/sh", "-c", "exec \"$0\" >" + file, briskelm_binary.string()}, directory, {}};
}

class RunRedirectedTest : public InTempDir {};

TEST_F(RunRedirectedTest, NameFromAFileAndOutputToAFile) {
    const RunDates dates;
    const RunResult run = run_redirected(briskelm_writing_to(dir.path(), "out.txt"),
                                         RedirectedInput::file("John Smith\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(0));
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // The name is not echoed as typed: the accepted line goes out once, on Enter.
    EXPECT_EQ(read_file(dir / "out.txt"), title_block_bytes() + question + "John Smith\r\n\r\n" +
                                              "Making DOOR.SYS file... Done...\r\n");
    EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), "JOHN SMITH"));
}

TEST_F(RunRedirectedTest, PipedNamesMakeDoorSys) {
    struct Case {
        const char* name;
        std::string input;
        std::string after_question;  // on standard output
        std::string name_line;
    };
    const Case cases[] = {
        {"one name", "John Smith\r", "John Smith\r\n", "JOHN SMITH"},
        {"an empty name: a file of 227 bytes", "\r", "\r\n", ""},
        {"a refused line, then a name", "Smith, John\rJohn Smith\r",
         "Smith, John\r\n\r\nRedo from start\r\nJohn Smith\r\n", "JOHN SMITH"},
        {"a line erased by ESC, and what follows Enter left unread", "bad\x1bgood\rrest",
         "good\r\n", "GOOD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RunDates dates;
        const RunResult run =
            run_redirected(briskelm_in(dir.path()), RedirectedInput::piped(c.input), 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(0));
        EXPECT_EQ(run.out, title_block_bytes() + question + c.after_question + "\r\n" +
                               "Making DOOR.SYS file... Done...\r\n");
        EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), c.name_line));
    }
}

TEST_F(RunRedirectedTest, InputEndingBeforeEnterIsInputPastEndOfFile) {
    struct Case {
        const char* name;
        RedirectedInput input;
    };
    const Case cases[] = {
        {"an empty file", RedirectedInput::file("")},
        {"a file ending inside the name", RedirectedInput::file("John")},
        {"a pipe closed inside the name", RedirectedInput::piped("John")},
        {"/dev/null", RedirectedInput::dev_null()},
    };
    // The report, and no key prompt: nobody is there to answer it.
    const std::regex report(
        "\r\nInput past end of file in module BRISKELM at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RunResult run = run_redirected(briskelm_in(dir.path()), c.input, 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(62));
        EXPECT_FALSE(run.timed_out);
        const std::string before = title_block_bytes() + question;
        ASSERT_TRUE(run.out.starts_with(before)) << ::testing::PrintToString(run.out);
        const std::string rest = run.out.substr(before.size());
        EXPECT_TRUE(std::regex_match(rest, report)) << ::testing::PrintToString(rest);
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(std::filesystem::exists(dir / "DOOR.SYS"));
    }
}

// A script tells a finished run from a failed one by the exit status alone.
TEST_F(RunRedirectedTest, ExitStatusTellsHowTheRunEnded) {
    struct Case {
        const char* name;
        std::string input;
        bool door_sys_is_a_directory;
        int status;
    };
    const Case cases[] = {
        {"DOOR.SYS written", "John\r", false, 0},
        {"a break: the byte 03h", "Jo\x03hn\r", false, 130},
        {"the input ends in the name: Input past end of file", "John", false, 62},
        {"DOOR.SYS is a directory: Path/File access error", "John\r", true, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        if (c.door_sys_is_a_directory) std::filesystem::create_directory(run_dir / "DOOR.SYS");
        const RunResult run =
            run_redirected(briskelm_in(run_dir.path()), RedirectedInput::piped(c.input), 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(c.status));
    }
}

// The options change the files' lines and nothing of what the run shows; of a repeated option,
// the last value is the one written.
TEST_F(RunRedirectedTest, OptionsWriteBothDropFilesForTheSameCaller) {
    const RunDates dates;
    Command command = briskelm_in(dir.path());
    command.argv.insert(command.argv.end(),
                        {"--time-left=1440", "--door32", "--time-left", "5", "--ascii"});
    const RunResult run = run_redirected(command, RedirectedInput::piped("John Smith\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(0));
    EXPECT_EQ(run.out, title_block_bytes() + question + "John Smith\r\n\r\n" +
                           "Making DOOR.SYS file... Done...\r\n");
    EXPECT_TRUE(dates.holds(read_file(dir / "DOOR.SYS"), [](std::string_view date) {
        std::string file = expected_drop_file("JOHN SMITH", date);
        // Lines 18 to 20: 300 seconds, 5 minutes, no graphics.
        const std::string lines_18_to_20 = "13581\r\n226\r\nGR\r\n";
        file.replace(file.find(lines_18_to_20), lines_18_to_20.size(), "300\r\n5\r\nNG\r\n");
        return file;
    }));
    EXPECT_EQ(read_file(dir / "door32.sys"),
              test::expected_door32_file("JOHN SMITH", {.minutes = "5", .emulation = "0"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "DOOR32.SYS"));
}

// Polls a file of the run until it holds text, while the program runs in the terminal.
::testing::AssertionResult wait_until_file_holds(PtySession& s, const std::filesystem::path& file,
                                                 std::string_view text) {
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        const std::optional<std::string> held = read_file(file);
        if (held && held->find(text) != std::string::npos) return ::testing::AssertionSuccess();
        if (const auto status = s.exit_status(20ms)) {
            return ::testing::AssertionFailure() << "the run ended first: " << *status;
        }
    }
    return ::testing::AssertionFailure() << file << " does not hold " << text;
}

TEST_F(RunRedirectedTest, ErrorWithOutputToAFileIsReportedThereWithoutAKeyPrompt) {
    // The name is typed at a terminal, but standard output goes to a file.
    std::filesystem::create_directory(dir / "DOOR.SYS");
    PtySession s(briskelm_writing_to(dir.path(), "out.txt"));
    // Keys typed before the program has the terminal would be taken by the line discipline.
    ASSERT_TRUE(wait_until_file_holds(s, dir / "out.txt", question));
    s.send("John Smith");
    s.send("\r");
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(75)) << "no key is awaited";
    EXPECT_EQ(s.screen_text().find("Hit any key"), std::string::npos);

    const std::optional<std::string> out = read_file(dir / "out.txt");
    ASSERT_TRUE(out);
    const std::string before =
        title_block_bytes() + question + "John Smith\r\n\r\nMaking DOOR.SYS file...";
    ASSERT_TRUE(out->starts_with(before)) << ::testing::PrintToString(*out);
    EXPECT_TRUE(
        std::regex_match(out->substr(before.size()),
                         std::regex("\r\nPath/File access error in module BRISKELM at address "
                                    "[0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << ::testing::PrintToString(*out);
}

// A caller that closes standard output: the run must not hand descriptor 1 to DOOR.SYS, where
// the texts meant for standard output would land.
TEST_F(RunRedirectedTest, ClosedStandardOutputLeavesDoorSysAsItShouldBe) {
    const RunDates dates;
    const Command closed_output{
        {"/bin/sh", "-c", "exec \"$0\" >&-", briskelm_binary.string()}, dir.path(), {}};
    const RunResult run = run_redirected(closed_output, RedirectedInput::piped("Bob\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(0));
    EXPECT_TRUE(dates.is_drop_file(read_file(dir.path() / "DOOR.SYS"), "BOB"));
}

}  // namespace
}  // namespace briskelm::e2e
