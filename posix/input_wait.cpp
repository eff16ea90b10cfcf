/*
 * Waits for input, a deadline or a signal, without missing a signal that comes just before the
 * wait. The signals are held back while their flags are looked at, and ppoll swaps in the previous
 * mask atomically as it starts to wait, so one arriving in between interrupts the poll. The loop
 * then looks at the flags again.
 */
#include "posix/input_wait.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

#include "core/endings.h"
#include "posix/signal_block.h"
#include "posix/signal_flags.h"

namespace briskelm {
namespace {

// The signals whose handlers set the flags.
sigset_t flag_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signo : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}) sigaddset(&set, signo);
    return set;
}

timespec time_left(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
        deadline - std::chrono::steady_clock::now());
    // ppoll refuses a negative timeout, so a deadline already passed becomes zero, one look
    // without waiting; 1.5 s left gives {1, 500000000}.
    if (left.count() <= 0) return {0, 0};
    return {static_cast<std::time_t>(left.count() / 1'000'000'000),
            static_cast<long>(left.count() % 1'000'000'000)};
}

}  // namespace

bool take_signal_flags(const std::function<void()>& repaint) {
    // Termination goes before repaint and break, and its flag stays set here, while a break is
    // cleared and so reported once.
    if (signal_flags::termination_signal != 0) {
        throw SignalEnding{static_cast<int>(signal_flags::termination_signal)};
    }
    if (signal_flags::take_repaint_request() && repaint) repaint();
    if (signal_flags::interrupt_requested != 0) {
        signal_flags::interrupt_requested = 0;
        return true;
    }
    return false;
}

bool break_or_termination_pending() {
    return signal_flags::interrupt_requested != 0 || signal_flags::termination_signal != 0;
}

InputWait wait_for_input(int fd, std::optional<std::chrono::steady_clock::time_point> deadline,
                         const std::function<void()>& repaint) {
    for (;;) {
        const SignalBlock held(flag_signals());
        if (take_signal_flags(repaint)) return InputWait::break_requested;
        pollfd watched{fd, POLLIN, 0};
        timespec timeout{};
        // Worked out anew on each turn, so that interruptions do not push the deadline back.
        if (deadline) timeout = time_left(*deadline);
        const int ready = ::ppoll(&watched, 1, deadline ? &timeout : nullptr, &held.previous());
        if (ready > 0) return InputWait::readable;
        if (ready == 0) return InputWait::timed_out;
        if (errno == EINTR || errno == EAGAIN) continue;
        // poll itself failed (a bad descriptor): the read that follows reports it.
        return InputWait::readable;
    }
}

}  // namespace briskelm
