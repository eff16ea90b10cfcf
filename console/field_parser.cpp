/*
 * Cuts a line into fields from left to right: parsing a field reports the byte that stopped it and
 * where to resume, and the splitting loop accepts or refuses the line by those bytes.
 */
#include "console/field_parser.h"

namespace briskelm {

namespace {

bool is_blank(Byte b) {
    return b == ' ' || b == '\t' || b == '\n';
}

std::size_t skip_blanks(const Text& line, std::size_t i) {
    while (i < line.size() && is_blank(static_cast<Byte>(line[i]))) ++i;
    return i;
}

ParsedField ended_at(Text text, const Text& line, std::size_t i) {
    // An unclosed quote brings i in as size + 1, so next is held to the line's size.
    if (i >= line.size()) return {std::move(text), std::nullopt, line.size()};
    return {std::move(text), static_cast<Byte>(line[i]), i + 1};
}

}  // namespace

ParsedField parse_text_field(const Text& line, std::size_t position) {
    std::size_t i = skip_blanks(line, position);
    if (i < line.size() && line[i] == '"') {
        const std::size_t start = i + 1;
        std::size_t close = line.find('"', start);
        if (close == Text::npos) close = line.size();
        Text text = line.substr(start, close - start);
        // Whatever follows the closing quote becomes the terminator: "a"x stops on x, which
        // split_fields refuses.
        return ended_at(std::move(text), line, skip_blanks(line, close + 1));
    }
    std::size_t end = line.find(',', i);
    if (end == Text::npos) end = line.size();
    std::size_t last = end;
    while (last > i && line[last - 1] == ' ') --last;
    return ended_at(line.substr(i, last - i), line, end);
}

std::optional<std::vector<Text>> split_fields(const Text& line, std::size_t count) {
    std::vector<Text> fields;
    std::size_t position = 0;
    for (std::size_t n = 0; n < count; ++n) {
        ParsedField field = parse_text_field(line, position);
        const bool last = n + 1 == count;
        // With count 2, a, gives a and an empty field, while a alone or a,b, gives no value.
        if (last ? field.terminator.has_value() : field.terminator != Byte{','})
            return std::nullopt;
        fields.push_back(std::move(field.text));
        position = field.next;
    }
    return fields;
}

}  // namespace briskelm
