/*
 * Starts a program in a forked child, watches for its end and reaps it once. The constructor
 * forks, then blocks on a close-on-exec pipe until the exec has succeeded or an errno arrives, so
 * a constructed Child is one whose program started. status_ stays empty until the child is reaped,
 * and signals are sent only while it is empty.
 */
#include "e2e/child_process.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace briskelm::e2e {

namespace {

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    // exec finds the end of the list by this null. The pointers lead into the strings, which must
    // outlive them unchanged.
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> make_environment(const EnvironmentChanges& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto name = text.substr(0, text.find('='));
        // A changed name is dropped here whether it is set or removed: with TERM set to dumb, an
        // inherited TERM=xterm is skipped and TERM=dumb is added below, so the old value does not
        // linger beside it.
        if (!changes.contains(std::string(name))) result.emplace_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value) result.push_back(name + "=" + *value);
    }
    return result;
}

Child::Child(const Command& command, const std::function<pid_t()>& fork_process,
             const std::function<void()>& in_child) {
    if (command.argv.empty()) throw std::invalid_argument("a command needs a program");
    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<std::string> argv = command.argv;
    std::vector<std::string> envp = make_environment(command.environment);
    auto argv_pointers = pointers_to(argv);
    auto envp_pointers = pointers_to(envp);
    const std::string directory = command.directory.string();

    // The child reports a failed chdir or exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");

    pid_ = fork_process();
    if (pid_ < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        throw std::runtime_error(std::string("fork failed: ") + strerror(error));
    }
    if (pid_ == 0) {
        close(report[0]);
        // A mask blocked in the test would otherwise be inherited across the exec.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        in_child();
        if (directory.empty() || chdir(directory.c_str()) == 0) {
            execvpe(argv_pointers[0], argv_pointers.data(), envp_pointers.data());
        }
        const int error = errno;
        [[maybe_unused]] auto written = write(report[1], &error, sizeof error);
        // _exit skips the exit handlers and stdio buffers copied from the test, which exit would
        // run and flush a second time.
        _exit(127);
    }
    // The parent's own write end has to go first, or the read below would never see the end of the
    // pipe after a successful exec.
    close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        int status;
        waitpid(pid_, &status, 0);
        status_ = ExitStatus::from_wait_status(status);
        throw std::runtime_error("cannot run " + command.argv[0] +
                                 (directory.empty() ? "" : " in " + directory) + ": " +
                                 strerror(error));
    }
    // Through syscall: glibc 2.36 declares pidfd_open without C linkage for C++.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("pidfd_open failed");
    }
}

Child::~Child() {
    if (!status_ && pid_ > 0) {
        kill(-pid_, SIGKILL);  // its process group: forkpty and the redirected runs call setsid
        kill(pid_, SIGKILL);
        int status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (pidfd_ >= 0) close(pidfd_);
}

std::optional<ExitStatus> Child::try_reap() {
    // Once reaped, the pid may belong to another process, so it is not waited for again.
    if (status_) return status_;
    int status;
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) status_ = ExitStatus::from_wait_status(status);
    return status_;
}

void Child::send_signal(int sig) const {
    if (!status_) kill(pid_, sig);
}

int poll_timeout(Clock::time_point deadline) {
    // Rounded up: 0.4 ms left gives 1, where truncation would give 0 and make poll return at once,
    // before the deadline.
    const auto left = std::chrono::ceil<Duration>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace briskelm::e2e
