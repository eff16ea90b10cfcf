/*
 * Holds the run's signal flags, all zero until set; two are consumed here through a shared
 * test-and-clear helper.
 */
#include "posix/job_control/signal_flags.h"

namespace briskelm::signal_flags {

volatile std::sig_atomic_t interrupt_requested = 0;
volatile std::sig_atomic_t termination_signal = 0;
volatile std::sig_atomic_t ending_requested = 0;
volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t child_changed = 0;

namespace {

// Flags do not count: two SIGWINCHs before a call give one true, then false.
bool take(volatile std::sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
}

}  // namespace

bool take_continued() {
    return take(continued);
}

bool take_resized() {
    return take(resized);
}

}  // namespace briskelm::signal_flags
