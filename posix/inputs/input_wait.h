// Waiting for input on a descriptor without missing a signal: the flags that the signal
// handlers set are looked at before every wait, and a signal that comes during the wait ends
// it. Shared by the two key inputs. The wait is the run's main wake point: a stop asked for by
// SIGTSTP is made here, and the terminal taken again after SIGCONT (see run_signals.h).
//
// A caller that must also wake for something else, a door's child process and its
// pseudo-terminal for instance, passes a WakeAlso: the wait then ends as well when that
// descriptor is readable or that flag is set. The flag is looked at with the handled signals
// held off, just before the wait lets them through, so a signal that sets it cannot be missed
// as long as it is one of the held ones: a SIGCHLD joins as one more row of run_signals.cpp's
// table (held off, its handler setting a flag of signal_flags.h) and its flag here. The caller
// clears the flag when it acts on it.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

namespace briskelm {

enum class InputWait {
    readable,         // input, end of input or an error is there for read(2) to report
    timed_out,        // the deadline passed first
    break_requested,  // SIGINT came from outside: Ctrl-Break
    also_ready,       // the WakeAlso's descriptor is readable or its flag is set
};

// What else ends a wait: a descriptor that becomes readable (-1: none), a flag that a signal's
// handler sets (null: none).
struct WakeAlso {
    int fd = -1;
    const volatile std::sig_atomic_t* flag = nullptr;
};

// Acts on the signal flags: SIGTERM or SIGHUP throws SignalEnding (the flag stays set, so any
// later wait ends the same way); a stop asked for is made (stop_if_requested); repaint is
// called after SIGCONT, once a burst of SIGWINCH has settled, and every little while when the
// terminal is let go (it takes the terminal again and draws what is due); SIGINT is cleared and
// reported as true (Ctrl-Break). Call it with no signal held off: the stop and the repaint may
// wait, stopped, for the foreground.
bool take_signal_flags(const std::function<void()>& repaint);

// True when SIGINT, SIGTERM or SIGHUP came and has not been acted on: the next wait ends at
// once.
bool break_or_termination_pending();

// Waits until fd is readable, the deadline passes (no deadline: as long as it takes) or also is
// ready, acting on the flags before the wait, whenever a signal interrupts it and when a repaint
// that waits falls due. The signals that set flags are held back between the look at the flags
// and the start of the wait, so that one arriving in between still wakes it; the stop and the
// repaint run with none held back (taking the terminal again may stop the process until fg, and
// a termination must end that stop), and the flags are looked at again after them.
InputWait wait_for_input(int fd, std::optional<std::chrono::steady_clock::time_point> deadline,
                         const std::function<void()>& repaint, const WakeAlso& also = {});

}  // namespace briskelm
