// Signals from outside while the name is typed, in a real pseudo-terminal read back through
// libvterm: termination and hang-up end the process by that signal, an interrupt is a break,
// and a stop lets the terminal go until the job goes on in the foreground. Termination while
// DOOR.SYS is written lets the file be finished first. In every case nothing of DOOR.SYS is lost
// and the terminal is put back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/keys.h"
#include "e2e/process_run.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/shell_job.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

constexpr std::string_view old_door_sys = "OLD CONTENT\r\n";

class FaultSignalsTest : public InTempDir {};

TEST_F(FaultSignalsTest, TerminationAndHangUpEndTheProcessBySignalWithTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir run_dir;
        write_file(run_dir / "DOOR.SYS", old_door_sys);
        RunRecord record;
        PtySession s(recorded_briskelm_in(run_dir.path(), record));
        const auto slave = SlaveSide::open(record);
        ASSERT_TRUE(slave);
        ASSERT_TRUE(type_john(s));

        s.send_signal(sig);
        EXPECT_EQ(s.exit_status(10s), ExitStatus::killed_by(sig));
        expect_terminal_put_back(s, *slave);
        EXPECT_EQ(read_file(run_dir / "DOOR.SYS"), old_door_sys);
        EXPECT_TRUE(row_is(s, question_row, text_row(std::string(question) + "John")));
        EXPECT_EQ(s.screen_text().find(break_text), std::string::npos);
    }
}

TEST_F(FaultSignalsTest, InterruptFromOutsideIsABreakWithTheKeyPrompt) {
    write_file(dir / "DOOR.SYS", old_door_sys);
    RunRecord record;
    PtySession s(recorded_briskelm_in(dir.path(), record));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    ASSERT_TRUE(type_john(s));

    s.send_signal(SIGINT);
    ASSERT_TRUE(wait_for_row(s, question_row + 1, key_prompt));
    EXPECT_TRUE(row_is(s, question_row,
                       text_row(std::string(question) + "John" + std::string(break_text))));
    EXPECT_EQ(press_keys_until_the_end(s), ExitStatus::exited(130));
    expect_terminal_put_back(s, *slave);
    EXPECT_EQ(read_file(dir / "DOOR.SYS"), old_door_sys);
}

// The screen as it was when the job stopped, the cursor behind the name, and raw mode.
::testing::AssertionResult wait_for_the_run_again(PtySession& s) {
    return s.wait_for(
        [&] {
            return trimmed_row(s, 2).ends_with("version 1.0") &&
                   trimmed_row(s, question_row) == std::string(question) + "John" &&
                   s.cursor() == Position{question_row, name_column + 4};
        },
        10s);
}

// What another program sharing the terminal shows: a cleared screen.
::testing::AssertionResult clear_the_screen(PtySession& s, const SlaveSide& slave) {
    slave.write("\x1b[H\x1b[2J");
    return s.wait_for([&] { return trimmed_row(s, question_row).empty(); }, 5s);
}

// Types the rest of the name and Enter in the job taken again: it ends as a whole run does, with
// DOOR.SYS in directory, and its shell records its 0.
void finish_the_job(PtySession& s, const RunRecord& record, const RunDates& dates,
                    const std::filesystem::path& directory) {
    s.send(" Smith");
    s.send(keys::enter);
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(0));
    EXPECT_EQ(record.line(record.status_file()), "0");
    EXPECT_TRUE(dates.is_drop_file(read_file(directory / "DOOR.SYS"), "JOHN SMITH"));
}

// The job's side of the terminal and the program's process id, once "John" is typed at the
// question.
struct TypedJob {
    std::optional<SlaveSide> slave;
    std::string pid;
};

::testing::AssertionResult type_john_in_job(PtySession& s, const RunRecord& record, TypedJob& job) {
    if (auto opened = SlaveSide::open(record)) job.slave.emplace(std::move(*opened));
    if (!job.slave) return ::testing::AssertionFailure() << "the terminal was never recorded";
    if (auto typed = type_john(s); !typed) return typed;
    const auto pid = record.line(record.pid_file());
    if (!pid) return ::testing::AssertionFailure() << "no process id was recorded";
    job.pid = *pid;
    return ::testing::AssertionSuccess();
}

TEST_F(FaultSignalsTest, AStopLetsTheTerminalGoAndGoingOnTakesItAgain) {
    const RunDates dates;
    RunRecord record;
    // After the stop the shell reads a line (the terminal must be the user's again for that),
    // then brings the job back with fg.
    PtySession s(briskelm_as_job(dir.path(), record,
                                 {.then = "read line; fg > /dev/null; " + record_status(record)}));
    TypedJob job;
    ASSERT_TRUE(type_john_in_job(s, record, job));
    const SlaveSide& slave = *job.slave;
    const std::string& pid = job.pid;
    const TerminalModes raw = slave.modes();
    ASSERT_FALSE(raw.canonical_with_echo());

    ASSERT_EQ(kill(std::stoi(pid), SIGTSTP), 0);
    ASSERT_TRUE(wait_for_state(pid, 'T', 10s));
    {
        SCOPED_TRACE("while stopped");
        ASSERT_TRUE(wait_for_modes_before(slave, 5s));
        expect_terminal_put_back(s, slave);
        EXPECT_FALSE(read_file(dir / "DOOR.SYS"));
    }

    // Whatever else used the screen meanwhile (here: it was cleared), going on draws it again.
    ASSERT_TRUE(clear_the_screen(s, slave));
    s.send(keys::enter);  // the shell's read; then fg
    ASSERT_TRUE(wait_for_the_run_again(s));
    EXPECT_TRUE(wait_for_state(pid, 'S', 5s));
    EXPECT_EQ(slave.modes(), raw) << "raw mode again";

    finish_the_job(s, record, dates, dir.path());
    EXPECT_TRUE(row_is(s, 10, text_row(std::string(progress) + std::string(done))));
    expect_terminal_put_back(s, slave);
}

// Waits until the process is stopped, taking in what it writes meanwhile.
::testing::AssertionResult wait_until_stopped(PtySession& s, const std::string& pid) {
    return wait_watching(s, [&] { return process_state(pid) == 'T'; });
}

// Continued in the background (`bg`, or `kill -CONT` after `kill -STOP`), the run must neither
// draw nor change the modes while the shell owns the terminal: the kernel stops it again as
// soon as it tries to take the terminal, and `fg`, which continues a stopped job, brings it
// back whichever way the shell hands the terminal over. Then it takes the terminal again and
// draws everything.
TEST_F(FaultSignalsTest, ContinuedInTheBackgroundItWaitsStoppedForTheForeground) {
    struct Case {
        const char* name;
        int stop;              // how the job is stopped
        bool shell_continues;  // `bg` continues it; else kill -CONT
        // Started with SIGTTOU ignored, it cannot be stopped by the kernel: it runs on in the
        // background, looking at the foreground now and then, and draws nothing meanwhile.
        bool sigttou_ignored = false;
        // bash's fg sends no SIGCONT to a job that runs already: only that look at the
        // foreground brings the run back.
        const char* shell = "/bin/sh";
    };
    const Case cases[] = {
        {"kill -TSTP, bg, fg", SIGTSTP, true},
        {"kill -TSTP, kill -CONT, fg", SIGTSTP, false},
        {"kill -STOP, kill -CONT, fg", SIGSTOP, false},
        {"SIGTTOU ignored: kill -TSTP, bg, fg", SIGTSTP, true, true},
        {"SIGTTOU ignored, in bash: kill -TSTP, bg, fg", SIGTSTP, true, true, "/bin/bash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunDates dates;
        TempDir run_dir;
        RunRecord record;
        const std::string continued_file = (record.dir / "continued").string();
        // The shell's reads end with Ctrl-J, which ends a line whatever the modes are (a job
        // stopped by SIGSTOP leaves raw mode behind).
        const std::string steps =
            (c.shell_continues ? "read line; bg > /dev/null; echo > '" + continued_file + "'; "
                               : std::string()) +
            "read line; fg > /dev/null; " + record_status(record);
        PtySession s(
            briskelm_as_job_then(run_dir.path(), record, steps, c.sigttou_ignored, c.shell));
        TypedJob job;
        ASSERT_TRUE(type_john_in_job(s, record, job));
        const SlaveSide& slave = *job.slave;
        const std::string& pid = job.pid;
        const TerminalModes raw = slave.modes();

        ASSERT_EQ(kill(std::stoi(pid), c.stop), 0);
        ASSERT_TRUE(wait_until_stopped(s, pid));
        ASSERT_TRUE(wait_watching(s, [&] {
            return record.line(record.dir / "stopped").has_value();
        })) << "the shell did not take the terminal back";
        const TerminalModes while_stopped = slave.modes();
        EXPECT_TRUE(clear_the_screen(s, slave));
        const std::size_t written_before = s.received().size();

        if (c.shell_continues) {
            s.send(keys::ctrl_enter);
            ASSERT_TRUE(wait_watching(s, [&] { return record.line(continued_file).has_value(); }));
        } else {
            ASSERT_EQ(kill(std::stoi(pid), SIGCONT), 0);
        }
        {
            SCOPED_TRACE("continued in the background");
            if (c.sigttou_ignored) {
                (void)wait_watching(
                    s, [] { return false; }, 500ms);  // what it draws meanwhile
            } else {
                EXPECT_TRUE(wait_until_stopped(s, pid)) << "it runs on in the background";
            }
            std::string drawn = s.received().substr(written_before);
            std::erase_if(drawn,
                          [](char b) { return b == '\r' || b == '\n'; });  // the shell's echo
            EXPECT_EQ(drawn, "") << "drawn in the background";
            EXPECT_EQ(slave.modes(), while_stopped) << "modes changed in the background";
        }

        s.send(keys::ctrl_enter);  // the shell's read; then fg
        ASSERT_TRUE(wait_for_the_run_again(s));
        EXPECT_EQ(slave.modes(), raw) << "raw mode again";
        finish_the_job(s, record, dates, run_dir.path());
        expect_terminal_put_back(s, slave);
    }
}

// A job continued in the background stops again, in the kernel's stop for a background change
// of modes, when it tries to take the terminal; a termination sent to it then (bash's `kill %1`:
// SIGTERM, then SIGCONT since the job is stopped) ends it there, without fg.
TEST_F(FaultSignalsTest, ATerminationEndsAJobStoppedAgainInTheBackground) {
    TempDir run_dir;
    RunRecord record;
    const std::string continued_file = (record.dir / "continued").string();
    PtySession s(briskelm_as_job_then(
        run_dir.path(), record,
        "read line; bg > /dev/null; echo > '" + continued_file + "'; read line"));
    TypedJob job;
    ASSERT_TRUE(type_john_in_job(s, record, job));
    const std::string& pid = job.pid;
    ASSERT_EQ(kill(std::stoi(pid), SIGTSTP), 0);
    ASSERT_TRUE(wait_until_stopped(s, pid));
    ASSERT_TRUE(wait_watching(s, [&] { return record.line(record.dir / "stopped").has_value(); }));
    s.send(keys::ctrl_enter);  // the shell's read; then bg
    ASSERT_TRUE(wait_watching(s, [&] { return record.line(continued_file).has_value(); }));
    ASSERT_TRUE(wait_until_stopped(s, pid)) << "it runs on in the background";

    ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
    ASSERT_EQ(kill(std::stoi(pid), SIGCONT), 0);
    EXPECT_TRUE(wait_watching(s, [&] { return process_state(pid).value_or('Z') == 'Z'; }))
        << "still there, in state " << process_state(pid).value_or('-');
    EXPECT_FALSE(read_file(run_dir / "DOOR.SYS"));
}

// A break that comes while the job is stopped, or together with its going on, is shown once the
// job has the terminal again: raw mode, the whole screen with *Break* behind the name, and the
// key prompt, whose key ends the run as a break does.
TEST_F(FaultSignalsTest, ABreakWhileStoppedOrGoingOnIsShownOnceTheTerminalIsTakenAgain) {
    struct Case {
        const char* name;
        bool stopped_first;  // TSTP, then INT to the stopped job (it stays pending), then fg
    };
    const Case cases[] = {
        {"kill -TSTP, kill -INT to the stopped job, fg", true},
        {"kill -CONT and kill -INT back to back in the foreground", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        RunRecord record;
        const std::string fg = "read line; fg > /dev/null; " + record_status(record);
        PtySession s(c.stopped_first ? briskelm_as_job_then(run_dir.path(), record, fg)
                                     : briskelm_as_job(run_dir.path(), record,
                                                       {.then = record_status(record)}));
        TypedJob job;
        ASSERT_TRUE(type_john_in_job(s, record, job));
        const SlaveSide& slave = *job.slave;
        const std::string& pid = job.pid;
        const TerminalModes raw = slave.modes();

        if (c.stopped_first) {
            ASSERT_EQ(kill(std::stoi(pid), SIGTSTP), 0);
            ASSERT_TRUE(wait_until_stopped(s, pid));
            ASSERT_TRUE(wait_watching(s, [&] {
                return record.line(record.dir / "stopped").has_value();
            })) << "the shell did not take the terminal back";
            ASSERT_EQ(kill(std::stoi(pid), SIGINT), 0);
            ASSERT_TRUE(clear_the_screen(s, slave));
            s.send(keys::ctrl_enter);  // the shell's read; then fg
        } else {
            ASSERT_EQ(kill(std::stoi(pid), SIGCONT), 0);
            ASSERT_EQ(kill(std::stoi(pid), SIGINT), 0);
        }
        EXPECT_TRUE(wait_for_row(s, question_row + 1, key_prompt));
        EXPECT_TRUE(row_is(s, question_row,
                           text_row(std::string(question) + "John" + std::string(break_text))));
        EXPECT_EQ(slave.modes(), raw) << "raw mode again";
        EXPECT_TRUE(wait_watching(s, [&] {
            s.send("x");
            return record.line(record.status_file()).has_value();
        })) << "the key prompt's key does not end the run";
        EXPECT_EQ(record.line(record.status_file()), "130");
        EXPECT_EQ(slave.modes(), slave.modes_before());  // the keys after the end echo
        EXPECT_FALSE(read_file(run_dir / "DOOR.SYS"));
    }
}

// BRISKELM under strace, each opening of DOOR.SYS held for a second and logged to the record's
// trace file, so that a signal sent once the first opening is logged arrives while the file is
// being written. The program's own process id goes to the record's pid file. Empty when strace
// is missing or may not trace.
std::filesystem::path trace_file(const RunRecord& record) {
    return record.dir / "trace";
}

std::optional<Command> briskelm_writing_slowly(const std::filesystem::path& directory,
                                               const RunRecord& record) {
    const std::string strace = "strace -f -o '" + trace_file(record).string() +
                               "' -P DOOR.SYS -e trace=openat -e inject=openat:delay_exit=1000000";
    const RunResult probe = run_redirected(
        {{"/bin/sh", "-c", strace + " /bin/true", briskelm_binary.string()}, directory, {}},
        RedirectedInput::dev_null(), 10s);
    if (probe.status != ExitStatus::exited(0)) return std::nullopt;
    return recorded_briskelm_in(directory, record,
                                "exec " + strace +
                                    " /bin/sh -c 'echo $$ > \"$1\"; exec \"$0\"'"
                                    " \"$0\" '" +
                                    record.pid_file().string() + "'");
}

// Waits until the trace shows the first opening of DOOR.SYS (it found none: the file is new).
::testing::AssertionResult wait_for_first_opening(const RunRecord& record) {
    const auto deadline = Clock::now() + 10s;
    while (read_file(trace_file(record)).value_or("").find("ENOENT") == std::string::npos) {
        if (Clock::now() >= deadline) {
            return ::testing::AssertionFailure() << "DOOR.SYS was never opened";
        }
        usleep(10'000);  // a file written by another process: nothing to poll on
    }
    return ::testing::AssertionSuccess();
}

TEST(FaultSignalsWhileWritingTest, TerminationWaitsForDoorSysToBeFinished) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const RunDates dates;
        TempDir run_dir;
        RunRecord record;
        const auto command = briskelm_writing_slowly(run_dir.path(), record);
        if (!command) GTEST_SKIP() << "strace is missing or may not trace here";
        PtySession s(*command);
        const auto slave = SlaveSide::open(record);
        ASSERT_TRUE(slave);
        ASSERT_TRUE(type_john(s));
        s.send(keys::enter);
        ASSERT_TRUE(wait_for_first_opening(record));
        const auto pid = record.line(record.pid_file());
        ASSERT_TRUE(pid);

        ASSERT_EQ(kill(std::stoi(*pid), sig), 0);
        EXPECT_EQ(s.exit_status(20s), ExitStatus::killed_by(sig));
        EXPECT_TRUE(dates.is_drop_file(read_file(run_dir / "DOOR.SYS"), "JOHN"));
        EXPECT_TRUE(row_is(s, 10, text_row(progress))) << "no Done...";
        expect_terminal_put_back(s, *slave);
    }
}

}  // namespace
}  // namespace briskelm::e2e
