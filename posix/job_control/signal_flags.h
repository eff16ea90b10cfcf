// The only state a signal handler touches besides the restore point: flags that the run's flow
// acts on at its wake points (the input wait, the write of an update), which a signal ends.
// A new signal of the run (a door's SIGCHLD) is one more flag here, set by its handler and
// waited on through input_wait.h's WakeAlso.
#pragma once

#include <csignal>

namespace briskelm::signal_flags {

// SIGINT sent from outside: counts as Ctrl-Break the next time line input reads a key.
extern volatile std::sig_atomic_t interrupt_requested;
// SIGTERM or SIGHUP (the number; 0 when none came): the terminal has been put back already, the
// run must end with its files closed, and then the process ends by this signal.
extern volatile std::sig_atomic_t termination_signal;
// SIGINT, SIGTERM or SIGHUP came: the run is ending, so output that cannot be written now is
// dropped rather than waited for (a stopped terminal, a full pipe nobody reads). Never cleared.
extern volatile std::sig_atomic_t ending_requested;
// SIGTSTP: the run lets the terminal go and stops, at its next wake point (see run_signals.h).
extern volatile std::sig_atomic_t stop_requested;
// SIGCONT, or going on after a stop: the terminal must be taken again and the screen drawn in
// full. Taken only through terminal_ownership::take_continued, which lets the terminal go until
// then.
extern volatile std::sig_atomic_t continued;
// SIGWINCH: the window's size may have changed. Taken only through take_resized.
extern volatile std::sig_atomic_t resized;
// SIGCHLD: a child (the door) has ended, or stopped; the door's waits wake for it through
// input_wait.h's WakeAlso and clear it when they look.
extern volatile std::sig_atomic_t child_changed;

// True when the flag was set since the last call. Each is cleared as it is taken, before the
// repaint is done, so that a signal during the repaint asks for another one.
bool take_continued();
bool take_resized();

}  // namespace briskelm::signal_flags
