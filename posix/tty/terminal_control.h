// The calls that read and change the terminal, behind one interface so that a test can make any
// one of them fail: the modes (termios), the window's size, the foreground process group. Each
// returns 0 or the errno of its failure. The restore point makes these calls from signal
// handlers, so every version must be safe there: no allocation, no exception, no lock.
#pragma once

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

namespace briskelm {

class TerminalControl {
public:
    virtual ~TerminalControl() = default;

    virtual int get_attributes(int fd, termios& modes) const noexcept = 0;
    // Applied at once (TCSANOW): keys typed ahead must stay.
    virtual int set_attributes(int fd, const termios& modes) const noexcept = 0;
    virtual int window_size(int fd, winsize& size) const noexcept = 0;
    virtual int foreground_group(int fd, pid_t& group) const noexcept = 0;
};

// The operating system's calls, one system call each.
const TerminalControl& system_terminal_control();

}  // namespace briskelm
