// Screen cells to ECMA-48: the changed cells of each frame, the colours that change from one
// cell to the next, and the cursor as the model holds it.

#include "terminal/renderer.h"

#include <algorithm>
#include <array>

#include "terminal/cp437.h"

namespace briskelm {
namespace {

// The ANSI colour index of each PC colour number 0-7: the PC's order has blue and red (and cyan
// and brown) the other way round.
constexpr std::array<int, 8> ansi_index = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int red, green, blue;
};

// The VGA's text palette; brown (6) is dark yellow with half its green.
constexpr std::array<Rgb, 16> vga_colours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

constexpr std::string_view auto_wrap_off = "\x1b[?7l";
// Origin mode off, the whole screen the scrolling region, insert mode off, the screen not
// reversed, G0 ASCII: what a fresh terminal has, so that an earlier program's modes cannot move
// or change a glyph.
constexpr std::string_view modes_reset = "\x1b[?6l\x1b[r\x1b[4l\x1b[?5l\x1b(B";
constexpr std::string_view second_set_ascii = "\x1b)B";
constexpr std::string_view second_set_line_drawing = "\x1b)0";
constexpr std::string_view shift_in = "\x0f";  // G0 in use, after any SO
constexpr std::string_view erase_all = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view show_cursor = "\x1b[?25h";

struct ShapeBytes {
    std::string_view underline, block, reset;
};
constexpr ShapeBytes decscusr_shapes = {"\x1b[3 q", "\x1b[1 q", "\x1b[0 q"};
constexpr ShapeBytes linux_console_shapes = {"\x1b[?2c", "\x1b[?4c", "\x1b[?0c"};

int foreground_of(std::uint8_t attribute) {
    return attribute & 0x0F;
}
int background_of(std::uint8_t attribute) {
    return (attribute >> 4) & 0x07;
}
bool blinks(std::uint8_t attribute) {
    return (attribute & 0x80) != 0;
}

void append_number(std::string& out, int n) {
    out += std::to_string(n);
}

// The SGR parameter that sets one colour.
std::string colour_parameter(RenderOptions::Colours colours, int pc_colour, bool foreground) {
    if (colours == RenderOptions::Colours::truecolor) {
        const Rgb& c = vga_colours[static_cast<std::size_t>(pc_colour)];
        return (foreground ? "38;2;" : "48;2;") + std::to_string(c.red) + ';' +
               std::to_string(c.green) + ';' + std::to_string(c.blue);
    }
    const int index = ansi_index[static_cast<std::size_t>(pc_colour & 7)];
    // Bright foregrounds are the aixterm 90-97 colours, never bold: a terminal that sees bold
    // keeps the dark colour and thickens the glyph.
    const int base = !foreground ? 40 : (pc_colour >= 8 ? 90 : 30);
    return std::to_string(base + index);
}

void add_parameter(std::string& parameters, const std::string& p) {
    if (!parameters.empty()) parameters += ';';
    parameters += p;
}

}  // namespace

Renderer::Renderer(RenderOptions options) : options_(options) {}

void Renderer::set_terminal_size(TerminalSize size) {
    if (size.rows < 1 || size.columns < 1) return;  // says nothing: keep what is known
    if (size_known_ && size == size_) return;
    size_ = size;
    size_known_ = true;
    invalidate();
}

void Renderer::invalidate() {
    last_.reset();
    position_.reset();
    attribute_.reset();
    cursor_shown_.reset();
    cursor_shape_.reset();
}

std::string_view Renderer::cursor_shape_reset() const {
    if (!shape_changed_) return {};
    return options_.cursor_shapes == RenderOptions::CursorShapes::linux_console
               ? linux_console_shapes.reset
               : decscusr_shapes.reset;
}

TerminalSize Renderer::terminal_for(const Screen& screen) const {
    return size_known_ ? size_ : TerminalSize{screen.rows, screen.width};
}

std::string Renderer::render(const Screen& screen) {
    const TerminalSize terminal = terminal_for(screen);
    const int shown_rows = std::min(screen.rows, terminal.rows);
    const int shown_columns = std::min(screen.width, terminal.columns);
    const int row_offset =
        std::clamp(screen.cursor.row - terminal.rows, 0, screen.rows - shown_rows);

    std::string out;
    if (last_ && (last_->rows != screen.rows || last_->width != screen.width)) invalidate();
    if (!last_) erase_terminal(out);
    const bool draw_all = !last_ || row_offset != last_row_offset_;

    // Hidden before the cells are drawn, so that it is not seen running along them.
    if (screen.cursor.hidden() && cursor_shown_ != false) {
        out += hide_cursor;
        cursor_shown_ = false;
    }

    for (int row = 1; row <= shown_rows; ++row) {
        const int model_row = row + row_offset;
        for (int column = 1; column <= shown_columns; ++column) {
            const Cell& cell = screen.at(model_row, column);
            if (!draw_all && last_->at(model_row, column) == cell) continue;
            move_to(row, column, out);
            set_attribute(cell.attribute, out);
            put_glyph(cell.character, out);
            // With auto-wrap off the terminal's cursor sticks at its last column; count it as
            // unknown there, so that the next cell is reached by an explicit move.
            if (column < terminal.columns) {
                position_ = Position{row, column + 1};
            } else {
                position_.reset();
            }
        }
    }

    place_cursor(screen, row_offset, out);
    last_ = screen;
    last_row_offset_ = row_offset;
    return out;
}

void Renderer::erase_terminal(std::string& out) {
    out += auto_wrap_off;
    out += modes_reset;
    out += options_.second_set == RenderOptions::SecondCharacterSet::line_drawing
               ? second_set_line_drawing
               : second_set_ascii;
    out += shift_in;
    out += erase_all;
    position_ = Position{1, 1};
    attribute_.reset();
}

void Renderer::move_to(int row, int column, std::string& out) {
    if (position_ == Position{row, column}) return;
    out += "\x1b[";
    append_number(out, row);
    out += ';';
    append_number(out, column);
    out += 'H';
    position_ = Position{row, column};
}

void Renderer::set_attribute(std::uint8_t attribute, std::string& out) {
    if (attribute_ == attribute) return;
    const int fg = foreground_of(attribute);
    const int bg = background_of(attribute);
    std::string parameters;
    if (!attribute_) {
        // From an unknown state: everything, after a reset that also ends any blink.
        parameters = "0";
        add_parameter(parameters, colour_parameter(options_.colours, fg, true));
        add_parameter(parameters, colour_parameter(options_.colours, bg, false));
        if (blinks(attribute)) add_parameter(parameters, "5");
    } else {
        if (foreground_of(*attribute_) != fg) {
            add_parameter(parameters, colour_parameter(options_.colours, fg, true));
        }
        if (background_of(*attribute_) != bg) {
            add_parameter(parameters, colour_parameter(options_.colours, bg, false));
        }
        if (blinks(*attribute_) != blinks(attribute)) {
            add_parameter(parameters, blinks(attribute) ? "5" : "25");
        }
    }
    out += "\x1b[";
    out += parameters;
    out += 'm';
    attribute_ = attribute;
}

void Renderer::put_glyph(std::uint8_t character, std::string& out) {
    if (options_.glyphs == RenderOptions::Glyphs::utf8) {
        out += cp437_utf8_view(character);
        return;
    }
    // A code page 437 terminal still acts on the control bytes (0x07 rings, 0x1B starts a
    // sequence), so their pictures cannot be sent: NUL shows blank and the others as '?', so
    // that every byte still takes exactly one cell.
    if (character == 0x00) {
        out += ' ';
    } else if (character < 0x20 || character == 0x7F) {
        out += '?';
    } else {
        out += static_cast<char>(character);
    }
}

void Renderer::place_cursor(const Screen& screen, int row_offset, std::string& out) {
    const TerminalSize terminal = terminal_for(screen);
    const HardwareCursor& cursor = screen.cursor;
    // Placed even while hidden: the run's last frame leaves it where the next output goes.
    move_to(std::clamp(cursor.row - row_offset, 1, terminal.rows),
            std::clamp(cursor.column, 1, terminal.columns), out);
    if (cursor.hidden()) return;

    // A start line in the upper half is a tall cursor (the insert shape, lower half or more);
    // terminals have no half block, and a block is the nearest honest shape for it.
    const CursorShape shape =
        (cursor.start_line & 0x1F) <= 4 ? CursorShape::block : CursorShape::underline;
    if (cursor_shape_ != shape) {
        const ShapeBytes& bytes =
            options_.cursor_shapes == RenderOptions::CursorShapes::linux_console
                ? linux_console_shapes
                : decscusr_shapes;
        out += shape == CursorShape::block ? bytes.block : bytes.underline;
        cursor_shape_ = shape;
        shape_changed_ = true;
    }
    if (cursor_shown_ != true) {
        out += show_cursor;
        cursor_shown_ = true;
    }
}

}  // namespace briskelm
