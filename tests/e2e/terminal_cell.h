// What a terminal emulator shows, as the end-to-end tests read it back: cells with their
// colours, and the cursor. Shared by the libvterm and the tmux sessions.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace briskelm::e2e {

// A cell colour as the terminal stores it: its default colour, an index of its palette
// (0-15 the ANSI colours), or a direct RGB colour.
struct Colour {
    enum class Kind { terminal_default, indexed, rgb };
    Kind kind = Kind::terminal_default;
    int index = 0;                     // for indexed
    std::uint8_t r = 0, g = 0, b = 0;  // for rgb

    static constexpr Colour terminal_default() { return {}; }
    static constexpr Colour indexed(int i) { return {Kind::indexed, i}; }
    static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {Kind::rgb, 0, r, g, b};
    }
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The ANSI index that a PC colour number 0-15 must arrive as: blue and red, cyan and brown
// trade places, and 8-15 are the bright colours 8-15.
constexpr Colour ansi_of_pc(int pc_colour) {
    constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};
    return Colour::indexed(ansi[static_cast<std::size_t>(pc_colour % 8)] +
                           (pc_colour >= 8 ? 8 : 0));
}

struct TerminalCell {
    std::string text = " ";  // UTF-8; a cell never written reads as a space
    Colour fg;
    Colour bg;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The cell that a PC cell must become: its glyph as UTF-8, a foreground 0-31 (16-31 blinking)
// and a background 0-15 (8-15 the same as 0-7), as the attribute byte holds them.
inline TerminalCell pc_cell(std::string text, int pc_fg, int pc_bg) {
    return {std::move(text), ansi_of_pc(pc_fg % 16), ansi_of_pc(pc_bg % 8), pc_fg >= 16};
}

// 1-based, as the program counts.
struct Position {
    int row = 1;
    int column = 1;
    friend bool operator==(const Position&, const Position&) = default;
};

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};

enum class CursorShape { block, underline, bar };

std::ostream& operator<<(std::ostream& out, const Colour& colour);
std::ostream& operator<<(std::ostream& out, const TerminalCell& cell);
std::ostream& operator<<(std::ostream& out, const Position& position);
std::ostream& operator<<(std::ostream& out, CursorShape shape);
inline void PrintTo(const Colour& c, std::ostream* out) {
    *out << c;
}
inline void PrintTo(const TerminalCell& c, std::ostream* out) {
    *out << c;
}
inline void PrintTo(const Position& p, std::ostream* out) {
    *out << p;
}
inline void PrintTo(CursorShape s, std::ostream* out) {
    *out << s;
}

// A screen's rows (each ended by '\n') numbered from 1 and without their trailing blanks: for
// failure messages.
std::string numbered_rows(const std::string& screen_text);

// Appends code point c to out as UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace briskelm::e2e
