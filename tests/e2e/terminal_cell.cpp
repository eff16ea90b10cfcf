/*
 * Puts cells, colours, cursor and screen text into words for failure messages, and encodes code
 * points as UTF-8. The header's PrintTo overloads lead GoogleTest to these stream operators, and
 * the one for a cell prints its two colours through the one for a colour.
 */
#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

std::ostream& operator<<(std::ostream& out, const Colour& colour) {
    switch (colour.kind) {
        case Colour::Kind::terminal_default:
            return out << "default";
        case Colour::Kind::indexed:
            return out << "index " << colour.index;
        case Colour::Kind::rgb:
            // The channels are 8-bit character types, which a stream would write as characters
            // without int{}.
            return out << "rgb(" << int{colour.r} << "," << int{colour.g} << "," << int{colour.b}
                       << ")";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const TerminalCell& cell) {
    out << "'" << cell.text << "' fg " << cell.fg << " bg " << cell.bg;
    if (cell.blink) out << " blink";
    if (cell.bold) out << " bold";
    if (cell.reverse) out << " reverse";
    return out;
}

std::ostream& operator<<(std::ostream& out, const Position& position) {
    return out << "row " << position.row << " column " << position.column;
}

std::ostream& operator<<(std::ostream& out, CursorShape shape) {
    switch (shape) {
        case CursorShape::block:
            return out << "block";
        case CursorShape::underline:
            return out << "underline";
        case CursorShape::bar:
            return out << "bar";
    }
    return out;
}

std::string numbered_rows(const std::string& screen_text) {
    std::string out;
    int number = 0;
    std::size_t start = 0;
    while (start < screen_text.size()) {
        std::size_t end = screen_text.find('\n', start);
        if (end == std::string::npos) end = screen_text.size();
        std::string row = screen_text.substr(start, end - start);
        // In a row of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
        // whole row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        ++number;
        if (number < 10) out += ' ';
        out += std::to_string(number) + '|' + row + '\n';
        // After a final '\n' start equals the size, so no extra empty row is numbered.
        start = end + 1;
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2502, for example, becomes E2 94 82: the top 4 bits give 2, the middle 6 give 14h and
        // the low 6 give 2.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace briskelm::e2e
