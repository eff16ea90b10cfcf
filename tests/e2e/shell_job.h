// BRISKELM as a job of a shell with job control, for the tests of stops and of signals from
// outside: a stop takes effect only in a process group that such a shell could bring back (the
// kernel discards it in an orphaned group). And the job's process watched from outside, through
// /proc, which offers nothing to poll on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/child_process.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"

namespace briskelm::e2e {

// What the shell does around the program: the commands it runs once the job has stopped or
// ended (where $? is the job's status, 128 + the signal that ended or stopped it), the
// redirection of the program's standard output, and whether the program starts with SIGTTOU
// ignored.
struct ShellJob {
    std::string then{};
    std::string redirection{};
    bool sigttou_ignored = false;
    // The shell: dash's fg sends SIGCONT to every job it brings back, bash 5.2's only to a
    // stopped one.
    std::string shell = "/bin/sh";
};

// The shell line that records the job's $? in the record's status file.
inline std::string record_status(const RunRecord& record) {
    return "echo $? > '" + record.status_file().string() + "'";
}

// BRISKELM in directory as a job of a shell with job control, which records the terminal and
// the program's process id first.
inline Command briskelm_as_job(const std::filesystem::path& directory, const RunRecord& record,
                               const ShellJob& job) {
    const std::string ignore = job.sigttou_ignored ? "trap \"\" TTOU; " : "";
    const std::string redirection = job.redirection.empty() ? "" : " " + job.redirection;
    const std::string script = "set -m; " + record_terminal(record) + "sh -c '" + ignore +
                               "echo $$ > \"$1\"; exec \"$0\"' \"$0\" '" +
                               record.pid_file().string() + "'" + redirection + "; " + job.then;
    return {{job.shell, "-c", script, briskelm_binary.string()}, directory, {}};
}

// BRISKELM as a job of a shell that records a line once the job has stopped and the shell holds
// the terminal, and then goes on with steps: shell commands, each of which may read a line from
// the terminal first.
inline Command briskelm_as_job_then(const std::filesystem::path& directory, const RunRecord& record,
                                    const std::string& steps, bool sigttou_ignored = false,
                                    const std::string& shell = "/bin/sh") {
    return briskelm_as_job(directory, record,
                           {.then = "echo > '" + (record.dir / "stopped").string() + "'; " + steps,
                            .sigttou_ignored = sigttou_ignored,
                            .shell = shell});
}

// The state letter of a process ('T' stopped, 'S' asleep), from /proc; nullopt once it is gone.
inline std::optional<char> process_state(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size()) return std::nullopt;
    return stat[name_end + 2];
}

// Waits until the process is in the state.
inline ::testing::AssertionResult wait_for_state(const std::string& pid, char state,
                                                 Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (process_state(pid) != state) {
        if (Clock::now() >= deadline) {
            const auto now = process_state(pid);
            return ::testing::AssertionFailure() << "process " << pid << " is in state "
                                                 << (now ? *now : '-') << ", not " << state;
        }
        usleep(10'000);  // the state of another process: nothing to poll on
    }
    return ::testing::AssertionSuccess();
}

// Waits until a condition on another process holds (its state, a file the shell writes), taking
// in what the program writes meanwhile.
inline ::testing::AssertionResult wait_watching(PtySession& s,
                                                const std::function<bool()>& condition,
                                                Duration timeout = 10s) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        (void)s.wait_for([] { return true; }, 0ms);  // takes in what came
        if (condition()) return ::testing::AssertionSuccess();
        if (Clock::now() >= deadline) {
            return ::testing::AssertionFailure() << "timed out; the screen:\n" << s.screen_text();
        }
        usleep(10'000);  // the state of another process: nothing to poll on
    }
}

}  // namespace briskelm::e2e
