/*
 * Turns SIGCHLD into a flag while a watch object lives, and extends the run's held signals with
 * SIGCHLD for the waits.
 */
#include "posix/door/child_exit.h"

#include <csignal>

#include "posix/job_control/run_signals.h"

namespace briskelm {
namespace {

volatile std::sig_atomic_t child_exited = 0;

void on_child(int) {
    child_exited = 1;
}

}  // namespace

ChildExitWatch::ChildExitWatch() {
    struct sigaction action {};
    action.sa_handler = on_child;
    // The run's held signals stay blocked while the handler runs.
    action.sa_mask = door_wait_signals();
    action.sa_flags = SA_NOCLDSTOP;  // no SA_RESTART: the wait wakes with EINTR
    ::sigaction(SIGCHLD, &action, &previous_);
}

ChildExitWatch::~ChildExitWatch() {
    ::sigaction(SIGCHLD, &previous_, nullptr);
}

bool take_child_exited() {
    if (child_exited == 0) return false;
    // Several exits before this call leave one flag, so true means at least one.
    child_exited = 0;
    return true;
}

sigset_t door_wait_signals() {
    sigset_t set = held_signals();
    sigaddset(&set, SIGCHLD);
    return set;
}

}  // namespace briskelm
