// A row of the screen drawn as four strings of one mark per cell, so that a test compares a
// whole row at once and a failure shows the very column that differs:
//   text   the glyphs, as UTF-8
//   fg     the foreground as a hex digit of its ANSI index ('.' on a blank, whose foreground
//          cannot be seen; '-' the terminal's default; 'r' RGB; '?' an index above 15)
//   bg     the background, marked the same way ('.' is not used)
//   attrs  '0' + 1 for bold + 2 for blink + 4 for reverse
// row_is compares a row read back from the terminal with a picture of what it must show, in
// which '*' in fg, bg or attrs leaves that column's mark unchecked and a text pattern may stand
// in for the text.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

inline constexpr char unchecked_mark = '*';

struct RowPicture {
    std::string text;
    std::string fg;
    std::string bg;
    std::string attrs;
    // For a row with a part that differs from run to run (an address): a regular expression
    // that the text without its trailing blanks must match, in place of text.
    std::string text_pattern;
    friend bool operator==(const RowPicture&, const RowPicture&) = default;

    int columns() const { return static_cast<int>(attrs.size()); }  // one mark a cell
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

// Row `row` of a PtySession or TmuxSession, `columns` cells from first_column on.
template <class Session>
RowPicture picture_of(const Session& session, int row, int columns = 80, int first_column = 1) {
    RowPicture picture;
    for (int column = first_column; column < first_column + columns; ++column) {
        add_cell(picture, session.cell(row, column));
    }
    return picture;
}

// The glyphs of UTF-8 text, one code point each (as every expected row here has them).
inline std::vector<std::string> glyphs_of(std::string_view utf8) {
    std::vector<std::string> glyphs;
    for (char byte : utf8) {
        if (glyphs.empty() || (static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            glyphs.emplace_back();
        glyphs.back() += byte;
    }
    return glyphs;
}

// A row of `columns` cells that must read text, blanks after it; its colours and attributes
// unchecked.
inline RowPicture text_row(std::string_view text, int columns = 80) {
    RowPicture picture;
    picture.text = text;
    const int blanks = columns - static_cast<int>(glyphs_of(text).size());
    picture.text.append(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ');
    const auto size = static_cast<std::size_t>(columns);
    picture.fg.assign(size, unchecked_mark);
    picture.bg.assign(size, unchecked_mark);
    picture.attrs.assign(size, unchecked_mark);
    return picture;
}

// A row of `columns` cells whose text, without its trailing blanks, must match pattern; its
// colours and attributes unchecked.
inline RowPicture text_matching(std::string pattern, int columns = 80) {
    RowPicture picture = text_row("", columns);
    picture.text_pattern = std::move(pattern);
    return picture;
}

inline std::ostream& operator<<(std::ostream& out, const RowPicture& p) {
    out << "\n  text  ";
    if (p.text_pattern.empty()) {
        out << p.text;
    } else {
        out << "matching " << p.text_pattern;
    }
    return out << "\n  fg    " << p.fg << "\n  bg    " << p.bg << "\n  attrs " << p.attrs;
}
inline void PrintTo(const RowPicture& p, std::ostream* out) {
    *out << p;
}

// Row `row` of a PtySession or TmuxSession, from first_column on for as many columns as want
// holds, against want: its text (or text pattern) and every mark of fg, bg and attrs that is not
// '*'. A failure shows the row as it is over the row as it must be, mark under mark, with '^'
// under each column that differs.
template <class Session>
::testing::AssertionResult row_is(const Session& s, int row, const RowPicture& want,
                                  int first_column = 1) {
    const int columns = want.columns();
    const std::vector<std::string> want_glyphs = glyphs_of(want.text);
    const auto mark_differs = [](const std::string& got_marks, const std::string& want_marks,
                                 std::size_t i) {
        return i >= want_marks.size() ||
               (want_marks[i] != unchecked_mark && want_marks[i] != got_marks[i]);
    };
    RowPicture got;
    std::string pointers;
    std::vector<int> differing;
    for (int column = first_column; column < first_column + columns; ++column) {
        const TerminalCell cell = s.cell(row, column);
        add_cell(got, cell);
        const auto i = static_cast<std::size_t>(column - first_column);
        const bool glyph_differs =
            want.text_pattern.empty() && (i >= want_glyphs.size() || cell.text != want_glyphs[i]);
        const bool differs = glyph_differs || mark_differs(got.fg, want.fg, i) ||
                             mark_differs(got.bg, want.bg, i) ||
                             mark_differs(got.attrs, want.attrs, i);
        pointers += differs ? '^' : ' ';
        if (differs) differing.push_back(column);
    }
    bool text_matches = got.text == want.text;
    if (!want.text_pattern.empty()) {
        std::string trimmed = got.text;
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        text_matches = std::regex_match(trimmed, std::regex(want.text_pattern));
    }
    if (text_matches && differing.empty()) return ::testing::AssertionSuccess();

    auto failure = ::testing::AssertionFailure();
    failure << "row " << row << " (columns " << first_column << " to " << first_column + columns - 1
            << ") differs";
    if (!text_matches && !want.text_pattern.empty()) failure << " from the text pattern";
    if (!differing.empty()) failure << (differing.size() == 1 ? " at column" : " at columns");
    for (std::size_t i = 0; i < differing.size(); ++i) {
        failure << (i == 0 ? " " : ", ") << differing[i];
    }
    pointers.erase(pointers.find_last_not_of(' ') + 1);
    return failure << "\n is" << got << "\n must be" << want << "\n        " << pointers;
}

}  // namespace briskelm::e2e
