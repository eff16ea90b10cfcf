// The PC text screen as plain data: the display memory (cells of a code page 437 byte and an
// attribute byte) and the hardware cursor. The Console changes it; the Renderer reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace briskelm {

struct Cell {
    std::uint8_t character = ' ';
    // Bits 0-3 foreground, 4-6 background, 7 blink.
    std::uint8_t attribute = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cursor the display shows, as the PC's cursor registers hold it: a cell and a shape given
// by its start and end scan lines (7-7 a thin underline, 4-7 the lower half). A start line with
// bit 5 set hides the cursor.
struct HardwareCursor {
    int row = 1;     // 1-based
    int column = 1;  // 1-based, 1..width
    std::uint8_t start_line = 0x27;
    std::uint8_t end_line = 0x07;
    bool hidden() const { return (start_line & 0x20) != 0; }
    friend bool operator==(const HardwareCursor&, const HardwareCursor&) = default;
};

inline constexpr std::uint8_t hidden_cursor_start = 0x27;

struct Screen {
    Screen(int rows_, int width_)
        : rows(rows_),
          width(width_),
          cells(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(width_)) {}

    Cell& at(int row, int column) { return cells[index(row, column)]; }
    const Cell& at(int row, int column) const { return cells[index(row, column)]; }

    int rows;
    int width;
    std::vector<Cell> cells;  // row-major, rows x width
    HardwareCursor cursor;

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(column - 1);
    }
};

}  // namespace briskelm
