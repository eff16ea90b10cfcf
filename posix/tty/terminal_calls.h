// The terminal calls as the run makes them. A call that a signal interrupts (EINTR) is made
// again: the handlers are installed without SA_RESTART, so any signal can cut into one, and a
// tcsetattr given up that way leaves the user's terminal raw after the run. A change of modes
// counts only once the terminal shows it, since tcsetattr reports success when it made any part
// of the change. Each returns 0 or the errno of the failure, and is safe in a signal handler.
#pragma once

#include "posix/tty/terminal_control.h"

namespace briskelm {

int read_modes(const TerminalControl& control, int fd, termios& modes);
// Whether fd is a terminal: one that answers for its modes, or fails for another reason than not
// being a terminal (ENOTTY) or not being open (EBADF). A terminal that fails (EIO) is still the
// user's terminal, and the run says so when it cannot take it; isatty(3) would make it a file.
bool is_terminal(const TerminalControl& control, int fd);
// Sets the modes and reads them back; EIO when the terminal holds other modes than asked for.
int change_modes(const TerminalControl& control, int fd, const termios& wanted);
int read_window_size(const TerminalControl& control, int fd, winsize& size);
int read_foreground_group(const TerminalControl& control, int fd, pid_t& group);

// The fields that decide how the terminal treats keys and output: the input, output and local
// flags, the character size and parity, and the control characters. The line's speed and modem
// lines are not the run's business.
bool modes_match(const termios& a, const termios& b);

}  // namespace briskelm
