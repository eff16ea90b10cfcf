// A guard that holds a set of signals back for its lifetime: any of them that comes meanwhile is
// delivered when the guard ends.
#pragma once

#include <signal.h>

namespace briskelm {

class SignalBlock {
public:
    explicit SignalBlock(const sigset_t& signals) {
        ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
    }
    ~SignalBlock() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

    // The mask found when the guard began. A wait that must wake for the handled signals
    // waits with wake_mask (run_signals.h) instead, which stays right in a nested guard.
    const sigset_t& previous() const { return previous_; }

private:
    sigset_t previous_;
};

}  // namespace briskelm
