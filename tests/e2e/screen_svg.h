// A terminal's screen drawn as an SVG picture: the cells read back from the emulator, laid on a
// fixed grid of character cells, their colours in the standard VGA palette, the text as text in
// a monospace font, and the cursor where it stands. Any SVG viewer shows it; nothing is measured
// from a font, so the same screen gives the same bytes on every machine.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

class PtySession;

// A screen's cells and cursor, as one moment of a session left them.
struct ScreenCapture {
    TerminalSize size;
    std::vector<TerminalCell> cells;  // row by row, size.rows times size.columns
    Position cursor;
    bool cursor_visible = false;
    CursorShape cursor_shape = CursorShape::underline;

    // Blank cells in the terminal's default colours and a hidden cursor.
    explicit ScreenCapture(TerminalSize screen_size = {});
    // Rows and columns count from 1.
    TerminalCell& at(int row, int column);
    const TerminalCell& at(int row, int column) const;
};

ScreenCapture capture_screen(const PtySession& session);

// One of the 16 PC text colours: its PC number, its name and its VGA value.
struct VgaColour {
    int pc_number;
    std::string_view name;
    std::string_view hex;  // as SVG writes it
};

// The PC colours by the ANSI palette index under which the terminal stores them (the PC's blue
// and red, cyan and brown trade places there; 8 to 15 are the bright halves of 0 to 7).
inline constexpr std::array<VgaColour, 16> vga_colours_by_ansi_index = {{
    {0, "black", "#000000"},
    {4, "red", "#AA0000"},
    {2, "green", "#00AA00"},
    {6, "brown", "#AA5500"},
    {1, "blue", "#0000AA"},
    {5, "magenta", "#AA00AA"},
    {3, "cyan", "#00AAAA"},
    {7, "light grey", "#AAAAAA"},
    {8, "dark grey", "#555555"},
    {12, "light red", "#FF5555"},
    {10, "light green", "#55FF55"},
    {14, "yellow", "#FFFF55"},
    {9, "light blue", "#5555FF"},
    {13, "light magenta", "#FF55FF"},
    {11, "light cyan", "#55FFFF"},
    {15, "white", "#FFFFFF"},
}};

// The picture's grid, in SVG user units (pixels): cells 9 wide, as the PC's character box is,
// and 18 tall, with 15-pixel glyphs. Each run of text is held to its cells' width (textLength);
// a viewer that ignores that (librsvg does) still lines the columns up, since a monospace
// font's advance is close to 0.6 of its size, 9 here.
namespace svg_grid {
inline constexpr int cell_width = 9;
inline constexpr int cell_height = 18;
inline constexpr int font_size = 15;
inline constexpr int baseline = 14;  // from a cell's top
inline constexpr int margin = 9;     // black border around the screen, as a monitor shows it
inline constexpr int underline_height = 2;
}  // namespace svg_grid

// The SVG document of the screen, titled title (for screen readers and the viewer's caption).
// Throws std::invalid_argument for a colour that is none of the 16 PC colours nor an RGB one.
std::string screen_svg(const ScreenCapture& screen, std::string_view title);

}  // namespace briskelm::e2e
