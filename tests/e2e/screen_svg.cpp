#include "e2e/screen_svg.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "e2e/pty_session.h"

namespace briskelm::e2e {

ScreenCapture::ScreenCapture(TerminalSize screen_size)
    : size(screen_size), cells(static_cast<std::size_t>(screen_size.rows * screen_size.columns)) {}

TerminalCell& ScreenCapture::at(int row, int column) {
    return cells.at(static_cast<std::size_t>((row - 1) * size.columns + column - 1));
}

const TerminalCell& ScreenCapture::at(int row, int column) const {
    return cells.at(static_cast<std::size_t>((row - 1) * size.columns + column - 1));
}

ScreenCapture capture_screen(const PtySession& session) {
    ScreenCapture screen(session.size());
    for (int row = 1; row <= screen.size.rows; ++row) {
        for (int column = 1; column <= screen.size.columns; ++column) {
            screen.at(row, column) = session.cell(row, column);
        }
    }
    screen.cursor = session.cursor();
    screen.cursor_visible = session.cursor_visible();
    screen.cursor_shape = session.cursor_shape();
    return screen;
}

namespace {

using namespace svg_grid;

// The terminal's own colours stand for what a PC screen shows before anything is drawn.
constexpr std::string_view default_foreground = vga_colours_by_ansi_index[7].hex;  // light grey
constexpr std::string_view default_background = vga_colours_by_ansi_index[0].hex;  // black

std::string hex_of(const Colour& colour, std::string_view terminal_default) {
    switch (colour.kind) {
        case Colour::Kind::terminal_default:
            return std::string(terminal_default);
        case Colour::Kind::indexed:
            if (colour.index < 0 || colour.index >= 16) {
                throw std::invalid_argument("colour index " + std::to_string(colour.index) +
                                            " is not a PC colour");
            }
            return std::string(
                vga_colours_by_ansi_index[static_cast<std::size_t>(colour.index)].hex);
        case Colour::Kind::rgb:
            break;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return hex;
}

// A cell's colours as seen: reverse video swaps them. Blinking is shown steady, as the
// blink's "on" half.
struct SeenColours {
    std::string fg;
    std::string bg;
};

SeenColours seen_colours(const TerminalCell& cell) {
    SeenColours seen{hex_of(cell.fg, default_foreground), hex_of(cell.bg, default_background)};
    if (cell.reverse) std::swap(seen.fg, seen.bg);
    return seen;
}

bool is_blank(const TerminalCell& cell) {
    return cell.text == " ";
}

void append_escaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

int x_of(int column) {
    return margin + (column - 1) * cell_width;
}

int y_of(int row) {
    return margin + (row - 1) * cell_height;
}

void append_rect(std::string& out, int x, int y, int width, int height, std::string_view fill) {
    out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
           std::string(fill) + "\"/>\n";
}

// Text from column on, `cells` cells wide. textLength holds the run to its cells whatever the
// font's advance, so that columns line up across runs and rows.
void append_text(std::string& out, int row, int column, int cells, std::string_view fill,
                 std::string_view text) {
    out += "<text x=\"" + std::to_string(x_of(column)) + "\" y=\"" +
           std::to_string(y_of(row) + baseline) + "\" fill=\"" + std::string(fill) + "\"";
    if (cells > 1) out += " textLength=\"" + std::to_string(cells * cell_width) + "\"";
    out += ">";
    append_escaped(out, text);
    out += "</text>\n";
}

// Every run of cells of one background in the row, as a rectangle; the picture's own black
// needs none.
void append_backgrounds(std::string& out, const ScreenCapture& screen, int row) {
    int column = 1;
    while (column <= screen.size.columns) {
        const std::string bg = seen_colours(screen.at(row, column)).bg;
        int end = column + 1;
        while (end <= screen.size.columns && seen_colours(screen.at(row, end)).bg == bg) ++end;
        if (bg != default_background) {
            append_rect(out, x_of(column), y_of(row), (end - column) * cell_width, cell_height, bg);
        }
        column = end;
    }
}

// The row's glyphs as runs of one foreground colour. A blank shows no foreground, so blanks
// join the run around them; a run starts and ends at a glyph.
void append_texts(std::string& out, const ScreenCapture& screen, int row) {
    int column = 1;
    while (column <= screen.size.columns) {
        if (is_blank(screen.at(row, column))) {
            ++column;
            continue;
        }
        const std::string fg = seen_colours(screen.at(row, column)).fg;
        int last = column;  // the run's last glyph
        for (int next = column + 1; next <= screen.size.columns; ++next) {
            const TerminalCell& cell = screen.at(row, next);
            if (is_blank(cell)) continue;
            if (seen_colours(cell).fg != fg) break;
            last = next;
        }
        std::string text;
        for (int c = column; c <= last; ++c) text += screen.at(row, c).text;
        append_text(out, row, column, last - column + 1, fg, text);
        column = last + 1;
    }
}

// The cursor in its cell's foreground colour, as the PC's cursor is: an underline along the
// cell's foot, a bar at its left, or a block with the cell's glyph cut out of it.
void append_cursor(std::string& out, const ScreenCapture& screen) {
    const Position at = screen.cursor;
    if (!screen.cursor_visible || at.row < 1 || at.row > screen.size.rows || at.column < 1 ||
        at.column > screen.size.columns) {
        return;
    }
    const TerminalCell& cell = screen.at(at.row, at.column);
    const SeenColours colours = seen_colours(cell);
    const int x = x_of(at.column);
    const int y = y_of(at.row);
    switch (screen.cursor_shape) {
        case CursorShape::underline:
            append_rect(out, x, y + cell_height - underline_height, cell_width, underline_height,
                        colours.fg);
            break;
        case CursorShape::bar:
            append_rect(out, x, y, underline_height, cell_height, colours.fg);
            break;
        case CursorShape::block:
            append_rect(out, x, y, cell_width, cell_height, colours.fg);
            if (!is_blank(cell)) append_text(out, at.row, at.column, 1, colours.bg, cell.text);
            break;
    }
}

}  // namespace

std::string screen_svg(const ScreenCapture& screen, std::string_view title) {
    const std::string width = std::to_string(2 * margin + screen.size.columns * cell_width);
    const std::string height = std::to_string(2 * margin + screen.size.rows * cell_height);
    // xml:space keeps the blanks inside a run, which are cells like any other.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height +
           "\" font-family=\"monospace\" font-size=\"" + std::to_string(font_size) +
           "\" xml:space=\"preserve\">\n";
    out += "<title>";
    append_escaped(out, title);
    out += "</title>\n";
    out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
           std::string(default_background) + "\"/>\n";
    for (int row = 1; row <= screen.size.rows; ++row) append_backgrounds(out, screen, row);
    for (int row = 1; row <= screen.size.rows; ++row) append_texts(out, screen, row);
    append_cursor(out, screen);
    out += "</svg>\n";
    return out;
}

}  // namespace briskelm::e2e
