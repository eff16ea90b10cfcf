/*
 * Reads the word given to --comm, stores the options of the door's line, and judges them once they
 * are set. The word becomes a CommType held as an int, which set_line_option casts back.
 * line_refusal looks at the finished options, as whether a door is named cannot be told from one
 * option alone.
 */
#include "app/line_options.h"

#include <array>

namespace briskelm {
namespace {

struct CommWord {
    std::string_view word;
    CommType type;
};

// The entries must stand in the order of CommType's values, counted from 0, because line_refusal
// uses the value as an index here.
constexpr std::array<CommWord, 3> comm_words_table = {{
    {"local", CommType::local},
    {"socket", CommType::socket},
    {"telnet", CommType::telnet},
}};

}  // namespace

std::optional<int> comm_value(std::string_view word) {
    for (const CommWord& entry : comm_words_table) {
        if (entry.word == word) return static_cast<int>(entry.type);
    }
    return std::nullopt;
}

std::string_view comm_words() {
    return "local, socket or telnet";
}

bool set_line_option(RunOptions& options, DoorRequest& door, Option option, int value) {
    switch (option) {
        case Option::comm:
            options.comm = static_cast<CommType>(value);
            return true;
        case Option::baud:
            options.baud = value;
            return true;
        case Option::hangup_after:
            door.hangup_after = value;
            return true;
        default:
            return false;
    }
}

void imply_line_options(RunOptions& options) {
    if (options.comm != CommType::local) options.door32 = true;
}

std::optional<std::string> line_refusal(const RunOptions& options, const DoorRequest& door) {
    if (door.command.empty()) {
        if (options.comm != CommType::local) {
            // Checked before the hang-up, so with both set and no door only --comm is named.
            return "--comm=" + std::string(comm_words_table[static_cast<int>(options.comm)].word) +
                   " needs a door";
        }
        if (door.hangup_after) return "--hangup-after needs a door";
    }
    return std::nullopt;
}

}  // namespace briskelm
