// The signals of a run on a terminal. While a SignalGuard lives:
//   SIGINT           sets signal_flags::interrupt_requested (Ctrl-Break at the next key read);
//                    in raw mode Ctrl-C is a key, so SIGINT can only come from outside
//   SIGTERM, SIGHUP  put the terminal back at once and set signal_flags::termination_signal;
//                    the run then ends with its files closed, and main() calls die_by_signal
//   SIGQUIT          puts the terminal back and ends the process by the signal (a core dump)
//   SIGTSTP          sets signal_flags::stop_requested: the run lets the terminal go and stops
//                    at its next wake point (stop_if_requested); on going on,
//                    signal_flags::continued
//   SIGCONT          sets signal_flags::continued: the terminal counts as let go (a SIGSTOP
//                    tells nothing) until the run takes it again and draws it in full
//   SIGWINCH         signal_flags::resized
//   SIGCHLD          signal_flags::child_changed: a door may have ended
// SIGINT, SIGTERM and SIGHUP also set signal_flags::ending_requested: redirected output that
// must wait is dropped from then on.
// Only the deadly signals act in their handlers (the terminal put back at once, whatever the
// run is doing); every other handler sets a flag and the run acts on it in its own flow, at the
// input wait and the write of an update. A new signal (a door's SIGCHLD) is one more row of the
// table in the .cpp with a handler that sets its flag, held off like the others.
//   SIGPIPE          ignored: a failed write to redirected output is not reported
//   SIGSEGV, SIGBUS, SIGILL, SIGABRT, std::terminate
//                    put the terminal back, then take their old course
// A signal that was ignored at start (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP: nohup, a job
// started in the background) stays ignored. No handler restarts an interrupted call, so that a
// wait in poll(2) or read(2) wakes up with EINTR and looks at the flags.
#pragma once

#include <signal.h>

#include "posix/job_control/signal_block.h"

namespace briskelm {

// The handled signals that are held off (SignalBlock) around every change of the restore point
// and between a look at the signal flags and the wait that follows; also the mask of every
// handler, so that no two of them run at once. Made from the one table of handled signals.
sigset_t held_signals();

// The signal mask of a wait that must wake for the handled signals (ppoll), made while held
// holds them off: the mask found when the SignalGuard was installed, so that a wait inside a
// hold nested in another still lets them through; with no guard, the mask found when held began.
const sigset_t& wake_mask(const SignalBlock& held);

class SignalGuard {
public:
    SignalGuard();  // saves the dispositions and installs the handlers; one guard at a time
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // The dispositions found at start again, and std::terminate's old handler. SIGPIPE stays
    // ignored: the last flush of redirected output must not kill the process. Idempotent.
    void put_back();

private:
    bool installed_ = false;
};

// The stop that SIGTSTP asked for, made by the run's flow with no signal held off: the
// terminal let go, the process stopped by SIGTSTP at its default action until it is continued
// (or at once going on, in an orphaned process group, where the kernel discards the stop), the
// handler installed again and signal_flags::continued set, so that the terminal is taken again.
// False when no stop was asked for.
bool stop_if_requested();

// Ends the process by signo as if it had never been caught: its default action, unblocked,
// raised. For main() after a run ended by SIGTERM or SIGHUP. Safe in a signal handler.
[[noreturn]] void die_by_signal(int signo);

}  // namespace briskelm
