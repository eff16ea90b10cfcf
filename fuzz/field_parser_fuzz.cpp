// Field parsing over arbitrary lines.
//
// Input: one byte choosing how many fields are expected (1 to 4) and where a single field is
// parsed from, then the line.
//
// Checked: a field is a piece of the line from the start position on, and its terminator is
// the byte in front of where the next field starts (or the end of the line); an unquoted field
// holds no comma, starts with no blank and ends with no space; a line without double quotes
// splits exactly where a simple comma count says, into its trimmed pieces; and fields that hold
// no double quote come back unchanged from a line that quotes each of them.
#include <cstdint>
#include <string>
#include <vector>

#include "console/field_parser.h"
#include "fuzz/fuzz_input.h"

namespace briskelm {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

void check_field(const Text& line, std::size_t position) {
    const ParsedField field = parse_text_field(line, position);
    fuzz::require(field.next >= position && field.next <= line.size(),
                  "the next field starts between the start position and the end of the line");
    if (field.terminator) {
        fuzz::require(
            field.next > position && static_cast<Byte>(line[field.next - 1]) == *field.terminator,
            "the terminator is the byte in front of the next field");
        fuzz::require(!is_blank(static_cast<char>(*field.terminator)), "blanks never end a field");
    } else {
        fuzz::require(field.next == line.size(), "a field without terminator ends the line");
    }
    fuzz::require(field.text.size() <= field.next - position,
                  "a field is no longer than the piece of line it came from");
    fuzz::require(line.find(field.text, position) != Text::npos,
                  "a field's bytes are copied from the line unchanged");

    std::size_t first = position;
    while (first < line.size() && is_blank(line[first])) ++first;
    if (first < line.size() && line[first] == '"') {
        fuzz::require(field.text.find('"') == Text::npos, "a quoted field ends at its quote");
        return;
    }
    fuzz::require(field.text.find(',') == Text::npos, "an unquoted field ends at a comma");
    fuzz::require(!field.terminator || *field.terminator == ',',
                  "an unquoted field ends at a comma or the end of the line");
    fuzz::require(field.text.empty() || (!is_blank(field.text.front()) && field.text.back() != ' '),
                  "an unquoted field loses its leading blanks and trailing spaces");
}

// A line without double quotes: the pieces between the commas, leading blanks and trailing
// spaces taken off, when there are exactly `count` of them.
std::optional<std::vector<Text>> pieces_between_commas(const Text& line, std::size_t count) {
    std::vector<Text> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(',', start);
        if (end == Text::npos) end = line.size();
        std::size_t first = start;
        while (first < end && is_blank(line[first])) ++first;
        std::size_t last = end;
        while (last > first && line[last - 1] == ' ') --last;
        pieces.push_back(line.substr(first, last - first));
        if (end == line.size()) break;
        start = end + 1;
    }
    if (pieces.size() != count) return std::nullopt;
    return pieces;
}

void check_split(const Text& line, std::size_t count) {
    const std::optional<std::vector<Text>> fields = split_fields(line, count);
    if (fields) fuzz::require(fields->size() == count, "an accepted line gives every field");
    if (line.find('"') == Text::npos) {
        fuzz::require(fields == pieces_between_commas(line, count),
                      "a line without quotes splits at its commas");
    }
    if (!fields) return;
    Text quoted;
    for (const Text& field : *fields) {
        if (field.find('"') != Text::npos) return;
        if (!quoted.empty()) quoted += ',';
        quoted += '"' + field + '"';
    }
    fuzz::require(split_fields(quoted, count) == fields, "quoting a field keeps it as it is");
}

}  // namespace
}  // namespace briskelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace briskelm;
    fuzz::FuzzInput in(data, size);
    const std::uint8_t choice = in.byte();
    const Text line(in.rest());
    check_field(line, 0);
    check_field(line, choice % (line.size() + 1));
    check_split(line, 1 + (choice & 3));
    return 0;
}
