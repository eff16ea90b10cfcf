// Splitting an accepted line into comma-separated text fields.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/text.h"

namespace briskelm {

struct ParsedField {
    Text text;
    // The byte that ended the field; no value at the end of the line.
    std::optional<Byte> terminator;
    // Where the next field starts (just behind the terminator).
    std::size_t next = 0;
};

// One field from position on: blanks (space, tab, line feed) skipped; a quoted field runs to the
// closing quote (or the end of the line) and keeps everything in it; an unquoted one runs to the
// next comma and loses its trailing spaces, tabs kept.
ParsedField parse_text_field(const Text& line, std::size_t position);

// The fields of a line that must hold exactly `count` of them, or no value when it does not.
std::optional<std::vector<Text>> split_fields(const Text& line, std::size_t count);

}  // namespace briskelm
