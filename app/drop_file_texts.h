// The text operations that the lines of DOOR.SYS are made with: the date, a slice, upper case.
#pragma once

#include <string_view>

#include "core/clock.h"
#include "core/text.h"

namespace briskelm {

// Today as ten characters, mm-dd-yyyy.
Text date_text(const Clock& clock);
Text date_text(const Date& date);

// At most length characters from the 1-based position start; empty past the end. Error 5
// for a start below 1 or a negative length.
Text mid_text(const Text& text, int start, int length);

// a to z made A to Z; every other byte, code page 437 letters included, as it is.
Text upper_case(const Text& text);

// Whether the two are the same with a to z taken for A to Z.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace briskelm
