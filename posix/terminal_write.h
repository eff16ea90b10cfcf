// The one loop that hands bytes to a file descriptor, for the terminal and for redirected
// standard output alike. Safe in a signal handler: it calls only write(2) and poll(2).
#pragma once

#include <string_view>

namespace briskelm {

// Writes every byte, going on after a partial write, EINTR, and EAGAIN on a descriptor left
// non-blocking. False when the descriptor refuses (EPIPE, EIO, ENOSPC, ...): the rest is lost.
bool write_all(int fd, std::string_view bytes);

}  // namespace briskelm
