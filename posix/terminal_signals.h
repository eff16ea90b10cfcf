// The signals of a run on a terminal. While a SignalGuard lives:
//   SIGINT           sets signal_flags::interrupt_requested (Ctrl-Break at the next key read);
//                    in raw mode Ctrl-C is a key, so SIGINT can only come from outside
//   SIGTERM, SIGHUP  put the terminal back at once and set signal_flags::termination_signal;
//                    the run then ends with its files closed, and main() calls die_by_signal
//   SIGQUIT          puts the terminal back and ends the process by the signal (a core dump)
//   SIGTSTP          puts the terminal back and stops; on going on, raw mode again and a repaint
//   SIGCONT          raw mode again (in the foreground) and signal_flags::repaint_requested
//   SIGWINCH         signal_flags::repaint_requested
//   SIGPIPE          ignored: a failed write to redirected output is not reported
//   SIGSEGV, SIGBUS, SIGILL, SIGABRT, std::terminate
//                    put the terminal back, then take their old course
// A signal that was ignored at start (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP: nohup, a job
// started in the background) stays ignored. No handler restarts an interrupted call, so that a
// wait in poll(2) or read(2) wakes up with EINTR and looks at the flags.
#pragma once

namespace briskelm {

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

// Ends the process by signo as if it had never been caught: its default action, unblocked,
// raised. For main() after a run ended by SIGTERM or SIGHUP. Safe in a signal handler.
[[noreturn]] void die_by_signal(int signo);

}  // namespace briskelm
