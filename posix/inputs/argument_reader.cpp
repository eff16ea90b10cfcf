#include "posix/inputs/argument_reader.h"

#include <getopt.h>

#include <array>
#include <string>
#include <string_view>

namespace briskelm {
namespace {

// getopt_long's value for the option of table row i; short options return their letter.
constexpr int long_option_code(std::size_t row) {
    return 256 + static_cast<int>(row);
}

const OptionSpelling* spelling_of_code(int code) {
    for (std::size_t row = 0; row < option_table.size(); ++row) {
        const OptionSpelling& spelling = option_table[row];
        if (code == long_option_code(row) ||
            (spelling.short_name != '\0' && code == spelling.short_name))
            return &spelling;
    }
    return nullptr;
}

struct LongOptions {
    std::array<option, option_table.size() + 1> entries{};  // ended by an entry of zeros
    LongOptions() {
        for (std::size_t row = 0; row < option_table.size(); ++row) {
            const OptionSpelling& spelling = option_table[row];
            entries[row] = {spelling.long_name,
                            spelling.takes_value ? required_argument : no_argument, nullptr,
                            long_option_code(row)};
        }
    }
};

// "-" first: each operand comes back in its place, as code 1, whatever POSIXLY_CORRECT says,
// so that every one is seen; ":" next: a missing value comes back as ':', told apart from '?'.
std::string short_options() {
    std::string letters = "-:";
    for (const OptionSpelling& spelling : option_table) {
        if (spelling.short_name != '\0') letters += spelling.short_name;
    }
    return letters;
}

// The long option as written, "--time" of "--time=5": its name after "--", up to any "=".
bool spelled_in_full(std::string_view argument, const OptionSpelling& spelling) {
    argument.remove_prefix(2);
    return argument.substr(0, argument.find('=')) == spelling.long_name;
}

}  // namespace

std::vector<ReadArgument> read_arguments(int argc, char* const argv[]) {
    static const LongOptions long_options;
    static const std::string letters = short_options();
    std::vector<ReadArgument> read;
    if (argc < 2) return read;
    const auto unrecognized = [&](const char* argument) {
        read.push_back(
            {ReadArgument::Kind::unrecognized, Option::help, argument != nullptr ? argument : ""});
    };
    // A group of short options is refused once, however many of its letters are unknown: a
    // copy of the whole group for each letter would take time and memory that grow with the
    // square of its length.
    int refused_group = -1;

    // getopt_long keeps its place in globals: 0 starts a fresh reading, and opterr 0 keeps it
    // from printing messages of its own.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The element being read: a group of short options keeps optind on it until its end.
        const int at = optind == 0 ? 1 : optind;
        const int code =
            getopt_long(argc, argv, letters.c_str(), long_options.entries.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {  // the first operand: it and everything after it are the door's
            read.push_back(
                {ReadArgument::Kind::operand, Option::help, optarg != nullptr ? optarg : ""});
            break;
        }
        // On a refusal optopt tells the option: its code, or the unknown letter; 0 for an
        // unknown long option.
        const int found = code == '?' || code == ':' ? optopt : code;
        const OptionSpelling* spelling = spelling_of_code(found);
        if (spelling == nullptr ||
            (found >= long_option_code(0) && !spelled_in_full(argv[at], *spelling))) {
            if (at != refused_group) unrecognized(argv[at]);
            refused_group = at;
        } else if (code == ':') {
            read.push_back({ReadArgument::Kind::missing_value, spelling->option, {}});
        } else if (code == '?') {
            read.push_back({ReadArgument::Kind::unwanted_value, spelling->option, {}});
        } else {
            read.push_back(
                {ReadArgument::Kind::option, spelling->option, optarg != nullptr ? optarg : ""});
        }
    }
    // After the first operand, or after "--", every argument is an operand, options included.
    for (int i = optind; i < argc; ++i) {
        read.push_back({ReadArgument::Kind::operand, Option::help, argv[i]});
    }
    return read;
}

}  // namespace briskelm
