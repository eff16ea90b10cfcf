/*
 * Turns the arguments into a CommandLine in passes, whose order decides which answer wins. A line
 * with --check or --json goes to the check reader; in any other, the operands are collected as the
 * door's words and the options are checked, the first wrong one refusing the line. The options are
 * then applied in order, up to a --help, --version or board list, which is answered at once. Last
 * come the checks that need the options together, such as a placeholder for a file that the run
 * does not write. Refusals here share one form and status through refused_command_line.
 */
#include "app/command_line.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/check_command_line.h"
#include "app/door_arguments.h"
#include "app/door_plan.h"
#include "app/drop_file.h"
#include "app/format_options.h"
#include "app/line_options.h"
#include "app/shown_text.h"

namespace briskelm {

namespace {

// The ranges are typed by hand here, while the refusals take theirs from option_table, so a range
// that changes has to be changed in both places.
constexpr std::string_view usage_text =
    "Usage: briskelm [OPTION]... [--] [DOOR [ARGUMENT]...]\n"
    "  or:  briskelm --check [--json] FILE...\n"
    "Make DOOR.SYS here for a local caller whose name is asked on the terminal (or\n"
    "read from standard input); then run DOOR, if given, on a terminal of its own,\n"
    "with {doorsys} {door32} {dorinfo} {chain} {dir} {node} {handle} in its words.\n"
    "\n"
    "      --door32             also write door32.sys, for the same caller\n"
    "      --time-left=MINUTES  the minutes left, 0 to 1440 (226 when not given)\n"
    "      --security=LEVEL     the security level, 0 to 65535 (255)\n"
    "      --node=N             the node number, 1 to 255 (1)\n"
    "      --ascii              a caller without ANSI graphics\n"
    "      --dorinfo, --chain   also write DORINFOn.DEF (n: the node), chain.txt\n"
    "      --doorsys=LINES      DOOR.SYS in 31, 32 (when not given) or 52 lines\n"
    "      --as=BOARD           the files as BOARD writes them; --as=help lists them\n"
    "      --check FILE...      judge drop files (exit 1: a problem, 2: unreadable)\n"
    "      --json               with --check: the findings as JSON, for scripts\n"
    "      --utf8               the door's bytes as they are, for a UTF-8 door\n"
    "  -q, --quiet              no report of what the door changed\n"
    "      --comm=MODE          local (its own terminal), socket or telnet (on TCP)\n"
    "      --baud=N             the caller's line speed, 300 to 115200 bits a second\n"
    "      --hangup-after=SECONDS  the door's carrier lost after 1 to 86400 seconds\n"
    "  -h, --help, -V, --version  show this help, or the version, and exit\n"
    "\n"
    "Exit status: 0 when the files are written; an error's number (61 Disk full,\n"
    "75 Path/File access error, 57 Device I/O error, ...); 130 after Ctrl-C; 1 when\n"
    "the terminal cannot be put in raw mode; 2 for a wrong argument; with a door,\n"
    "the door's own (128+N after signal N, 126 not run, 127 not found).\n"
    "The keys, the lines of the files and every report: man briskelm\n";

const OptionSpelling& spelling_of(Option option) {
    for (const OptionSpelling& spelling : option_table) {
        if (spelling.option == option) return spelling;
    }
    return option_table.front();  // not reached: every option has its row
}

// "--node (1 to 255)": the option and the range of its value, as the refusals name them.
std::string option_with_range(const OptionSpelling& spelling) {
    return std::string("--") + spelling.long_name + " (" + std::to_string(spelling.lowest) +
           " to " + std::to_string(spelling.highest) + ")";
}

// The value as a decimal number within the option's range: digits only, at least one.
std::optional<int> number_in_range(std::string_view value, const OptionSpelling& spelling) {
    if (value.empty()) return std::nullopt;
    long long number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
        // Testing after each digit keeps a long string from overflowing number. With a highest of
        // 255, "256" goes 2, 25, 256 and stops there, and so does "2569999". Leading zeros do no
        // harm: "007" gives 7.
        if (number > spelling.highest) return std::nullopt;
    }
    // The lower bound has to wait for the last digit, since the start of a good number may be
    // below it: with a lowest of 300, "2400" passes through 2, 24 and 240.
    if (number < spelling.lowest) return std::nullopt;
    return static_cast<int>(number);
}

// Writes one checked value into the answer, either in the run's options or in the door's request.
// A second call for the same plain option overwrites the first, which is how the last of a
// repeated option wins.
void set_option(CommandLine& answer, Option option, int value) {
    RunOptions& options = answer.options;
    switch (option) {
        case Option::door32:
            options.door32 = true;
            break;
        case Option::time_left:
            options.minutes_left = value;
            break;
        case Option::security:
            options.security_level = value;
            break;
        case Option::node:
            options.node = value;
            break;
        case Option::ascii:
            options.ansi = false;
            break;
        case Option::utf8:
            answer.door.utf8 = true;
            break;
        case Option::quiet:
            answer.door.quiet = true;
            break;
        case Option::comm:
        case Option::baud:
        case Option::hangup_after:
            (void)set_line_option(options, answer.door, option, value);
            break;
        // Nothing to store: read_command_line returns on help and version before it calls this,
        // and a line with check or json has already gone to the check reader.
        case Option::help:
        case Option::version:
        case Option::check:
        case Option::json:
            break;
        // Whatever is not named above is taken for a format option. Because of this default, the
        // compiler does not warn when a new Option has no case here.
        default:
            set_format_option(options, option, value);
            break;
    }
}

// An argument read once: the value it gives its option (0 for an option without one), or the
// refusal of a wrong argument.
struct CheckedArgument {
    Option option;
    int value = 0;
    std::optional<std::string> refusal;
};

// Reads the kind first, then the value in one of three ways: a word for --comm, a format option's
// own reading, or a plain number in the table's range. It changes nothing outside its result, so
// the caller can check the whole line before it sets anything.
CheckedArgument checked(const ReadArgument& argument) {
    const OptionSpelling& spelling = spelling_of(argument.option);
    CheckedArgument out{argument.option, 0, std::nullopt};
    switch (argument.kind) {
        case ReadArgument::Kind::unrecognized:
            out.refusal = "unrecognized argument '" + shown_text(argument.text) + "'";
            return out;
        case ReadArgument::Kind::missing_value:
            out.refusal = "missing value for " + option_with_range(spelling);
            return out;
        case ReadArgument::Kind::unwanted_value:
            out.refusal = std::string("--") + spelling.long_name + " takes no value";
            return out;
        case ReadArgument::Kind::option:
        case ReadArgument::Kind::operand:
            break;
    }
    if (!spelling.takes_value) return out;
    // The value of --comm is a word, so it must not reach number_in_range, which would refuse it;
    // its refusal lists the words in place of a range.
    if (argument.option == Option::comm) {
        if (const std::optional<int> comm = comm_value(argument.text)) {
            out.value = *comm;
        } else {
            out.refusal = "invalid value '" + shown_text(argument.text) + "' for --comm (" +
                          std::string(comm_words()) + ")";
        }
        return out;
    }
    if (is_format_option(argument.option)) {
        const FormatValue format = format_option_value(argument.option, argument.text);
        out.value = format.value;
        // The format's refusal is only the end of the sentence, what stands after "for"; the value
        // typed is put in front of it here, through shown_text.
        if (format.refusal)
            out.refusal =
                "invalid value '" + shown_text(argument.text) + "' for " + *format.refusal;
        return out;
    }
    if (const std::optional<int> number = number_in_range(argument.text, spelling)) {
        out.value = *number;
    } else {
        out.refusal =
            "invalid value '" + shown_text(argument.text) + "' for " + option_with_range(spelling);
    }
    return out;
}

bool given(std::span<const CheckedArgument> read, Option option) {
    return std::ranges::any_of(read,
                               [option](const CheckedArgument& a) { return a.option == option; });
}

// The options that only a door uses, without a door, are refused like a wrong option.
std::optional<std::string> door_option_refusal(std::span<const CheckedArgument> read,
                                               std::span<const std::string> door) {
    if (!door.empty()) return std::nullopt;
    // The order of this list, not that of the command line, picks the option named: "--quiet
    // --utf8" without a door is refused for --utf8.
    for (const Option option : {Option::utf8, Option::quiet}) {
        if (given(read, option)) {
            return std::string("--") + spelling_of(option).long_name + " needs a door";
        }
    }
    return std::nullopt;
}

}  // namespace

CommandLine refused_command_line(const std::string& message) {
    CommandLine answer;
    answer.run = false;
    answer.exit_status = usage_exit_status;
    answer.standard_error = "briskelm: " + message + "\nTry 'briskelm --help'.\n";
    return answer;
}

CommandLine read_command_line(std::span<const ReadArgument> arguments, std::string_view version) {
    // Must come before the loop below, which would take the FILE operands for a door and its
    // arguments.
    if (asks_for_check(arguments)) return read_check_command_line(arguments, version);
    // Every argument is checked before any takes effect: a wrong one anywhere, even after
    // --help, refuses the whole line.
    std::vector<CheckedArgument> read;
    read.reserve(arguments.size());
    std::vector<std::string> door;
    for (const ReadArgument& argument : arguments) {
        if (argument.kind == ReadArgument::Kind::operand) {
            door.push_back(argument.text);
            continue;
        }
        read.push_back(checked(argument));
        if (read.back().refusal) return refused_command_line(*read.back().refusal);
    }
    if (const auto refusal = door_option_refusal(read, door)) return refused_command_line(*refusal);
    // Without places, only unknown words are refused, as the options are not yet applied. It
    // stands before the loop that answers --help, so "--help -- door {nosuch}" is refused and not
    // answered.
    if (const auto refusal = placeholder_refusal(door)) return refused_command_line(*refusal);
    CommandLine answer;
    answer.door.command = std::move(door);
    // Goes in the order of the line and returns at the first question: "--version --help" prints
    // the version. The options set before it are left in the answer, but run is false.
    for (const CheckedArgument& argument : read) {
        if (argument.option == Option::help || argument.option == Option::version) {
            answer.run = false;
            answer.standard_output = argument.option == Option::help
                                         ? std::string(usage_text)
                                         : "briskelm " + std::string(version) + "\n";
            return answer;
        }
        // The board list is asked for with a value of --as and not with an option of its own, so
        // it has to be caught before set_option would store that value as a board.
        if (argument.option == Option::as_board && argument.value == board_list_value) {
            answer.run = false;
            answer.standard_output = board_list_text();
            return answer;
        }
        set_option(answer, argument.option, argument.value);
    }
    // The checks from here on look at the options together, so they wait until the last of each
    // repeated option has won. A line with --help returned earlier and is not refused for them.
    if (const std::optional<std::string> refusal = unwritable_drop_files(answer.options))
        return refused_command_line(*refusal);
    if (const auto refusal = line_refusal(answer.options, answer.door))
        return refused_command_line(*refusal);
    // Has to come before door_places, which must see the options as the run will use them, with
    // what they imply filled in.
    imply_line_options(answer.options);
    // A placeholder must name a file that the options write; the directory does not matter.
    const DoorPlaces places = door_places("/", answer.options);
    // The second look at the same words, now with places, catches known placeholders that have no
    // value in this run. With "door {handle}" and a local line, handle stays -1 and the refusal
    // reads "{handle} needs --comm=socket or --comm=telnet".
    if (const std::optional<std::string> refusal =
            placeholder_refusal(answer.door.command, &places))
        return refused_command_line(*refusal);
    return answer;
}

}  // namespace briskelm
