// Runs of a program with no terminal at all: standard input from bytes, a file or /dev/null,
// standard output and standard error captured.
#pragma once

#include <string>

#include "e2e/child_process.h"

namespace briskelm::e2e {

// Where standard input comes from.
struct RedirectedInput {
    enum class Kind { pipe, file, dev_null };
    Kind kind = Kind::dev_null;
    std::string bytes;

    // The bytes through a pipe, closed after the last one.
    static RedirectedInput piped(std::string bytes) { return {Kind::pipe, std::move(bytes)}; }
    // A regular file holding the bytes (an empty one when bytes is empty).
    static RedirectedInput file(std::string bytes) { return {Kind::file, std::move(bytes)}; }
    static RedirectedInput dev_null() { return {}; }
};

struct RunResult {
    ExitStatus status;  // SIGKILL after a timeout
    // The deadline passed before the program ended and its output pipes closed (a child of the
    // program may hold them); a program still running then was killed.
    bool timed_out = false;
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

// Runs command in a session of its own, so it has no controlling terminal, and none of its
// standard descriptors is a terminal. The environment is the test's, with command.environment.
RunResult run_redirected(const Command& command, const RedirectedInput& input, Duration timeout);

}  // namespace briskelm::e2e
