/*
 * Turns the words given to --doorsys and --as into numbers, stores them in the run's options and
 * builds the list of boards. A board travels between the two steps as its index in
 * board_profiles(): format_option_value finds the index and set_format_option turns it back into a
 * pointer, so both rely on one unchanging table order. A refused value comes back as text, with
 * nothing stored.
 */
#include "app/format_options.h"

#include <array>

#include "app/drop_formats.h"

namespace briskelm {
namespace {

constexpr std::array<int, 3> door_sys_forms = {31, 32, 52};
constexpr std::size_t list_width = 80;
constexpr std::string_view list_indent = "    ";

// The text in lines of at most list_width columns, each after the indent.
std::string wrapped(std::string_view text) {
    // Words are never cut: the first word of a line is taken whatever its length, so one of more
    // than 76 characters would run past list_width.
    std::string out;
    std::string line(list_indent);
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        if (line.size() > list_indent.size() && line.size() + 1 + word.size() > list_width) {
            out += line + "\n";
            line = list_indent;
        }
        if (line.size() > list_indent.size()) line += ' ';
        line += word;
    }
    return out + line + "\n";
}

}  // namespace

bool is_format_option(Option option) {
    return option == Option::dorinfo || option == Option::chain || option == Option::doorsys ||
           option == Option::as_board;
}

FormatValue format_option_value(Option option, std::string_view value) {
    if (option == Option::doorsys) {
        for (const int lines : door_sys_forms) {
            // The texts are compared, not the numbers, so "031" is refused although it reads as
            // 31.
            if (value == std::to_string(lines)) return {lines, std::nullopt};
        }
        return {0, "--doorsys (31, 32 or 52)"};
    }
    if (value == "help") return {board_list_value, std::nullopt};
    const std::span<const BoardProfile> boards = board_profiles();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (boards[i].name == value) return {static_cast<int>(i), std::nullopt};
    }
    std::string names;
    // Each name brings its own ", ", so the last one runs on into "or help".
    for (const BoardProfile& board : boards) (names += board.name) += ", ";
    return {0, "--as (" + names + "or help for the list)"};
}

void set_format_option(RunOptions& options, Option option, int value) {
    switch (option) {
        case Option::dorinfo:
            options.dorinfo = true;
            break;
        case Option::chain:
            options.chain = true;
            break;
        case Option::doorsys:
            options.door_sys_lines = value;
            break;
        case Option::as_board:
            // board_list_value (-1) leaves options.board as it was; any other value has to be an
            // index from format_option_value.
            if (value >= 0) options.board = &board_profiles()[static_cast<std::size_t>(value)];
            break;
        default:
            break;
    }
}

std::string board_list_text() {
    std::string out =
        "The boards that --as=BOARD writes the drop files as, for a caller at the board's\n"
        "own console, and what each writes otherwise. It writes the files asked for\n"
        "(DOOR.SYS, and --door32, --dorinfo, --chain), with the caller's values where\n"
        "the board writes them; a file the board does not write is refused.\n";
    for (const BoardProfile& board : board_profiles()) {
        out += "\n  ";
        out += board.name;
        out += "\n";
        out += wrapped(board.differences);
    }
    return out;
}

}  // namespace briskelm
