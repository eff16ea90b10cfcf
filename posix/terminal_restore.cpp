#include "posix/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "posix/terminal_calls.h"
#include "posix/terminal_write.h"

namespace briskelm::terminal_restore {
namespace {

enum State : int { unheld, held_now, stopped, released };

// The restore string, in order: plain colours, auto-wrap on, then the cursor's own bytes: its
// shape when the run changed it, and the cursor shown while the run may have left it hidden
// (the display hands over both; see TerminalDisplay). Nothing already as the shell expects it
// is sent: the scrolling region is the whole screen from the run's first update on, which sets
// it so and nothing changes it after. It never moves the cursor: the run's last update left it
// where the next output belongs.
constexpr std::string_view restore_head = "\x1b[0m\x1b[?7h";
constexpr std::string_view restore_tail{};  // nothing follows the cursor's bytes

struct RestorePoint {
    volatile std::sig_atomic_t state = unheld;
    const TerminalControl* control = nullptr;
    int input_fd = -1;
    int output_fd = -1;
    bool has_termios = false;
    // Let go, but the terminal has not yet shown the saved modes: the next restore sets them.
    bool modes_due = false;
    termios saved{};
    termios raw{};
    char bytes[64] = {};
    std::size_t length = 0;
};

RestorePoint point;

void build_bytes(std::string_view shape_reset) {
    std::size_t n = 0;
    for (std::string_view part : {restore_head, shape_reset, restore_tail}) {
        const std::size_t room = sizeof point.bytes - n;
        const std::size_t take = std::min(part.size(), room);
        if (take > 0) std::memcpy(point.bytes + n, part.data(), take);
        n += take;
    }
    point.length = n;
}

// Sets the saved modes when they are due; they stay due while the terminal does not take them.
void put_back_modes() {
    if (point.modes_due) {
        point.modes_due = change_modes(*point.control, point.input_fd, point.saved) != 0;
    }
}

}  // namespace

sigset_t terminal_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) {
        sigaddset(&set, signo);
    }
    return set;
}

void arm(const TerminalControl& control, int input_fd, const termios* saved, const termios* raw,
         int output_fd) {
    point.control = &control;
    point.input_fd = input_fd;
    point.output_fd = output_fd;
    point.has_termios = saved != nullptr && raw != nullptr && input_fd >= 0;
    if (point.has_termios) {
        point.saved = *saved;
        point.raw = *raw;
    }
    point.modes_due = false;
    build_bytes({});
    point.state = held_now;
}

void withdraw() {
    if (point.state != held_now) return;
    point.state = released;
    point.modes_due = point.has_termios;
    put_back_modes();
}

void disarm() {
    point.state = unheld;
    point.control = nullptr;
    point.input_fd = -1;
    point.output_fd = -1;
    point.has_termios = false;
    point.modes_due = false;
}

void set_cursor_shape_reset(std::string_view bytes) {
    build_bytes(bytes);
}

void restore(Release why) {
    if (point.state == unheld) return;  // never taken: nothing to put back
    if (point.state == held_now) {
        if (point.output_fd >= 0) write_all(point.output_fd, {point.bytes, point.length});
        point.modes_due = point.has_termios;
    }
    if (point.state != released) point.state = why == Release::stop ? stopped : released;
    put_back_modes();
}

bool retake() {
    if (point.state != held_now && point.state != stopped) return false;
    if (point.has_termios) {
        // A background process that sets the terminal's modes is stopped by SIGTTOU; the
        // terminal stays released until the job is in the foreground again. A terminal that
        // does not tell its foreground (not the controlling one: no process group) counts as
        // the foreground.
        pid_t foreground = -1;
        if (read_foreground_group(*point.control, point.input_fd, foreground) == 0 &&
            foreground != ::getpgrp()) {
            return point.state == held_now;
        }
        if (change_modes(*point.control, point.input_fd, point.raw) != 0) {
            // Which modes the terminal holds now is not known: the saved ones are due at the end.
            point.modes_due = true;
            return point.state == held_now;
        }
    }
    point.modes_due = false;
    point.state = held_now;
    return true;
}

bool write_while_held(std::string_view bytes) {
    if (point.state != held_now || point.output_fd < 0) return false;
    return write_all(point.output_fd, bytes);
}

}  // namespace briskelm::terminal_restore
