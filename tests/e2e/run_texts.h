// The program's own texts on the screen of a run, and where the name is typed: for the
// end-to-end tests and for the benchmarks that drive the program in a pseudo-terminal.
#pragma once

#include <string_view>

#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

inline constexpr std::string_view question = "What is your name? :";
inline constexpr std::string_view progress = "Making DOOR.SYS file...";
inline constexpr std::string_view done = " Done...";
inline constexpr std::string_view key_prompt = "Hit any key to return to system";
inline constexpr std::string_view break_text = "*Break*";

inline constexpr int question_row = 8;
inline constexpr int name_column = 21;  // the name is typed behind the question

// The cell behind the first n characters of the name, where the cursor stands once they are
// typed and where the next one goes: the line runs on over the row ends of the 80 columns.
constexpr Position behind_name(int n) {
    const int offset = name_column - 1 + n;
    return {question_row + offset / 80, offset % 80 + 1};
}

}  // namespace briskelm::e2e
