#include "posix/job_control/terminal_ownership.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "posix/descriptor_write.h"
#include "posix/interrupted_call.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"
#include "posix/tty/terminal_calls.h"

namespace briskelm::terminal_ownership {
namespace {

enum State : int { not_taken, taken, let_go_now, put_back_now };

// The restore string, in order: plain colours, auto-wrap on, then the cursor's own bytes: its
// shape when the run changed it, and the cursor shown while the run may have left it hidden
// (the display hands over both; see TerminalDisplay). Nothing already as the shell expects it
// is sent: the scrolling region is the whole screen from the run's first update on, which sets
// it so and nothing changes it after. It never moves the cursor: the run's last update left it
// where the next output belongs.
constexpr std::string_view restore_head = "\x1b[0m\x1b[?7h";

// CAN: ends an escape sequence that an update cut short left open, so that the bytes after it
// are read from their start.
constexpr std::string_view cancel_sequence = "\x18";

// The longest the restore string waits for a terminal that takes nothing (a stalled line, its
// output stopped by XOFF), before and after what the terminal holds is discarded: a termination
// or a stop must not wait for the line to come back.
constexpr int restore_wait_milliseconds = 200;

struct RestorePoint {
    volatile std::sig_atomic_t state = not_taken;
    const TerminalControl* control = nullptr;
    int modes_fd = -1;
    int output_fd = -1;
    bool has_termios = false;
    // The terminal may hold raw mode: the saved modes are due at the next put back or let go.
    bool modes_due = false;
    // The screen has been drawn on since the restore string was last sent.
    bool string_due = false;
    // An update went out in part only: the next bytes begin with CAN.
    volatile std::sig_atomic_t update_cut = 0;
    termios saved{};
    termios raw{};
    char bytes[64] = {};
    std::size_t length = 0;
};

RestorePoint point;

void build_bytes(std::string_view shape_reset) {
    std::size_t n = 0;
    for (std::string_view part : {restore_head, shape_reset}) {
        const std::size_t room = sizeof point.bytes - n;
        const std::size_t take = std::min(part.size(), room);
        if (take > 0) std::memcpy(point.bytes + n, part.data(), take);
        n += take;
    }
    point.length = n;
}

// Whether the run's process group owns the terminal. A terminal that does not tell (not the
// controlling one: no process group) counts as owned.
bool in_foreground() {
    if (point.modes_fd < 0) return true;
    pid_t foreground = -1;
    return read_foreground_group(*point.control, point.modes_fd, foreground) != 0 ||
           foreground == ::getpgrp();
}

bool write_bounded(std::string_view bytes) {
    const WriteWait bounded{.most_milliseconds = restore_wait_milliseconds};
    if (point.update_cut != 0 && !write_all(point.output_fd, cancel_sequence, bounded)) {
        return false;
    }
    point.update_cut = 0;
    return write_all(point.output_fd, bytes, bounded);
}

// The restore string. A terminal that takes nothing more (its reader gone quiet) still holds
// what the run wrote before: that is thrown away (it would be drawn over at once anyway), so
// that the string fits and reaches the screen once the line moves again. CAN first, since the
// discarded bytes may end in the middle of a sequence.
void write_restore_string() {
    const std::string_view bytes{point.bytes, point.length};
    if (write_bounded(bytes)) return;
    (void)::tcflush(point.output_fd, TCOFLUSH);
    point.update_cut = 1;
    (void)write_bounded(bytes);
}

// The restore string and the saved modes, each when due, unless another process group owns the
// terminal now: its screen and modes are that group's business then, and a change of modes
// from the background would stop the process (SIGTTOU). The caller holds the handled signals
// off, or is their handler.
void hand_over(State after) {
    if (point.state == not_taken) return;  // never taken: nothing to put back
    const bool string_due = point.string_due && point.output_fd >= 0;
    if ((string_due || point.modes_due) && in_foreground()) {
        if (string_due) write_restore_string();
        point.string_due = false;
        if (point.modes_due) {
            point.modes_due = change_modes(*point.control, point.modes_fd, point.saved) != 0;
        }
    }
    if (point.state != put_back_now) point.state = after;
}

// An update goes on only while the terminal is taken and nothing asks for it to be let go: after
// a stop or a SIGCONT it could land over the shell. A break leaves it going: the screen still
// shows it.
bool update_goes_on() {
    return point.state == taken && signal_flags::stop_requested == 0 &&
           signal_flags::continued == 0;
}

bool update_given_up() {
    return !update_goes_on();
}

// Sets raw mode with the handled signals and SIGTTOU let through, SIGTTOU at its default
// action, so that from the background the kernel stops the process until the shell continues
// it in the foreground, and a signal that ends the run cuts into the wait.
int set_raw_mode(const sigset_t& wake) {
    sigset_t mask = wake;
    sigdelset(&mask, SIGTTOU);
    sigset_t previous;
    ::pthread_sigmask(SIG_SETMASK, &mask, &previous);
    // Not retry_interrupted: the tries stop as soon as a termination came or a stop was asked
    // for, since the interruption is then the answer. A break goes on: its screen must be seen.
    int error = EINTR;
    for (int tries = 0; tries < terminal_call_tries && error == EINTR; ++tries) {
        if (signal_flags::termination_signal != 0 || signal_flags::stop_requested != 0 ||
            point.state != let_go_now) {
            break;
        }
        error = point.control->set_attributes(point.modes_fd, point.raw);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (error != 0) return error;
    termios now{};
    if (const int read_error = read_modes(*point.control, point.modes_fd, now)) return read_error;
    return modes_match(now, point.raw) ? 0 : EIO;
}

bool sigttou_ignored() {
    struct sigaction now {};
    ::sigaction(SIGTTOU, nullptr, &now);
    return now.sa_handler == SIG_IGN;
}

}  // namespace

void take(const TerminalControl& control, int modes_fd, const termios* saved, const termios* raw,
          int output_fd) {
    const SignalBlock held(held_signals());
    point.control = &control;
    point.modes_fd = modes_fd;
    point.output_fd = output_fd;
    point.has_termios = saved != nullptr && raw != nullptr && modes_fd >= 0;
    if (point.has_termios) {
        point.saved = *saved;
        point.raw = *raw;
    }
    point.modes_due = point.has_termios;
    point.string_due = true;
    point.update_cut = 0;
    build_bytes({});
    point.state = taken;
}

void give_up() {
    const SignalBlock held(held_signals());
    if (point.state != taken) return;
    point.string_due = false;
    hand_over(put_back_now);
}

void forget() {
    const SignalBlock held(held_signals());
    point.state = not_taken;
    point.control = nullptr;
    point.modes_fd = -1;
    point.output_fd = -1;
    point.has_termios = false;
    point.modes_due = false;
    point.string_due = false;
}

void set_cursor_shape_reset(std::string_view bytes) {
    const SignalBlock held(held_signals());
    build_bytes(bytes);
}

void put_back() {
    const SignalBlock held(held_signals());
    hand_over(put_back_now);
}

void let_go() {
    const SignalBlock held(held_signals());
    hand_over(let_go_now);
}

bool take_continued() {
    // Looked at first without a hold: every wait asks, and a SIGCONT that comes after the look
    // is taken by the next one, as one that came after the answer would be.
    if (signal_flags::continued == 0) return false;
    const SignalBlock held(held_signals());
    if (!signal_flags::take_continued()) return false;
    if (point.state == taken) point.state = let_go_now;
    return true;
}

// Which way the run comes back to the foreground: the kernel's. A change of modes from the
// background with SIGTTOU at its default action stops the process until the shell continues it
// in the foreground, so the look at the foreground and the change are one step, which no `fg`
// can overtake, and a job continued in the background (`bg`, `kill -CONT`) stops at once, as
// vim and less do, instead of running on with the terminal let go. Where the caller ignores
// SIGTTOU the kernel would let the change through from the background: then the foreground is
// looked at first, and the waits try again every little while until it is the run's (see
// input_wait.cpp). An orphaned process group gets EIO instead of the stop, and tries again the
// same way.
TakeAgain take_again() {
    (void)take_continued();
    sigset_t wake;
    {
        const SignalBlock held(held_signals());
        if (point.state == taken) return TakeAgain::taken_already;
        if (point.state != let_go_now) return TakeAgain::put_back;
        if (point.has_termios) {
            if (sigttou_ignored() && !in_foreground()) return TakeAgain::let_go;
            // From here on the terminal may hold raw mode, whatever cuts in.
            point.modes_due = true;
        }
        wake = wake_mask(held);
    }
    const int error = point.has_termios ? set_raw_mode(wake) : 0;
    const SignalBlock held(held_signals());
    if (point.state == put_back_now) {
        // A termination put the terminal back while raw mode was being set, perhaps before the
        // change went through: the saved modes once more.
        point.modes_due = point.has_termios;
        hand_over(put_back_now);
        return TakeAgain::put_back;
    }
    if (error != 0) return TakeAgain::let_go;
    point.state = taken;
    point.string_due = true;
    // A SIGCONT that came meanwhile is the one that ended the kernel's stop: acted on already.
    signal_flags::continued = 0;
    return TakeAgain::taken_again;
}

bool is_let_go() {
    return point.state == let_go_now || signal_flags::continued != 0;
}

bool write_update(std::string_view bytes) {
    const SignalBlock held(held_signals());
    if (!update_goes_on() || point.output_fd < 0) return false;
    const WriteWait waking{
        .wake_mask = &wake_mask(held), .give_up = update_given_up, .may_write = update_goes_on};
    if (point.update_cut != 0) {
        if (!write_all(point.output_fd, cancel_sequence, waking)) return false;
        point.update_cut = 0;
    }
    // Marked cut while it is on its way, for a handler that runs while the write waits.
    point.update_cut = 1;
    const std::size_t written = write_bytes(point.output_fd, bytes, waking);
    if (written == bytes.size() || written == 0) point.update_cut = 0;
    return written == bytes.size();
}

}  // namespace briskelm::terminal_ownership
