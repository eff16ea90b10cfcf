// Standard streams that fail the program: standard output to a pipe whose reader goes away, and
// standard input that ends in the middle of the name, with no terminal and with the screen in a
// real pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/child_process.h"
#include "e2e/expected_drop_file.h"
#include "e2e/keys.h"
#include "e2e/process_run.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

constexpr std::string_view old_door_sys = "OLD CONTENT\r\n";

// BRISKELM with its name from a file and its standard output a pipe that nobody reads any more:
// every write to it fails with EPIPE. Returns how it ended.
std::optional<ExitStatus> run_with_output_closed(const std::filesystem::path& directory) {
    write_file(directory / "name", "John Smith\r");
    const int input = ::open((directory / "name").c_str(), O_RDONLY | O_CLOEXEC);
    int output[2];
    if (input < 0 || pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
    ::close(output[0]);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::optional<ExitStatus> status;
    {
        Child child(
            briskelm_in(directory), [] { return fork(); },
            [&] {
                setsid();  // no controlling terminal
                dup2(input, 0);
                dup2(output[1], 1);
                dup2(null, 2);
            });
        const auto deadline = Clock::now() + 10s;
        while (!(status = child.try_reap()) && Clock::now() < deadline) {
            pollfd ended{child.exit_fd(), POLLIN, 0};
            poll(&ended, 1, poll_timeout(deadline));
        }
    }
    ::close(input);
    ::close(output[1]);
    ::close(null);
    std::filesystem::remove(directory / "name");
    return status;
}

// BRISKELM piped into a reader that takes ten bytes and goes; the shell reports the program's
// exit status on standard error.
std::optional<ExitStatus> run_into_head(const std::filesystem::path& directory) {
    const RunResult run =
        run_redirected({{"/bin/sh", "-c", "(\"$0\"; echo \"exit $?\" >&2) | head -c 10 > /dev/null",
                         briskelm_binary.string()},
                        directory,
                        {}},
                       RedirectedInput::piped("John Smith\r"), 10s);
    int code = -1;
    if (run.timed_out || std::sscanf(run.err.c_str(), "exit %d", &code) != 1) {
        ADD_FAILURE() << "no exit status from the shell: " << run.err;
        return std::nullopt;
    }
    // The shell's way of saying that a signal ended the program.
    return code > 128 ? ExitStatus::killed_by(code - 128) : ExitStatus::exited(code);
}

TEST(FaultStreamsTest, OutputPipeThatClosesEarlyStillMakesDoorSys) {
    struct Case {
        const char* name;
        std::function<std::optional<ExitStatus>(const std::filesystem::path&)> run;
    };
    const Case cases[] = {
        {"closed before the first write", run_with_output_closed},
        {"closed after ten bytes (head -c 10)", run_into_head},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunDates dates;
        TempDir dir;
        EXPECT_EQ(c.run(dir.path()), ExitStatus::exited(0)) << "not ended by SIGPIPE";
        EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), "JOHN SMITH"));
    }
}

// The report of error 62, as the last line of the output.
const std::regex input_past_end(
    "[\\s\\S]*\r\nInput past end of file in module BRISKELM at address "
    "[0-9A-F]{4}:[0-9A-F]{4}\r\n");

TEST(FaultStreamsTest, InputEndingMidLineIsReportedAndDoorSysKept) {
    struct Case {
        const char* name;
        RedirectedInput input;
    };
    const Case cases[] = {
        {"a pipe ending in the name", RedirectedInput::piped("John Sm")},
        {"a file ending in the name", RedirectedInput::file("John Sm")},
        {"an empty file", RedirectedInput::file("")},
        {"/dev/null", RedirectedInput::dev_null()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "DOOR.SYS", old_door_sys);
        const RunResult run = run_redirected(briskelm_in(dir.path()), c.input, 10s);
        EXPECT_EQ(run.status, ExitStatus::exited(62));
        // No key prompt: the key would have to come from the input that has ended.
        EXPECT_TRUE(std::regex_match(run.out, input_past_end)) << run.out;
        EXPECT_TRUE(run.out.find(std::string(question) + "\r\n") != std::string::npos)
            << "the unfinished line is not written to the output";
        EXPECT_EQ(run.out.find(progress), std::string::npos);
        EXPECT_EQ(read_file(dir / "DOOR.SYS"), old_door_sys);
    }
}

// Redirected input is read one byte per read, so whatever follows the name is still there for
// the program that reads the input next.
TEST(FaultStreamsTest, InputBehindTheNameIsLeftForTheNextProgram) {
    const Command then_cat{
        {"/bin/sh", "-c", "\"$0\" > /dev/null; cat", briskelm_binary.string()}, {}, {}};
    const RedirectedInput inputs[] = {RedirectedInput::file("John Smith\rfor the next\n"),
                                      RedirectedInput::piped("John Smith\rfor the next\n")};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.kind == RedirectedInput::Kind::file ? "a file" : "a pipe");
        TempDir dir;
        Command command = then_cat;
        command.directory = dir.path();
        const RunResult run = run_redirected(command, input, 10s);
        EXPECT_EQ(run.status, ExitStatus::exited(0));
        EXPECT_EQ(run.out, "for the next\n");
    }
}

TEST(FaultStreamsTest, InputEndingMidLineWithTheScreenOnATerminal) {
    TempDir dir;
    write_file(dir / "DOOR.SYS", old_door_sys);
    RunRecord record;
    PtySession s(recorded_briskelm_in(dir.path(), record, "printf 'John Sm' | \"$0\""));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);

    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(62));
    EXPECT_TRUE(row_is(s, question_row, text_row(std::string(question) + "John Sm")));
    EXPECT_TRUE(row_is(s, question_row + 1,
                       text_matching("Input past end of file in module BRISKELM at address"
                                     " [0-9A-F]{4}:[0-9A-F]{4}")));
    EXPECT_EQ(s.screen_text().find(key_prompt), std::string::npos);
    EXPECT_EQ(read_file(dir / "DOOR.SYS"), old_door_sys);
    expect_terminal_put_back(s, *slave);
}

// Standard input the terminal opened for writing only: the first key cannot be read. The
// keyboard is a device that failed, not a terminal that hung up: the run reports "Device I/O
// error", ends with its number and hands the terminal back.
TEST(FaultStreamsTest, AKeyboardThatCannotBeReadIsADeviceError) {
    TempDir dir;
    write_file(dir / "DOOR.SYS", old_door_sys);
    RunRecord record;
    PtySession s(recorded_briskelm_in(dir.path(), record, "exec \"$0\" 0>/dev/tty"));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    ASSERT_TRUE(wait_for_question(s));

    s.send("J");
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(57));
    EXPECT_TRUE(row_is(s, question_row + 1,
                       text_matching("Device I/O error in module BRISKELM at address"
                                     " [0-9A-F]{4}:[0-9A-F]{4}")));
    EXPECT_EQ(s.screen_text().find(key_prompt), std::string::npos) << "no key can answer it";
    EXPECT_EQ(read_file(dir / "DOOR.SYS"), old_door_sys);
    expect_terminal_put_back(s, *slave);
}

// Only standard output redirected: the name is typed on the terminal, and Enter ends its line
// there too, so that what the shell writes next starts on a row of its own.
TEST(FaultStreamsTest, WithOnlyOutputRedirectedTheScreensLineEndsAtEnter) {
    TempDir dir;
    RunRecord record;
    PtySession s(recorded_briskelm_in(
        dir.path(), record, "\"$0\" > '" + (record.dir / "out").string() + "'; echo EXIT=$?"));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    // Nothing of the run is drawn but the name as it is typed: its keys wait for raw mode.
    const auto deadline = Clock::now() + 10s;
    while (slave->modes().canonical_with_echo()) {
        ASSERT_LT(Clock::now(), deadline) << "the keyboard was never taken raw";
        usleep(10'000);  // modes are set by another process: nothing to poll on
    }
    s.send("John");
    ASSERT_TRUE(s.wait_for([&] { return s.screen_text().find("John") != std::string::npos; }, 10s));
    s.send(keys::enter);
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(0));
    const int row = s.cursor().row - 1;  // the shell's line, the cursor below it
    EXPECT_EQ(trimmed_row(s, row), "EXIT=0") << s.screen_text();
    EXPECT_TRUE(trimmed_row(s, row - 1).ends_with("John"));
    expect_terminal_put_back(s, *slave);
}

// Why fault injection cannot be tried here, or empty when it can.
std::string strace_missing() {
    if (std::system("command -v strace > /dev/null 2>&1") != 0) return "strace is not installed";
    if (std::system("strace -f -o /dev/null -e trace=none /bin/true > /dev/null 2>&1") != 0) {
        return "strace cannot trace here (ptrace is not permitted)";
    }
    return {};
}

// Ctrl-C at the terminal interrupts the program that feeds the pipe too, so the end of the
// input can come with the SIGINT: the SIGINT is sent (by strace) as the read that finds the end
// is made. The break is what the user asked for.
TEST(FaultStreamsTest, ABreakThatComesAsPipedInputEndsIsABreak) {
    if (const std::string why = strace_missing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    TempDir outside;
    const std::string fifo = (outside / "name").string();
    // The third read of the FIFO: 'J', 'o', then its end.
    const std::string script =
        "mkfifo '" + fifo + "' && { printf Jo > '" + fifo +
        "' & } && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec strace -o "
        "/dev/null -P '" +
        fifo + "' -e trace=read -e inject=read:signal=SIGINT:when=3 \"$0\" < '" + fifo + "'";
    const RunResult run =
        run_redirected({{"/bin/sh", "-c", script, briskelm_binary.string()}, dir.path(), {}},
                       RedirectedInput::dev_null(), 10s);
    EXPECT_EQ(run.status, ExitStatus::exited(130)) << run.out << run.err;
    EXPECT_TRUE(run.out.ends_with(std::string(question) + std::string(break_text))) << run.out;
    EXPECT_EQ(run.out.find("Input past end of file"), std::string::npos);
}

}  // namespace
}  // namespace briskelm::e2e
