// Waiting for input on a descriptor without missing a signal: the flags that the signal
// handlers set are looked at before every wait, and a signal that comes during the wait ends
// it. Shared by the two key inputs.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace briskelm {

enum class InputWait {
    readable,         // input, end of input or an error is there for read(2) to report
    timed_out,        // the deadline passed first
    break_requested,  // SIGINT came from outside: Ctrl-Break
};

// Acts on the signal flags: SIGTERM or SIGHUP throws SignalEnding (the flag stays set, so any
// later wait ends the same way); repaint is called after SIGCONT, once a burst of SIGWINCH has
// settled, and every little while when the terminal is let go (it takes the terminal again
// and draws what is due); SIGINT is cleared and reported as true (Ctrl-Break). Call it with no
// signal held off: the repaint may wait, stopped, for the foreground.
bool take_signal_flags(const std::function<void()>& repaint);

// True when SIGINT, SIGTERM or SIGHUP came and has not been acted on: the next wait ends at
// once.
bool break_or_termination_pending();

// Waits until fd is readable or the deadline passes (no deadline: as long as it takes),
// acting on the flags before the wait, whenever a signal interrupts it and when a repaint that
// waits falls due. The signals that set flags are held back between the look at the flags and
// the start of the wait, so that one arriving in between still wakes it; the repaint runs with
// none held back (taking the terminal again may stop the process until fg, and a termination
// must end that stop), and the flags are looked at again after it.
InputWait wait_for_input(int fd, std::optional<std::chrono::steady_clock::time_point> deadline,
                         const std::function<void()>& repaint);

}  // namespace briskelm
