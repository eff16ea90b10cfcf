// Signals while the program's output cannot go out: the terminal's output stopped (XOFF), or
// standard output a pipe that nobody reads. A termination ends the process by its signal, a
// break ends the run, a stop stops it, all while the output stays stalled; the terminal's modes
// are put back without waiting for the output to drain.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/keys.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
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
    bool keys_after;     // a break waits for the key prompt's key
};

TEST(FaultStalledOutputTest, SignalsEndOrStopTheRunWhileTheTerminalsOutputIsStopped) {
    const Case cases[] = {
        {"SIGTERM", SIGTERM, by_signal(SIGTERM), false},
        {"SIGHUP", SIGHUP, by_signal(SIGHUP), false},
        {"SIGINT: a break, then the key prompt's key", SIGINT, "130", true},
        {"SIGTSTP", SIGTSTP, by_signal(SIGTSTP), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunRecord record;
        PtySession s(briskelm_as_job(dir.path(), record, {.then = record_status(record)}));
        const auto slave = SlaveSide::open(record);
        ASSERT_TRUE(slave);
        ASSERT_TRUE(wait_for_question(s));
        const auto pid = record.line(record.pid_file());
        ASSERT_TRUE(pid);

        slave->stop_output();
        s.send("John");  // its echo cannot go out
        ASSERT_EQ(kill(std::stoi(*pid), c.sig), 0);
        if (c.keys_after) {
            ASSERT_TRUE(wait_watching(s, [&] {
                s.send("x");
                return record.line(record.status_file()).has_value();
            }));
        }
        // Ended or stopped while the output is still stopped; the shell may have to write on
        // the terminal before it records the status ("Terminated").
        EXPECT_TRUE(wait_watching(s, [&] { return process_state(*pid).value_or('T') == 'T'; }))
            << "still running while the output is stopped";
        EXPECT_EQ(slave->modes(), slave->modes_before()) << "the modes are put back";
        slave->start_output();
        EXPECT_TRUE(
            wait_watching(s, [&] { return record.line(record.status_file()).has_value(); }));
        EXPECT_EQ(record.line(record.status_file()), c.status);
    }
}

TEST(FaultStalledOutputTest, SignalsEndTheRunWhileStandardOutputIsAPipeNobodyReads) {
    const Case cases[] = {
        {"SIGTERM", SIGTERM, by_signal(SIGTERM), false},
        {"SIGINT: a break, with no key prompt", SIGINT, "130", false},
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
