// The only state a signal handler touches besides the prepared restore bytes: flags that the
// key input looks at when its wait is interrupted.
#pragma once

#include <csignal>

namespace briskelm::signal_flags {

// SIGINT sent from outside: counts as Ctrl-Break the next time line input reads a key.
extern volatile std::sig_atomic_t interrupt_requested;
// SIGWINCH or SIGCONT: the terminal must be taken again (after SIGCONT) and repainted. Taken
// only through take_repaint_request.
extern volatile std::sig_atomic_t repaint_requested;
// SIGTERM or SIGHUP (the number; 0 when none came): the terminal has been put back already, the
// run must end with its files closed, and then the process ends by this signal.
extern volatile std::sig_atomic_t termination_signal;

// True when a repaint was asked for since the last call. The request is cleared as it is taken,
// before the repaint is done, so that a resize during the repaint asks for another one.
bool take_repaint_request();

}  // namespace briskelm::signal_flags
