/*
 * Turns the ending key into a process status, testing the special keys before the class byte is
 * dropped.
 */
#include "runtime/exit_status.h"

#include "runtime/message_table.h"

namespace briskelm {

namespace {
constexpr int unprintable_error_number = 255;
}

int exit_status_for(ErrorKey ending_key) {
    if (ending_key == 0) return 0;
    if (ending_key == error::break_key) return break_exit_status;
    if (!program_messages().has_text(ending_key)) return unprintable_error_number;
    // 0x0035 gives 53; 0x9800 gives 0, hence 1.
    const int number = ending_key & 0xFF;
    return number == 0 ? failure_exit_status : number;
}

}  // namespace briskelm
