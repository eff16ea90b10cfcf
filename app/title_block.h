// The seven-row heading that opens every run.
#pragma once

#include <array>
#include <string_view>

namespace briskelm {

class Console;

namespace title {
inline constexpr std::string_view name_line = "                             BRISKELM";  // 29 blanks
inline constexpr std::string_view version = "version 1.0";
inline constexpr std::string_view first_notice =
    "                   Copyright (c) Dec 2026 Briskelm Software";  // 19 blanks + 40
// The author's credit, written piece by piece in alternating colours; a blank travels with the
// letter after it.
inline constexpr std::array<std::string_view, 19> credit_pieces = {
    "M",  "a", "d", "e", " b", "y", " T", "o", "v", "a",
    " L", "i", "n", "d", "q",  "v", "i",  "s", "t"};
inline constexpr std::string_view second_notice =
    "                              All rights reserved.";  // 30 blanks + 20
}  // namespace title

// Clears the screen and draws rows 1 to 7; leaves the cursor at row 8, column 1, in light grey
// on black.
void draw_title_block(Console& console);

}  // namespace briskelm
