#include "posix/inputs/input_wait.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "core/endings.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"
#include "posix/job_control/terminal_ownership.h"

namespace briskelm {
namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A window being dragged sends a SIGWINCH every few milliseconds: the screen is drawn once the
// size has stayed the same this long, with the latest size, instead of once per signal.
constexpr auto resize_quiet_time = 40ms;
// How often a terminal that is let go while the run goes on (SIGTTOU ignored by the caller, an
// orphaned process group, raw mode refused) is tried again.
constexpr auto take_again_interval = 200ms;

// When the repaints that wait are due; the run's own state, set and read outside the handlers.
struct DueRepaints {
    std::optional<SteadyClock::time_point> resize;
    SteadyClock::time_point next_take_again{};

    // The earliest of them, for the wait.
    std::optional<SteadyClock::time_point> earliest() const {
        std::optional<SteadyClock::time_point> due = resize;
        if (terminal_ownership::is_let_go()) {
            due = due ? std::min(*due, next_take_again) : next_take_again;
        }
        return due;
    }
};

DueRepaints due_repaints;

timespec time_left(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return {0, 0};
    return {static_cast<std::time_t>(left.count() / 1'000'000'000),
            static_cast<long>(left.count() % 1'000'000'000)};
}

// The flags that ask for a repaint, taken (cleared): true when one is due now. SIGTERM or
// SIGHUP throws SignalEnding instead.
bool take_repaint_due() {
    if (signal_flags::termination_signal != 0) {
        throw SignalEnding{static_cast<int>(signal_flags::termination_signal)};
    }
    const auto now = SteadyClock::now();
    bool repaint_now = signal_flags::take_continued();
    if (signal_flags::take_resized()) due_repaints.resize = now + resize_quiet_time;
    if (due_repaints.resize && now >= *due_repaints.resize) {
        due_repaints.resize.reset();
        repaint_now = true;
    }
    if (terminal_ownership::is_let_go() && now >= due_repaints.next_take_again) {
        due_repaints.next_take_again = now + take_again_interval;
        repaint_now = true;
    }
    return repaint_now;
}

bool take_interrupt() {
    if (signal_flags::interrupt_requested == 0) return false;
    signal_flags::interrupt_requested = 0;
    return true;
}

// One wait, made with the handled signals held off since the look at the flags: they are let
// through only inside ppoll. Nothing when the wait must be made again.
std::optional<InputWait> wait_once(int fd, std::optional<SteadyClock::time_point> deadline,
                                   const sigset_t& wake_mask) {
    if (take_interrupt()) return InputWait::break_requested;
    // A repaint that waits wakes the wait early; only the caller's deadline times it out.
    std::optional<SteadyClock::time_point> wake = deadline;
    if (const auto due = due_repaints.earliest()) wake = wake ? std::min(*wake, *due) : *due;
    pollfd watched{fd, POLLIN, 0};
    timespec timeout{};
    if (wake) timeout = time_left(*wake);
    const int ready = ::ppoll(&watched, 1, wake ? &timeout : nullptr, &wake_mask);
    if (ready > 0) return InputWait::readable;
    if (ready == 0) {
        if (deadline && SteadyClock::now() >= *deadline) return InputWait::timed_out;
        return std::nullopt;
    }
    // EINTR: a signal ended the wait, and its flags are looked at before the next one.
    if (errno == EINTR || errno == EAGAIN) return std::nullopt;
    // poll itself failed (a bad descriptor): the read that follows reports it.
    return InputWait::readable;
}

}  // namespace

bool take_signal_flags(const std::function<void()>& repaint) {
    if (take_repaint_due() && repaint) repaint();
    return take_interrupt();
}

bool break_or_termination_pending() {
    return signal_flags::interrupt_requested != 0 || signal_flags::termination_signal != 0;
}

InputWait wait_for_input(int fd, std::optional<SteadyClock::time_point> deadline,
                         const std::function<void()>& repaint) {
    for (;;) {
        bool repaint_now = false;
        {
            const SignalBlock held(held_signals());
            repaint_now = take_repaint_due();
            if (!repaint_now) {
                if (const auto answer = wait_once(fd, deadline, wake_mask(held))) return *answer;
            }
        }
        // A repaint that is due runs with nothing held off: in the background taking the
        // terminal again stops the process until fg, and a termination (kill %1) must still end
        // that stop; a write of it that waits must wake for a signal too. Then the flags are
        // looked at again, before any wait.
        if (repaint_now && repaint) repaint();
    }
}

}  // namespace briskelm
