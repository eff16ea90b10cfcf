/*
 * Keeps signal flags that start at zero, one of them consumed on reading.
 */
#include "posix/signal_flags.h"

namespace briskelm::signal_flags {

volatile std::sig_atomic_t interrupt_requested = 0;
volatile std::sig_atomic_t repaint_requested = 0;
volatile std::sig_atomic_t termination_signal = 0;

bool take_repaint_request() {
    if (repaint_requested == 0) return false;
    // Requests set before this merge into one.
    repaint_requested = 0;
    return true;
}

}  // namespace briskelm::signal_flags
