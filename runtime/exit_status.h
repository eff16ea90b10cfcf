// The exit status that tells a script how the run ended.
#pragma once

#include "core/endings.h"

namespace briskelm {

// Status of a run that ended by a break (Ctrl-C, Ctrl-Break, SIGINT, the byte 03h piped in):
// what a shell shows for a program that Ctrl-C ended.
inline constexpr int break_exit_status = 130;
// Status of a failure that has no error number of its own.
inline constexpr int failure_exit_status = 1;

// The status for the key that the run ended with (0 after end_program): the error's number as
// the message table files it, 255 for a key that has no text of its own ("Unprintable error"),
// and 1 for a failure numbered 0 (String space corrupt, a start-up failure).
int exit_status_for(ErrorKey ending_key);

}  // namespace briskelm
