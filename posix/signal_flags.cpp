#include "posix/signal_flags.h"

namespace briskelm::signal_flags {

volatile std::sig_atomic_t interrupt_requested = 0;
volatile std::sig_atomic_t repaint_requested = 0;
volatile std::sig_atomic_t termination_signal = 0;

}  // namespace briskelm::signal_flags
