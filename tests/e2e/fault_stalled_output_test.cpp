// Signals while the program's output cannot go out: the terminal's output stopped (XOFF) or its
// buffer full, or standard output a pipe that nobody reads. A termination ends the process by
// its signal and a stop stops it, while the output stays stalled; the terminal's modes are put
// back without waiting for the output to drain, and the screen's once it goes again. A break on
// the terminal is shown with its key prompt once the output goes again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/keys.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/shell_job.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// The shell's $? for a job that a signal ended or stopped.
std::string by_signal(int sig) {
    return std::to_string(128 + sig);
}

struct Case {
    const char* name;
    int sig;
    std::string status;  // the job's $?
};

// A run as a shell's job, waiting at its question, with the test on the terminal's slave side,
// where it can stop the terminal's output.
struct JobAtTheQuestion {
    TempDir dir;
    RunRecord record;
    std::optional<PtySession> session;
    std::optional<SlaveSide> slave;
    std::string pid;

    // The job that records its status once it has ended or stopped.
    Command job() const {
        return briskelm_as_job(dir.path(), record, {.then = record_status(record)});
    }

    ::testing::AssertionResult start(const Command& command) {
        session.emplace(command);
        if (auto opened = SlaveSide::open(record)) slave.emplace(std::move(*opened));
        if (!slave) return ::testing::AssertionFailure() << "the terminal was never recorded";
        if (auto at_question = wait_for_question(*session); !at_question) return at_question;
        const auto recorded = record.line(record.pid_file());
        if (!recorded) return ::testing::AssertionFailure() << "no process id was recorded";
        pid = *recorded;
        return ::testing::AssertionSuccess();
    }

    // Once it no longer runs (its state one of those given, or gone), with the output still
    // stopped: the modes are put back, and once the output goes again the shell records the
    // job's status.
    void expect_settled_while_stalled(char settled_state, const std::string& status) {
        PtySession& s = *session;
        EXPECT_TRUE(wait_watching(s, [&] {
            return process_state(pid).value_or(settled_state) == settled_state;
        })) << "still running while the output is stopped";
        EXPECT_EQ(slave->modes(), slave->modes_before()) << "the modes are put back";
        slave->start_output();
        EXPECT_TRUE(
            wait_watching(s, [&] { return record.line(record.status_file()).has_value(); }));
        EXPECT_EQ(record.line(record.status_file()), status);
    }
};

TEST(FaultStalledOutputTest, SignalsEndOrStopTheRunWhileTheTerminalsOutputIsStopped) {
    const Case cases[] = {
        {"SIGTERM", SIGTERM, by_signal(SIGTERM)},
        {"SIGHUP", SIGHUP, by_signal(SIGHUP)},
        {"SIGTSTP", SIGTSTP, by_signal(SIGTSTP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobAtTheQuestion run;
        ASSERT_TRUE(run.start(run.job()));
        PtySession& s = *run.session;

        run.slave->stop_output();
        s.send("John");  // its echo cannot go out
        ASSERT_EQ(kill(std::stoi(run.pid), c.sig), 0);
        // Ended or stopped while the output is still stopped; the shell may have to write on
        // the terminal before it records the status ("Terminated").
        run.expect_settled_while_stalled('T', c.status);
    }
}

// Waits, without reading what the program writes, until the process has ended (gone, or a
// zombie): the terminal's buffer stays as full as it was.
::testing::AssertionResult wait_for_the_end_unread(const std::string& pid) {
    const auto deadline = Clock::now() + 10s;
    while (process_state(pid).value_or('Z') != 'Z') {
        if (Clock::now() >= deadline) return ::testing::AssertionFailure() << "still running";
        usleep(10'000);  // the state of another process: nothing to poll on
    }
    return ::testing::AssertionSuccess();
}

// A connection that stalls: the terminal's buffer full, nobody reading the other side. A
// termination ends the run at once all the same, and what the terminal held of the run's
// screen is discarded, so that the restore string fits and reaches the screen once the line
// moves again: the shell gets auto-wrap, its colours and its cursor back.
TEST(FaultStalledOutputTest, ATerminationWhileTheTerminalTakesNothingStillGivesTheScreenBack) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        JobAtTheQuestion run;
        ASSERT_TRUE(run.start(run.job()));
        PtySession& s = *run.session;

        run.slave->fill_output();
        ASSERT_EQ(kill(std::stoi(run.pid), sig), 0);
        ASSERT_TRUE(wait_for_the_end_unread(run.pid));
        EXPECT_TRUE(wait_watching(
            s, [&] { return run.record.line(run.record.status_file()).has_value(); }));
        EXPECT_EQ(run.record.line(run.record.status_file()), by_signal(sig));
        expect_terminal_put_back(s, *run.slave);
    }
}

// How many write calls the process has made, those that wrote nothing (EAGAIN) included, from
// /proc; nullopt once it is gone.
std::optional<long> write_calls(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/io");
    for (std::string key; in >> key;) {
        long value = 0;
        in >> value;
        if (key == "syscw:") return value;
    }
    return std::nullopt;
}

// Whether the process sleeps inside write(2), from /proc: a blocking write held by the
// terminal.
bool sleeps_in_write(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/syscall");
    long number = -1;
    return in >> number && number == SYS_write;
}

// Waits until the process waits for the terminal to take a write: it has tried another write
// and then sleeps (with the terminal's output stopped, that sleep is the wait for it), or it
// sleeps inside a write that blocks.
::testing::AssertionResult wait_for_a_write_that_waits(PtySession& s, const std::string& pid,
                                                       long writes_before) {
    return wait_watching(s, [&] {
        return (write_calls(pid).value_or(0) > writes_before && process_state(pid) == 'S') ||
               sleeps_in_write(pid);
    });
}

// A break while nothing reaches the screen waits for it: once the output goes again, *Break* and
// the key prompt are shown, and only a key typed after that answers the prompt. A key typed
// while nothing could be seen does not.
TEST(FaultStalledOutputTest, ABreakWhileTheOutputIsStoppedIsShownOnceItGoesAgain) {
    JobAtTheQuestion run;
    ASSERT_TRUE(run.start(run.job()));
    PtySession& s = *run.session;

    run.slave->stop_output();
    const long writes_before = write_calls(run.pid).value_or(0);
    ASSERT_EQ(kill(std::stoi(run.pid), SIGINT), 0);
    ASSERT_TRUE(wait_for_a_write_that_waits(s, run.pid, writes_before));  // *Break*'s
    s.send("x");  // typed at a prompt not yet seen
    EXPECT_FALSE(run.slave->modes().canonical_with_echo()) << "the terminal stays taken";
    run.slave->start_output();
    ASSERT_TRUE(wait_for_row(s, question_row + 1, key_prompt));
    EXPECT_TRUE(row_is(s, question_row, text_row(std::string(question) + std::string(break_text))));
    EXPECT_FALSE(run.record.line(run.record.status_file())) << "the unseen prompt was answered";
    EXPECT_EQ(press_keys_until_the_end(s), ExitStatus::exited(0)) << "the shell's own end";
    EXPECT_EQ(run.record.line(run.record.status_file()), "130");
}

// Where /proc is missing, the screen's non-blocking copy is opened by the terminal's name: a
// termination still ends the run while the echo waits for the stopped terminal.
TEST(FaultStalledOutputTest, WithoutProcATerminationStillEndsTheRunWhileTheOutputIsStopped) {
    JobAtTheQuestion run;
    Command command = run.job();
    command.environment["LD_PRELOAD"] = NO_PROC_FD_LIBRARY;
    // A sanitized program would refuse a library preloaded before its runtime.
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    command.environment["ASAN_OPTIONS"] =
        std::string(asan_options != nullptr ? asan_options : "") + ":verify_asan_link_order=0";
    ASSERT_TRUE(run.start(command));
    PtySession& s = *run.session;

    run.slave->stop_output();
    const long writes_before = write_calls(run.pid).value_or(0);
    s.send("John");  // its echo cannot go out
    ASSERT_TRUE(wait_for_a_write_that_waits(s, run.pid, writes_before));
    ASSERT_EQ(kill(std::stoi(run.pid), SIGTERM), 0);
    run.expect_settled_while_stalled('Z', by_signal(SIGTERM));
}

// A repaint, not only the echo of a key, may be what waits for the stopped terminal: a
// termination still ends the run then.
TEST(FaultStalledOutputTest, ATerminationEndsARepaintThatWaitsForTheStoppedTerminal) {
    struct Repaint {
        const char* name;
        std::function<void(PtySession&, int pid)> cause;
    };
    const Repaint repaints[] = {
        {"a new window size",
         [](PtySession& s, int) {
             s.resize({30, 100});
         }},
        {"SIGCONT in the foreground: drawn in full",
         [](PtySession&, int pid) { kill(pid, SIGCONT); }},
    };
    for (const Repaint& r : repaints) {
        SCOPED_TRACE(r.name);
        JobAtTheQuestion run;
        ASSERT_TRUE(run.start(run.job()));
        PtySession& s = *run.session;

        run.slave->stop_output();
        const long writes_before = write_calls(run.pid).value_or(0);
        r.cause(s, std::stoi(run.pid));
        ASSERT_TRUE(wait_for_a_write_that_waits(s, run.pid, writes_before));
        ASSERT_EQ(kill(std::stoi(run.pid), SIGTERM), 0);
        run.expect_settled_while_stalled('Z', by_signal(SIGTERM));
    }
}

// An echo that waits for the stopped terminal when a stop comes is dropped with the terminal:
// continued in the background (the output going again meanwhile), the run writes nothing over
// the shell, and after fg it draws the screen with the key in its place.
TEST(FaultStalledOutputTest, AStopDropsTheEchoThatWaitsAndNothingIsWrittenInTheBackground) {
    TempDir dir;
    RunRecord record;
    const std::string continued_file = (record.dir / "continued").string();
    PtySession s(briskelm_as_job_then(dir.path(), record,
                                      "read line; bg > /dev/null; echo > '" + continued_file +
                                          "'; read line; fg > /dev/null; echo $? > '" +
                                          record.status_file().string() + "'"));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    ASSERT_TRUE(wait_for_question(s));
    const auto pid = record.line(record.pid_file());
    ASSERT_TRUE(pid);

    slave->stop_output();
    const long writes_before = write_calls(*pid).value_or(0);
    s.send("Q");
    ASSERT_TRUE(wait_for_a_write_that_waits(s, *pid, writes_before));
    ASSERT_EQ(kill(std::stoi(*pid), SIGTSTP), 0);
    ASSERT_TRUE(wait_watching(s, [&] { return process_state(*pid) == 'T'; }));
    slave->start_output();
    ASSERT_TRUE(wait_watching(s, [&] { return record.line(record.dir / "stopped").has_value(); }));
    const std::size_t written_before = s.received().size();

    s.send(keys::ctrl_enter);  // the shell's read; then bg
    ASSERT_TRUE(wait_watching(s, [&] { return record.line(continued_file).has_value(); }));
    ASSERT_TRUE(wait_watching(s, [&] { return process_state(*pid) == 'T'; }))
        << "it runs on in the background";
    std::string drawn = s.received().substr(written_before);
    std::erase_if(drawn, [](char b) { return b == '\r' || b == '\n'; });  // the shell's echo
    EXPECT_EQ(drawn, "") << "drawn in the background";

    s.send(keys::ctrl_enter);  // the shell's read; then fg
    ASSERT_TRUE(wait_for_row(s, question_row, std::string(question) + "Q"));
    s.send(keys::enter);
    EXPECT_TRUE(wait_watching(s, [&] { return record.line(record.status_file()).has_value(); }));
    EXPECT_EQ(record.line(record.status_file()), "0");
}

TEST(FaultStalledOutputTest, SignalsEndTheRunWhileStandardOutputIsAPipeNobodyReads) {
    const Case cases[] = {
        {"SIGTERM", SIGTERM, by_signal(SIGTERM)},
        {"SIGINT: a break, with no key prompt", SIGINT, "130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunRecord record;
        // A FIFO filled up by the test, which holds it open and never reads it.
        const auto fifo = record.dir / "full";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const std::string block(4096, 'f');
        while (::write(held, block.data(), block.size()) > 0) {
        }
        PtySession s(briskelm_as_job(
            dir.path(), record,
            {.then = record_status(record), .redirection = "> '" + fifo.string() + "'"}));
        const auto slave = SlaveSide::open(record);
        ASSERT_TRUE(slave);
        ASSERT_TRUE(wait_watching(s, [&] {
            const auto pid = record.line(record.pid_file());
            return pid && process_state(*pid) == 'S';
        })) << "the program never waited for its output";
        const auto pid = record.line(record.pid_file());

        ASSERT_EQ(kill(std::stoi(*pid), c.sig), 0);
        EXPECT_TRUE(wait_watching(s, [&] { return record.line(record.status_file()).has_value(); }))
            << "still running while standard output is full";
        EXPECT_EQ(record.line(record.status_file()), c.status);
        EXPECT_EQ(slave->modes(), slave->modes_before()) << "the modes are put back";
        ::close(held);
    }
}

}  // namespace
}  // namespace briskelm::e2e
