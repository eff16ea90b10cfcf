/*
 * Passes each request to a TerminalControl through one shared retry and hands back its errno.
 * change_modes builds on read_modes and modes_match, so its 0 means that the read-back agreed in
 * every compared field. No state is kept between calls.
 */
#include "posix/tty/terminal_calls.h"

#include <cerrno>

#include "posix/interrupted_call.h"

namespace briskelm {
namespace {

// The TerminalControl's calls return an errno (0: done); made again while it is EINTR.
template <class Call>
int uninterrupted(Call call) {
    return retry_interrupted_errno(call, terminal_call_tries);
}

}  // namespace

int read_modes(const TerminalControl& control, int fd, termios& modes) {
    return uninterrupted([&] { return control.get_attributes(fd, modes); });
}

bool is_terminal(const TerminalControl& control, int fd) {
    termios modes{};
    const int error = read_modes(control, fd, modes);
    // Only the errno counts here, the modes read are dropped: 0 and EIO both give true.
    return error != ENOTTY && error != EBADF;
}

int change_modes(const TerminalControl& control, int fd, const termios& wanted) {
    if (const int error = uninterrupted([&] { return control.set_attributes(fd, wanted); })) {
        return error;
    }
    termios now{};
    // An error from here on does not mean unchanged modes: the set before it has already reported
    // success.
    if (const int error = read_modes(control, fd, now)) return error;
    return modes_match(now, wanted) ? 0 : EIO;
}

int read_window_size(const TerminalControl& control, int fd, winsize& size) {
    return uninterrupted([&] { return control.window_size(fd, size); });
}

int read_foreground_group(const TerminalControl& control, int fd, pid_t& group) {
    return uninterrupted([&] { return control.foreground_group(fd, group); });
}

bool modes_match(const termios& a, const termios& b) {
    // CS7 against CS8 is a mismatch; a difference in CREAD or CLOCAL alone is not.
    constexpr tcflag_t character_format = CSIZE | PARENB | PARODD;
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_lflag != b.c_lflag ||
        (a.c_cflag & character_format) != (b.c_cflag & character_format)) {
        return false;
    }
    for (int i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) return false;
    }
    return true;
}

}  // namespace briskelm
