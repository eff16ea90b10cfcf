#include "posix/door/door_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "posix/interrupted_call.h"

extern char** environ;

namespace briskelm {
namespace {

// The errors after which execvp goes on to the next directory of the path.
bool try_next_directory(int error) {
    return error == ENOENT || error == ENOTDIR || error == ENODEV || error == ESTALE ||
           error == ETIMEDOUT || error == EACCES;
}

// A socket door's start, between fork and exec: a session of its own with no terminal, its
// standard handles /dev/null, and the report pipe moved off the line's number. An errno, or 0.
int take_line(const InheritedLine& line, int& report_fd) {
    if (::setsid() < 0) return errno;
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return errno;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::dup2(null_fd, fd) < 0) return errno;
    }
    if (report_fd == line.handle) {
        report_fd = ::fcntl(report_fd, F_DUPFD_CLOEXEC, line.handle + 1);
        if (report_fd < 0) return errno;
    }
    return 0;
}

// The child's side, between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_door(const std::vector<std::string>& candidates, char* const argv[],
                              char* const envp[], int terminal_fd, int report_fd,
                              InheritedLine line) {
    // No handler of the run's may run in the door: each caught signal goes back to its
    // default before the mask that the parent set around fork is lifted.
    for (int signo = 1; signo < NSIG; ++signo) {
        struct sigaction action {};
        if (::sigaction(signo, nullptr, &action) != 0) continue;
        const bool run_set_it = (action.sa_flags & SA_SIGINFO) != 0 ||
                                (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
        // SIGPIPE and SIGXFSZ are ignored by the run itself, not by whoever started it.
        if (run_set_it || signo == SIGPIPE || signo == SIGXFSZ) {
            struct sigaction default_action {};
            default_action.sa_handler = SIG_DFL;
            ::sigaction(signo, &default_action, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    int error = 0;
    if (line.fd >= 0) error = take_line(line, report_fd);
    if (line.fd < 0 && terminal_fd >= 0) {
        if (::setsid() < 0 || ::ioctl(terminal_fd, TIOCSCTTY, 0) < 0) error = errno;
        for (int fd = STDIN_FILENO; error == 0 && fd <= STDERR_FILENO; ++fd) {
            if (::dup2(terminal_fd, fd) < 0) error = errno;
        }
    }
    // Every descriptor but the three standard ones is closed on exec: the report pipe too, which
    // the parent then reads as the success of the exec.
    if (error == 0 && ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd < 65536; ++fd) (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // The line alone is kept open across the exec, under the number the drop file names.
    if (error == 0 && line.fd >= 0) {
        if (line.fd == line.handle) {
            if (::fcntl(line.handle, F_SETFD, 0) != 0) error = errno;
        } else if (::dup2(line.fd, line.handle) < 0) {
            error = errno;
        }
    }
    bool denied = false;
    for (const std::string& candidate : candidates) {
        if (error != 0) break;
        ::execve(candidate.c_str(), argv, envp);
        if (errno == EACCES) denied = true;
        if (!try_next_directory(errno)) {
            error = errno;
            break;
        }
    }
    if (error == 0) error = denied ? EACCES : ENOENT;
    (void)retry_interrupted([&] { return ::write(report_fd, &error, sizeof error); });
    ::_exit(127);
}

}  // namespace

std::vector<std::string> door_candidates(const std::string& name, const std::string& search_path) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return {name};
    std::vector<std::string> candidates;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = search_path.find(':', from);
        const std::string directory = search_path.substr(from, end - from);
        if (!directory.empty() && directory.front() == '/') {
            std::string candidate = directory;
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            candidates.push_back(std::move(candidate));
        }
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return candidates;
}

std::string door_search_path() {
    if (const char* path = std::getenv("PATH")) return path;
    const std::size_t length = ::confstr(_CS_PATH, nullptr, 0);
    std::string path(length, '\0');
    if (length > 0) (void)::confstr(_CS_PATH, path.data(), length);
    if (!path.empty()) path.pop_back();  // the ending NUL
    return path;
}

DoorProcess start_door(const std::vector<std::string>& command, const std::string& task,
                       int terminal_fd, InheritedLine line) {
    if (command.empty()) return {-1, ENOENT};
    const std::vector<std::string> candidates =
        door_candidates(command.front(), door_search_path());
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Everything the child needs is made before the fork.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).starts_with("TASK=")) continue;
        environment.emplace_back(*entry);
    }
    environment.push_back("TASK=" + task);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
    // Every signal is held off from before the fork until the child has put back the defaults,
    // so that none runs one of the run's handlers in the child.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) become_door(candidates, argv.data(), envp.data(), terminal_fd, report[1], line);
    const int fork_error = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return {-1, fork_error};
    }
    int exec_error = 0;
    const ssize_t got =
        retry_interrupted([&] { return ::read(report[0], &exec_error, sizeof exec_error); });
    ::close(report[0]);
    if (got <= 0) return {pid, 0};
    // The exec failed: the child ends at once, and is reaped here.
    int status = 0;
    (void)retry_interrupted([&] { return ::waitpid(pid, &status, 0); });
    return {-1, exec_error};
}

}  // namespace briskelm
