/*
 * Forwards each call of the interface to the operating system and turns its -1 into the errno,
 * through one constant object without state that all callers share.
 */
#include "posix/tty/terminal_control.h"

#include <unistd.h>

#include <cerrno>

namespace briskelm {
namespace {

int error_of(int result) {
    return result == -1 ? errno : 0;
}

class SystemTerminalControl final : public TerminalControl {
public:
    int get_attributes(int fd, termios& modes) const noexcept override {
        return error_of(::tcgetattr(fd, &modes));
    }
    int set_attributes(int fd, const termios& modes) const noexcept override {
        return error_of(::tcsetattr(fd, TCSANOW, &modes));
    }
    int window_size(int fd, winsize& size) const noexcept override {
        return error_of(::ioctl(fd, TIOCGWINSZ, &size));
    }
    int foreground_group(int fd, pid_t& group) const noexcept override {
        // The result is both value and failure mark, so after a failure group holds -1.
        group = ::tcgetpgrp(fd);
        return error_of(group);
    }
};

const SystemTerminalControl system_control;

}  // namespace

const TerminalControl& system_terminal_control() {
    return system_control;
}

}  // namespace briskelm
