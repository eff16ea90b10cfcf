// The meaning of the options of the door's line (--comm, --baud, --hangup-after), kept apart
// from the other options' so that the command line reads them with one call each.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/door_request.h"
#include "app/run_options.h"
#include "core/option_table.h"

namespace briskelm {

// --comm's word as a number for set_line_option; none for a word that is not one of them.
std::optional<int> comm_value(std::string_view word);

// "local, socket or telnet": what --comm takes, as its refusal names it.
std::string_view comm_words();

// Sets --comm (value from comm_value), --baud or --hangup-after; false for another option.
bool set_line_option(RunOptions& options, DoorRequest& door, Option option, int value);

// A socket is named on door32.sys: --comm=socket and telnet write it, as --door32 does.
void imply_line_options(RunOptions& options);

// Why the line's options cannot be run: a socket or a hang-up without a door.
std::optional<std::string> line_refusal(const RunOptions& options, const DoorRequest& door);

}  // namespace briskelm
