// The command line of briskelm --check [--json] FILE...: the operands are drop files to judge,
// and the options that shape a run (--door32, --node, ...) do not go with it.
#pragma once

#include <span>
#include <string_view>

#include "app/command_line.h"
#include "core/option_table.h"

namespace briskelm {

// Whether the command line is a check's: --check or --json among its options.
bool asks_for_check(std::span<const ReadArgument> arguments);

// Every argument is looked at first, as for a run: a wrong option, a run's option, --json
// without --check, or no FILE refuses the line; --help or --version is answered; else the
// answer holds the CheckRequest, with run false.
CommandLine read_check_command_line(std::span<const ReadArgument> arguments,
                                    std::string_view version);

}  // namespace briskelm
