/*
 * Tells whether a child has ended without reaping it, and reaps it in collect_door, which end_door
 * also uses after its signals. Until that reaping the zombie keeps its pid, so signals sent before
 * it cannot reach a stranger; afterwards the pid must not be signalled.
 */
#include "posix/door/door_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "posix/interrupted_call.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"

namespace briskelm {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A negative pid makes kill address the whole process group of that id.
void signal_door(pid_t pid, bool own_group, int signo) {
    (void)::kill(own_group ? -pid : pid, signo);
}

}  // namespace

bool door_has_ended(pid_t pid) {
    // Zeroed because waitid with WNOHANG also returns 0 when nothing has ended; si_pid then stays
    // 0 and cannot match pid.
    siginfo_t info{};
    const int got = retry_interrupted([&] {
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    });
    // ECHILD: reaped already or never ours; counted as ended, so that no wait hangs.
    if (got < 0) return errno == ECHILD;
    return info.si_pid == pid;
}

int collect_door(pid_t pid) {
    int status = 0;
    (void)retry_interrupted([&] { return ::waitpid(pid, &status, 0); });
    return status;
}

int end_door(pid_t pid, bool own_group) {
    signal_door(pid, own_group, SIGHUP);
    signal_door(pid, own_group, SIGCONT);
    // Fixed once, so a wake by another signal does not restart the grace.
    const auto deadline = SteadyClock::now() + hang_up_grace;
    for (;;) {
        {
            // SIGCHLD held off from the look to the wait, so that the end cannot slip between.
            const SignalBlock held(held_signals());
            signal_flags::child_changed = 0;
            if (door_has_ended(pid)) return collect_door(pid);
            const auto left = deadline - SteadyClock::now();
            if (left <= SteadyClock::duration::zero()) break;
            // 2.5 s left is 2'500'000'000 ns: tv_sec 2, tv_nsec 500'000'000.
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                                   static_cast<long>(ns % 1'000'000'000)};
            (void)::ppoll(nullptr, 0, &timeout, &wake_mask(held));
        }
    }
    signal_door(pid, own_group, SIGKILL);
    return collect_door(pid);
}

int exit_status_of(int wait_status) {
    // A door killed by SIGKILL (9) gives 137.
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    return 1;
}

}  // namespace briskelm
