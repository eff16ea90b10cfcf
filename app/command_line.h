// What the program's arguments ask for: a run with its options, the help or the version, or a
// refusal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/door_request.h"
#include "app/run_options.h"
#include "core/option_table.h"

namespace briskelm {

// A run goes on to make the drop files with the options; otherwise the texts are written and
// the process ends with the status, before anything is drawn or any file is touched.
// briskelm --check [--json] FILE...: drop files to judge, instead of a run.
struct CheckRequest {
    std::vector<std::string> files;
    bool json = false;
    friend bool operator==(const CheckRequest&, const CheckRequest&) = default;
};

struct CommandLine {
    bool run = true;
    RunOptions options;
    std::optional<CheckRequest> check;  // --check: run is false, and the files are judged
    DoorRequest door;  // the door to start once the drop files are written; none when empty
    std::string standard_output;
    std::string standard_error;
    int exit_status = 0;
};

// Status of a refused argument, as for any command's usage error.
inline constexpr int usage_exit_status = 2;

// Every argument is looked at before any is acted on: the first one wrong (an unknown option,
// a value missing, unwanted, not a number or out of range, a door's placeholder that the run
// cannot fill, a door's option without a door) refuses the whole command line. The first
// operand and everything after it are the door's words. Otherwise -h/--help or -V/--version,
// whichever comes first, is answered; else the run's options are those given, the last of a
// repeated option winning.
// With --check (or --json) the command line is read as a check's (check_command_line.h).
CommandLine read_command_line(std::span<const ReadArgument> arguments, std::string_view version);

// The answer to a command line refused for message: the message and the hint on standard
// error, with the usage status.
CommandLine refused_command_line(const std::string& message);

}  // namespace briskelm
