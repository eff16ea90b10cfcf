// The four ways in which a run ends, caught in one place from whatever a step of the run threw.
#pragma once

#include <functional>
#include <string>

#include "core/endings.h"

namespace briskelm {

struct Ending {
    enum class Kind {
        none,     // the step returned
        program,  // end_program
        error,    // a RunTimeError (or a failure taken for one)
        user_break,
        signal,  // SIGTERM or SIGHUP noticed during a wait
    };
    Kind kind = Kind::none;
    ErrorKey key = 0;          // for error
    int signal_number = 0;     // for signal
    std::string subject = {};  // for error: the file that failed, when the error names one
};

// Key of a failure that is not a RunTimeError and not a lack of memory: a fault of the program
// itself, reported with the fallback message rather than let loose with the terminal still raw.
inline constexpr ErrorKey unexpected_failure = 0x00FF;

// Runs step and tells what ended it. A std::bad_alloc is error 7 "Out of memory"; any other
// exception is an error too, so that every ending still passes through finish_run.
Ending run_step(const std::function<void()>& step);

}  // namespace briskelm
