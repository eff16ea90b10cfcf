// The only state a signal handler touches besides the prepared restore bytes: flags that the
// key input looks at when its wait is interrupted.
#pragma once

#include <csignal>

namespace briskelm::signal_flags {

// SIGINT sent from outside: counts as Ctrl-Break the next time line input reads a key.
extern volatile std::sig_atomic_t interrupt_requested;
// SIGWINCH or SIGCONT: the terminal must be taken again (after SIGCONT) and repainted.
extern volatile std::sig_atomic_t repaint_requested;

}  // namespace briskelm::signal_flags
