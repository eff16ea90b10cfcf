// The exit status that each ending's key gives.
#include "runtime/exit_status.h"

#include <gtest/gtest.h>

#include "runtime/run_step.h"

namespace briskelm {
namespace {

// An error's status is the low byte of its key: Disk full is 0x003D, which gives 61. A key that
// has only the fallback text gives 255 instead, so 0x0033 does not give 51.
TEST(ExitStatus, TellsTheEnding) {
    struct Case {
        const char* name;
        ErrorKey key;
        int status;
    };
    // Key 0 is the normal end and alone gives 0. A failure numbered 0, such as 0x9000, gives 1, so
    // that it cannot pass for success.
    const Case cases[] = {
        {"end_program", 0, 0},
        {"Disk full", error::disk_full, 61},
        {"Input past end of file", error::input_past_end_of_file, 62},
        {"Path/File access error", error::path_file_access_error, 75},
        {"Illegal function call", error::illegal_function_call, 5},
        {"a fault of the program: Unprintable error", unexpected_failure, 255},
        {"a key with no text of its own: Unprintable error", 0x0033, 255},
        {"a class with no text: Unprintable error", 0x7705, 255},
        {"break", error::break_key, 130},
        {"String space corrupt (class 90h) is numbered 0", 0x9000, 1},
        {"a start-up failure is numbered 0", error::first_start_up_failure, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exit_status_for(c.key), c.status);
    }
}

}  // namespace
}  // namespace briskelm
