// SIGCHLD as a flag that the door's waits look at, so that the end of the door wakes them.
#pragma once

#include <signal.h>

namespace briskelm {

// While it lives, SIGCHLD sets a flag (taken by take_child_exited) and ends the wait it comes
// in; the disposition found before comes back when it goes.
class ChildExitWatch {
public:
    ChildExitWatch();
    ~ChildExitWatch();
    ChildExitWatch(const ChildExitWatch&) = delete;
    ChildExitWatch& operator=(const ChildExitWatch&) = delete;

private:
    struct sigaction previous_ {};
};

// True when a child has ended since the last call.
bool take_child_exited();

// The signals that the door's waits hold off between a look at the flags and the wait: the
// run's handled signals and SIGCHLD.
sigset_t door_wait_signals();

}  // namespace briskelm
