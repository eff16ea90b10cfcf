#include "app/command_line.h"

#include <array>

namespace briskelm {

namespace {

constexpr std::string_view usage_text =
    "Usage: briskelm [OPTION]\n"
    "Make a DOOR.SYS drop file in the current directory, so that a door program can be\n"
    "started locally. Asks the caller's name on the terminal (or reads it from standard\n"
    "input), writes DOOR.SYS and shows \" Done...\".\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when DOOR.SYS is written; the error's number after an error report\n"
    "(61 Disk full, 75 Path/File access error, ...); 130 after Ctrl-C; 1 when the terminal\n"
    "cannot be used; 2 for a wrong argument.\n"
    "\n"
    "The keys, the lines of DOOR.SYS and every report: man briskelm\n";

// The argument as the message shows it: control bytes are written as \xHH, so that an
// argument cannot send a terminal command to the user's screen.
std::string shown_argument(std::string_view argument) {
    constexpr std::array<char, 16> hex_digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string shown;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += hex_digits[byte >> 4];
            shown += hex_digits[byte & 0x0F];
        } else {
            shown += c;
        }
    }
    return shown;
}

CommandLine refused(std::string_view argument) {
    CommandLine answer;
    answer.run = false;
    answer.exit_status = usage_exit_status;
    answer.standard_error = "briskelm: unrecognized argument '" + shown_argument(argument) +
                            "'\nTry 'briskelm --help'.\n";
    return answer;
}

CommandLine shown(std::string text) {
    CommandLine answer;
    answer.run = false;
    answer.standard_output = std::move(text);
    return answer;
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments,
                              std::string_view version) {
    bool options_ended = false;
    for (const std::string_view argument : arguments) {
        if (options_ended) return refused(argument);
        if (argument == "-h" || argument == "--help") return shown(std::string(usage_text));
        if (argument == "-V" || argument == "--version")
            return shown("briskelm " + std::string(version) + "\n");
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        return refused(argument);
    }
    return {};
}

}  // namespace briskelm
