// Opening again what a descriptor writes to, as a descriptor of the run's own: the screen's
// non-blocking copy, and the screen of a keyboard whose standard output went elsewhere. Not for
// a signal handler: the paths are built in strings.
#pragma once

namespace briskelm {

// How a path is opened: open(2), made again when a signal interrupts it; a test's stand-in
// sees which paths are tried, in which order.
using OpenPath = int (*)(const char* path, int flags);
int open_path(const char* path, int flags);

// The terminal that fd is, opened with flags: by its name (ttyname_r, which needs no /proc),
// else through /dev/tty when fd is the run's controlling terminal (another terminal must not
// be drawn on). -1 when neither opens.
int open_terminal_again(int fd, int flags, OpenPath open = open_path);

// A descriptor of its own for writing to what fd writes to, opened anew with O_NONBLOCK, so
// that a write that must wait returns EAGAIN and the wait can wake for a signal (O_NONBLOCK set
// on fd itself would change the open file that the shell shares): through /proc/self/fd,
// which reaches any file; without /proc, or when that fails, a terminal as
// open_terminal_again opens it. -1 when no copy opens: the caller writes to fd, whose writes
// may then block, a stopped terminal (XOFF) holding them with the signals held off, and the
// restore string's bounded write at a stop or a termination with them.
int open_nonblocking_copy(int fd, OpenPath open = open_path);

}  // namespace briskelm
