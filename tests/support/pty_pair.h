// A pseudo-terminal pair for the terminal's tests, and small helpers to read what the program
// side wrote and to run a scenario in a child process.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace briskelm::test {

// What the terminal writes when it is put back with the cursor never changed (nothing drawn):
// plain attributes, auto-wrap on.
inline const std::string terminal_restore_bytes = "\x1b[0m\x1b[?7h";

// master: the side a terminal emulator holds; slave: the program's terminal.
struct PtyPair {
    PtyPair(int rows = 25, int columns = 80) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
            throw std::runtime_error("openpty failed");
        }
    }
    ~PtyPair() {
        ::close(master);
        ::close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
    void resize(int rows, int columns) const {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(columns);
        ioctl(master, TIOCSWINSZ, &ws);
    }

    int master = -1;
    int slave = -1;
};

// Reads fd until what was read ends with `end`, or the deadline passes; returns what was read.
inline std::string read_until(int fd, const std::string& end,
                              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string got;
    while (
        !(got.size() >= end.size() && got.compare(got.size() - end.size(), end.size(), end) == 0)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// Everything the program side wrote so far: writes a marker through the slave and reads the
// master up to it, so that nothing still on its way is missed.
inline std::string written_so_far(const PtyPair& pty) {
    const std::string marker = "#END#";
    if (::write(pty.slave, marker.data(), marker.size()) < 0) return "(write failed)";
    std::string got = read_until(pty.master, marker);
    return got.substr(0, got.size() >= marker.size() ? got.size() - marker.size() : 0);
}

// Waits for the child to change state as waitpid(options) reports it, for up to `limit`; a child
// that is still at it then is killed, so that a fault shows as a failure and not as a hang.
// Returns the wait status, or -1 on a timeout.
inline int wait_child(pid_t pid, int options = 0,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, options | WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        poll(nullptr, 0, 5);
    }
    return status;
}

// Runs body in a child process and returns its wait status (-1 when it did not end in time);
// the child ends with body's result. Scenarios that stop, kill or crash the process run here,
// away from the test runner.
inline int run_in_child(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    return wait_child(pid);
}

// The termios fields that matter, compared as a whole.
inline bool same_modes(const termios& a, const termios& b) {
    for (int i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) return false;
    }
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace briskelm::test
