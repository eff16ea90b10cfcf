// Starting a program as a child of the test, and ending it: the part that the pseudo-terminal
// sessions and the redirected runs share.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/exit_status.h"

namespace briskelm::e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Changes to the test's own environment: a value sets the variable, nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// A program to run. argv[0] is looked up in PATH unless it holds a slash.
struct Command {
    std::vector<std::string> argv;
    std::filesystem::path directory;  // where it runs; empty: the test's own directory
    EnvironmentChanges environment;   // applied over the session's defaults
};

// The test's environment with the changes applied, as "NAME=value" strings.
std::vector<std::string> make_environment(const EnvironmentChanges& changes);

// One child process. If it is still running when this is destroyed, its process group is killed
// and it is reaped, so no test leaves a program behind.
class Child {
public:
    // fork_process is fork or forkpty; in_child runs in the child before the exec (to set up its
    // file descriptors) and may only make async-signal-safe calls. Throws std::runtime_error when
    // the program cannot be started, with the reason.
    Child(const Command& command, const std::function<pid_t()>& fork_process,
          const std::function<void()>& in_child);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Becomes readable (for poll) when the child ends.
    int exit_fd() const { return pidfd_; }
    // How the child ended, once it has; never blocks.
    std::optional<ExitStatus> try_reap();
    // Sends sig to the child alone.
    void send_signal(int sig) const;

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<ExitStatus> status_;
};

// Milliseconds left until deadline, for poll: 0 once it has passed.
int poll_timeout(Clock::time_point deadline);

}  // namespace briskelm::e2e
