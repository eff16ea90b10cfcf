/*
 * Opens a second descriptor for what fd refers to by trying paths in turn, from /proc/self/fd to
 * the terminal's name to /dev/tty, each with the caller's flags.
 */
#include "posix/tty/terminal_reopen.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "posix/interrupted_call.h"

namespace briskelm {

int open_path(const char* path, int flags) {
    return retry_interrupted([&] { return ::open(path, flags); });
}

int open_terminal_again(int fd, int flags, OpenPath open) {
    char name[PATH_MAX];
    // ttyname_r returns the error number itself, not -1. A name that is found but does not open
    // still falls through to /dev/tty.
    if (::ttyname_r(fd, name, sizeof name) == 0) {
        const int copy = open(name, flags);
        if (copy >= 0) return copy;
    }
    // tcgetsid answers only for the caller's controlling terminal, which /dev/tty opens.
    if (::tcgetsid(fd) == -1) return -1;
    return open("/dev/tty", flags);
}

int open_nonblocking_copy(int fd, OpenPath open) {
    // O_NOCTTY keeps the open from giving the process a controlling terminal.
    constexpr int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int copy = open(path.c_str(), flags);
    return copy >= 0 ? copy : open_terminal_again(fd, flags, open);
}

}  // namespace briskelm
