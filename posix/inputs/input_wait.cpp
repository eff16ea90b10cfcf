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

// What the flags ask the run to do next. SIGTERM or SIGHUP throws SignalEnding instead.
enum class Due { nothing, stop, repaint };

// The flags that ask for a stop or a repaint, taken (cleared): what is due now.
Due take_due() {
    if (signal_flags::termination_signal != 0) {
        throw SignalEnding{static_cast<int>(signal_flags::termination_signal)};
    }
    if (signal_flags::stop_requested != 0) return Due::stop;
    const auto now = SteadyClock::now();
    bool repaint_now = terminal_ownership::take_continued();
    if (signal_flags::take_resized()) due_repaints.resize = now + resize_quiet_time;
    if (due_repaints.resize && now >= *due_repaints.resize) {
        due_repaints.resize.reset();
        repaint_now = true;
    }
    if (terminal_ownership::is_let_go() && now >= due_repaints.next_take_again) {
        due_repaints.next_take_again = now + take_again_interval;
        repaint_now = true;
    }
    return repaint_now ? Due::repaint : Due::nothing;
}

// Makes what is due, with no signal held off.
void act_on(Due due, const std::function<void()>& repaint) {
    if (due == Due::stop) {
        (void)stop_if_requested();
    } else if (due == Due::repaint && repaint) {
        repaint();
    }
}

bool take_interrupt() {
    if (signal_flags::interrupt_requested == 0) return false;
    signal_flags::interrupt_requested = 0;
    return true;
}

// One wait, made with the handled signals held off since the look at the flags: they are let
// through only inside ppoll. Nothing when the wait must be made again.
std::optional<InputWait> wait_once(int fd, std::optional<SteadyClock::time_point> deadline,
                                   const WakeAlso& also, const sigset_t& wake_mask) {
    if (take_interrupt()) return InputWait::break_requested;
    if (also.flag != nullptr && *also.flag != 0) return InputWait::also_ready;
    // A repaint that waits wakes the wait early; only the caller's deadline times it out.
    std::optional<SteadyClock::time_point> wake = deadline;
    if (const auto due = due_repaints.earliest()) wake = wake ? std::min(*wake, *due) : *due;
    pollfd watched[2] = {{fd, POLLIN, 0}, {also.fd, POLLIN, 0}};
    timespec timeout{};
    if (wake) timeout = time_left(*wake);
    const nfds_t count = also.fd >= 0 ? 2 : 1;
    const int ready = ::ppoll(watched, count, wake ? &timeout : nullptr, &wake_mask);
    if (ready > 0) return watched[0].revents != 0 ? InputWait::readable : InputWait::also_ready;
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
    for (;;) {
        Due due = Due::nothing;
        {
            const SignalBlock held(held_signals());
            due = take_due();
        }
        if (due == Due::nothing) return take_interrupt();
        act_on(due, repaint);
    }
}

bool break_or_termination_pending() {
    return signal_flags::interrupt_requested != 0 || signal_flags::termination_signal != 0;
}

InputWait wait_for_input(int fd, std::optional<SteadyClock::time_point> deadline,
                         const std::function<void()>& repaint, const WakeAlso& also) {
    for (;;) {
        Due due = Due::nothing;
        {
            const SignalBlock held(held_signals());
            due = take_due();
            if (due == Due::nothing) {
                if (const auto answer = wait_once(fd, deadline, also, wake_mask(held))) {
                    return *answer;
                }
            }
        }
        // A stop or a repaint that is due runs with nothing held off: the stop itself, and in
        // the background taking the terminal again stops the process until fg, and a
        // termination (kill %1) must still end that stop; a write of it that waits must wake
        // for a signal too. Then the flags are looked at again, before any wait.
        act_on(due, repaint);
    }
}

}  // namespace briskelm
