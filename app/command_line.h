// The program's arguments: none, apart from the two that every command takes.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace briskelm {

// What the arguments ask for. A run with nothing to show goes on to make DOOR.SYS; otherwise
// the texts are written and the process ends with the status, before anything is drawn or any
// file is touched.
struct CommandLine {
    bool run = true;
    std::string standard_output;
    std::string standard_error;
    int exit_status = 0;
};

// Status of a refused argument, as for any command's usage error.
inline constexpr int usage_exit_status = 2;

// -h/--help gives the usage text, -V/--version "briskelm VERSION"; the first argument that is
// neither is refused, so that no run ignores an argument. "--" ends the options, and an
// operand after it is refused too. The arguments come without the program's own name.
CommandLine read_command_line(std::span<const std::string_view> arguments,
                              std::string_view version);

}  // namespace briskelm
