/*
 * Sorts a check's arguments into operands, the two check options and the rest, then decides in a
 * fixed order whether the line is answered, refused or turned into a CheckRequest. When no run
 * option is among the rest, they go back through read_command_line, so help, version and unknown
 * arguments get the same texts as in a run. The two readers call each other; that ends after one
 * step because --check and --json are taken out of what is handed back.
 */
#include "app/check_command_line.h"

#include <algorithm>
#include <string>
#include <vector>

namespace briskelm {
namespace {

bool is_option(const ReadArgument& argument, Option option) {
    return argument.kind == ReadArgument::Kind::option && argument.option == option;
}

bool is_check_option(const ReadArgument& argument) {
    return is_option(argument, Option::check) || is_option(argument, Option::json);
}

// The options of a run, which a check has nothing to do with.
bool shapes_a_run(const ReadArgument& argument) {
    return argument.kind != ReadArgument::Kind::operand &&
           argument.kind != ReadArgument::Kind::unrecognized && !is_check_option(argument) &&
           argument.option != Option::help && argument.option != Option::version;
}

const char* long_name_of(Option option) {
    for (const OptionSpelling& spelling : option_table) {
        if (spelling.option == option) return spelling.long_name;
    }
    return "";
}

}  // namespace

bool asks_for_check(std::span<const ReadArgument> arguments) {
    return std::any_of(arguments.begin(), arguments.end(), is_check_option);
}

CommandLine read_check_command_line(std::span<const ReadArgument> arguments,
                                    std::string_view version) {
    CheckRequest request;
    std::vector<ReadArgument> others;  // read as any command line: refusals, --help, --version
    bool check = false;
    for (const ReadArgument& argument : arguments) {
        if (argument.kind == ReadArgument::Kind::operand) {
            request.files.push_back(argument.text);
        } else if (is_option(argument, Option::check)) {
            check = true;
        } else if (is_option(argument, Option::json)) {
            request.json = true;
        } else {
            others.push_back(argument);
        }
    }
    const auto run_option = std::find_if(others.begin(), others.end(), shapes_a_run);
    if (run_option == others.end()) {
        CommandLine answer = read_command_line(others, version);
        // run still true means that nothing in others was refused or answered, so the line goes on
        // as a check. A --help ends it here, even when no FILE is given.
        if (!answer.run) return answer;
    }
    // Comes before the run option's refusal: "--json --node=3" is told about --json, not about
    // --node.
    if (!check) return refused_command_line("--json goes only with --check");
    if (run_option != others.end()) {
        return refused_command_line(std::string("--") + long_name_of(run_option->option) +
                                    " does not go with --check");
    }
    if (request.files.empty()) return refused_command_line("--check needs at least one FILE");
    CommandLine answer;
    answer.run = false;
    answer.check = std::move(request);
    return answer;
}

}  // namespace briskelm
