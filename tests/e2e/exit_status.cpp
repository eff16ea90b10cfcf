/*
 * Turns a waitpid status word into an exit code or a signal, and prints either for test failures.
 */
#include "e2e/exit_status.h"

#include <sys/wait.h>

#include <cstring>

namespace briskelm::e2e {

ExitStatus ExitStatus::from_wait_status(int status) {
    // WEXITSTATUS has a meaning only for a child that exited, so a signal is ruled out first.
    if (WIFSIGNALED(status)) return killed_by(WTERMSIG(status));
    return exited(WEXITSTATUS(status));
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    if (status.code) return out << "exit code " << *status.code;
    if (status.signal)
        return out << "signal " << *status.signal << " (" << strsignal(*status.signal) << ")";
    return out << "no status";
}

void PrintTo(const ExitStatus& status, std::ostream* out) {
    *out << status;
}

}  // namespace briskelm::e2e
