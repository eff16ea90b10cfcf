// How a child process ended: its exit code, or the signal that ended it.
#pragma once

#include <optional>
#include <ostream>

namespace briskelm::e2e {

struct ExitStatus {
    std::optional<int> code;    // set when the process exited
    std::optional<int> signal;  // set when a signal ended it

    static ExitStatus exited(int code) { return {code, std::nullopt}; }
    static ExitStatus killed_by(int signal) { return {std::nullopt, signal}; }
    // From the status word of waitpid.
    static ExitStatus from_wait_status(int status);

    friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

// "exit code 0", "signal 15 (Terminated)": what gtest shows when a status differs.
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);
void PrintTo(const ExitStatus& status, std::ostream* out);

}  // namespace briskelm::e2e
