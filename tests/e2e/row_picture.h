// A row of the screen drawn as four strings of one mark per cell, so that a test compares a
// whole row at once and a failure shows the very column that differs:
//   text   the glyphs, as UTF-8
//   fg     the foreground as a hex digit of its ANSI index ('.' on a blank, whose foreground
//          cannot be seen; '-' the terminal's default; 'r' RGB; '?' an index above 15)
//   bg     the background, marked the same way ('.' is not used)
//   attrs  '0' + 1 for bold + 2 for blink + 4 for reverse
#pragma once

#include <ostream>
#include <string>

#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

struct RowPicture {
    std::string text;
    std::string fg;
    std::string bg;
    std::string attrs;
    friend bool operator==(const RowPicture&, const RowPicture&) = default;
};

inline char colour_mark(const Colour& colour) {
    switch (colour.kind) {
        case Colour::Kind::terminal_default:
            return '-';
        case Colour::Kind::rgb:
            return 'r';
        case Colour::Kind::indexed:
            break;
    }
    return colour.index >= 0 && colour.index < 16 ? "0123456789abcdef"[colour.index] : '?';
}

inline void add_cell(RowPicture& picture, const TerminalCell& cell) {
    picture.text += cell.text;
    picture.fg += cell.text == " " ? '.' : colour_mark(cell.fg);
    picture.bg += colour_mark(cell.bg);
    picture.attrs += static_cast<char>('0' + (cell.bold ? 1 : 0) + (cell.blink ? 2 : 0) +
                                       (cell.reverse ? 4 : 0));
}

// Row `row` of a PtySession or TmuxSession.
template <class Session>
RowPicture picture_of(const Session& session, int row, int columns = 80) {
    RowPicture picture;
    for (int column = 1; column <= columns; ++column) add_cell(picture, session.cell(row, column));
    return picture;
}

inline std::ostream& operator<<(std::ostream& out, const RowPicture& p) {
    return out << "\n  text  " << p.text << "\n  fg    " << p.fg << "\n  bg    " << p.bg
               << "\n  attrs " << p.attrs;
}
inline void PrintTo(const RowPicture& p, std::ostream* out) {
    *out << p;
}

}  // namespace briskelm::e2e
