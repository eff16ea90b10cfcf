// The one loop that hands bytes to a file descriptor, for the terminal, redirected standard
// output and standard error alike. Safe in a signal handler: it calls only write(2), poll(2),
// ppoll(2) and clock_gettime(2), each async-signal-safe, and allocates nothing.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string_view>

namespace briskelm {

// How a write waits while the descriptor takes nothing more for now (EAGAIN on a non-blocking
// one), and when it gives up.
struct WriteWait {
    // The signal mask of the wait (ppoll): the signals that it lets through end the wait, and
    // their handlers run there. Null: the wait keeps the mask as it is.
    const sigset_t* wake_mask = nullptr;
    // The longest the write waits in all, in milliseconds; negative: as long as it takes.
    int most_milliseconds = -1;
    // Asked before every wait and after a signal cut into the write: true drops the rest.
    bool (*give_up)() = nullptr;
    // Not 0: every write is of at most this many bytes and waits first until the descriptor is
    // writable. For a pipe, with PIPE_BUF: a pipe that polls writable takes that much at once,
    // so a blocking pipe never holds the write and the wait alone can be woken by a signal.
    std::size_t wait_first_and_write_at_most = 0;
    // Asked before every write(2), even when the descriptor takes bytes now: false drops the
    // rest. Null: what can go out now goes out, and only a wait is given up (standard output
    // after a break). For the terminal, which must not be written once it is let go (a stop
    // that came while the write waited) or put back.
    bool (*may_write)() = nullptr;
};

// Writes the bytes, going on after a partial write, a signal and EAGAIN, until all are written,
// the descriptor refuses (EPIPE, EIO, ENOSPC, ...), or the wait gives up. Returns how many were
// written.
std::size_t write_bytes(int fd, std::string_view bytes, const WriteWait& wait = {});

// Writes every byte; false when fewer went out (see write_bytes): the rest is lost.
inline bool write_all(int fd, std::string_view bytes, const WriteWait& wait = {}) {
    return write_bytes(fd, bytes, wait) == bytes.size();
}

}  // namespace briskelm
