// Screen cells to ECMA-48: the cells of each update that do not yet look as the model wants,
// reached by the shortest moves, the colours that change from one cell to the next, and the
// cursor as the model holds it.

#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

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
// reversed, normal cursor keys, G0 ASCII: what a fresh terminal has, so that an earlier
// program's modes cannot move or change a glyph, nor make the arrows come as SS3, which PuTTY
// sends for its Ctrl arrows.
constexpr std::string_view modes_reset = "\x1b[?6l\x1b[r\x1b[4l\x1b[?5l\x1b[?1l\x1b(B";
constexpr std::string_view second_set_ascii = "\x1b)B";
constexpr std::string_view second_set_line_drawing = "\x1b)0";
constexpr std::string_view shift_in = "\x0f";  // G0 in use, after any SO
constexpr std::string_view plain_attributes = "\x1b[0m";
constexpr std::string_view erase_all = "\x1b[H\x1b[2J";
constexpr std::string_view erase_to_row_end = "\x1b[K";
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view show_cursor = "\x1b[?25h";

struct ShapeBytes {
    std::string_view underline, block;
};
constexpr ShapeBytes decscusr_shapes = {"\x1b[3 q", "\x1b[1 q"};
constexpr ShapeBytes linux_console_shapes = {"\x1b[?2c", "\x1b[?4c"};
constexpr std::string_view linux_console_shape_reset = "\x1b[?0c";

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

// CSI n final, with the parameter left out where it is 1 (its default).
std::string csi(int n, char final) {
    std::string out = "\x1b[";
    if (n != 1) append_number(out, n);
    out += final;
    return out;
}

// Both are sent as a space.
bool is_blank(std::uint8_t character) {
    return character == ' ' || character == 0x00;
}

// A blank that an erase can make: it shows nothing but its background.
bool erasable(const Cell& cell) {
    return is_blank(cell.character) && !blinks(cell.attribute);
}

// What a byte costs on the wire: a line feed is sent as CR LF where the terminal's output
// processing (ONLCR) is on, as it usually is.
std::size_t wire_size(std::string_view bytes) {
    return bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// BS is taken for short steps back only; beyond that CSI n D is as short.
constexpr int most_backspaces = 4;
// The most cells between two changes that are sent again in place of a move.
constexpr int most_cells_sent_again = 6;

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

// The model's cell under the cursor (a cursor past the last column stands on the last).
const Cell& cell_under_cursor(const Screen& screen) {
    return screen.at(std::clamp(screen.cursor.row, 1, screen.rows),
                     std::clamp(screen.cursor.column, 1, screen.width));
}

// OSC 12 with the colour as rxvt-unicode takes it: the number of one of its 16 colours, the
// cell's own, or the exact VGA colour in X's rgb:rr/gg/bb.
std::string cursor_colour_bytes(RenderOptions::Colours colours, int pc_colour) {
    if (colours == RenderOptions::Colours::palette16) {
        const int index = ansi_index[static_cast<std::size_t>(pc_colour & 7)] + (pc_colour & 8);
        return "\x1b]12;" + std::to_string(index) + "\x1b\\";
    }
    const Rgb& c = vga_colours[static_cast<std::size_t>(pc_colour)];
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out = "\x1b]12;rgb";
    char separator = ':';
    for (const int part : {c.red, c.green, c.blue}) {
        out += separator;
        separator = '/';
        out += hex[static_cast<std::size_t>(part) >> 4];
        out += hex[static_cast<std::size_t>(part) & 0x0F];
    }
    out += "\x1b\\";
    return out;
}

void add_parameter(std::string& parameters, const std::string& p) {
    if (!parameters.empty()) parameters += ';';
    parameters += p;
}

}  // namespace

Renderer::Renderer(RenderOptions options) : options_(std::move(options)) {}

void Renderer::set_terminal_size(TerminalSize size) {
    if (size.rows < 1 || size.columns < 1) return;  // says nothing: keep what is known
    if (size_known_ && size == size_) return;
    size_ = size;
    size_known_ = true;
    // A new size changes neither the modes nor the colours nor the cursor's look: only what the
    // cells show, and where the cursor stands, are forgotten.
    shown_.clear();
    position_.reset();
}

void Renderer::invalidate() {
    modes_known_ = false;
    shown_.clear();
    position_.reset();
    attribute_.reset();
    cursor_shown_.reset();
    cursor_shape_.reset();
    cursor_colour_.reset();
}

std::string_view Renderer::cursor_shape_reset() const {
    if (!shape_changed_) return {};
    return options_.cursor_shapes == RenderOptions::CursorShapes::linux_console
               ? linux_console_shape_reset
               : std::string_view(options_.shape_reset);
}

std::string_view Renderer::cursor_colour_reset() const {
    return colour_changed_ ? std::string_view(options_.cursor_colour_reset) : std::string_view{};
}

TerminalSize Renderer::terminal_for(const Screen& screen) const {
    return size_known_ ? size_ : TerminalSize{screen.rows, screen.width};
}

Renderer::Shown& Renderer::shown(int row, int column) {
    return shown_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(shown_columns_) +
                  static_cast<std::size_t>(column - 1)];
}

bool Renderer::looks_right(int row, int column, const Cell& cell) {
    const Shown& s = shown(row, column);
    if (s.plain || background_of(s.attribute) != background_of(cell.attribute)) return false;
    if (is_blank(cell.character) && is_blank(s.character)) {
        if (blinks(s.attribute) != blinks(cell.attribute)) return false;
        return !foreground_seen(row, column, cell) ||
               (s.foreground_kept && foreground_of(s.attribute) == foreground_of(cell.attribute));
    }
    return s.character == cell.character && s.attribute == cell.attribute;
}

bool Renderer::foreground_seen(int row, int column, const Cell& cell) const {
    return !is_blank(cell.character) || cursor_cell_ == Position{row, column};
}

bool Renderer::foreground_sent(int row, int column, const Cell& cell) const {
    return foreground_seen(row, column, cell) || from_cursor_on(row, column);
}

bool Renderer::sent_not_erased(int row, int column) const {
    return !options_.erase_keeps_foreground && cursor_cell_ == Position{row, column};
}

bool Renderer::from_cursor_on(int row, int column) const {
    return cursor_cell_ && (row > cursor_cell_->row ||
                            (row == cursor_cell_->row && column >= cursor_cell_->column));
}

std::string Renderer::render(const Screen& screen) {
    const TerminalSize terminal = terminal_for(screen);
    const int shown_rows = std::min(screen.rows, terminal.rows);
    const int shown_columns = std::min(screen.width, terminal.columns);
    const int row_offset =
        std::clamp(screen.cursor.row - terminal.rows, 0, screen.rows - shown_rows);

    cursor_cell_.reset();
    if (!screen.cursor.hidden()) {
        const Position at{std::clamp(screen.cursor.row - row_offset, 1, terminal.rows),
                          std::clamp(screen.cursor.column, 1, terminal.columns)};
        if (at.row <= shown_rows && at.column <= shown_columns) cursor_cell_ = at;
    }

    std::string out;
    if (!shown_.empty() && (model_rows_ != screen.rows || model_width_ != screen.width)) {
        invalidate();
    }
    if (shown_.empty()) {
        model_rows_ = screen.rows;
        model_width_ = screen.width;
        shown_rows_ = shown_rows;
        shown_columns_ = shown_columns;
        terminal_ = terminal;
        shown_.assign(
            static_cast<std::size_t>(shown_rows) * static_cast<std::size_t>(shown_columns),
            Shown{});
        erase_terminal(screen, out);
    }

    // Hidden before the cells are drawn, so that it is not seen running along them.
    if (screen.cursor.hidden() && cursor_shown_ != false) {
        out += hide_cursor;
        cursor_shown_ = false;
    }

    for (int row = 1; row <= shown_rows; ++row) draw_row(screen, row, row + row_offset, out);

    place_cursor(screen, row_offset, out);
    return out;
}

void Renderer::erase_terminal(const Screen& screen, std::string& out) {
    if (!modes_known_) {
        out += auto_wrap_off;
        out += modes_reset;
        out += options_.second_set == RenderOptions::SecondCharacterSet::line_drawing
                   ? second_set_line_drawing
                   : second_set_ascii;
        out += shift_in;
        attribute_.reset();  // set again from a reset, which also ends any other attribute
        modes_known_ = true;
    }
    if (options_.erase == RenderOptions::Erase::default_colours) {
        out += plain_attributes;
        out += erase_all;
        attribute_.reset();  // the terminal's own colours: no PC attribute
        position_ = Position{1, 1};
        return;
    }
    // Erased in the colours of most of the shown blanks, so that they need not be sent.
    std::array<int, 256> blanks{};
    for (int row = 1; row <= shown_rows_; ++row) {
        for (int column = 1; column <= shown_columns_; ++column) {
            const Cell& cell = screen.at(row, column);
            if (erasable(cell)) ++blanks[cell.attribute];
        }
    }
    std::uint8_t colours = 0x07;
    for (std::size_t a = 0; a < blanks.size(); ++a) {
        if (blanks[a] > blanks[colours]) colours = static_cast<std::uint8_t>(a);
    }
    set_attribute(colours, true, out);
    out += erase_all;
    position_ = Position{1, 1};
    for (Shown& cell : shown_) cell = Shown{' ', colours, false, options_.erase_keeps_foreground};
}

void Renderer::draw_row(const Screen& screen, int row, int model_row, std::string& out) {
    const auto wanted = [&](int column) -> const Cell& { return screen.at(model_row, column); };
    const bool bce = options_.erase == RenderOptions::Erase::current_background;
    const auto dirty = [&](int column) { return !looks_right(row, column, wanted(column)); };
    const auto next_dirty = [&](int column) {
        while (column <= shown_columns_ && !dirty(column)) ++column;
        return column;
    };
    for (int column = next_dirty(1); column <= shown_columns_; column = next_dirty(column)) {
        const Cell& cell = wanted(column);
        if (bce && erasable(cell) && !sent_not_erased(row, column)) {
            // The run of blanks of this background from here, and the last of them to change.
            int run_end = column;
            while (run_end < shown_columns_ && erasable(wanted(run_end + 1)) &&
                   background_of(wanted(run_end + 1).attribute) == background_of(cell.attribute) &&
                   !sent_not_erased(row, run_end + 1))
                ++run_end;
            int last_dirty = column;
            for (int c = column; c <= run_end; ++c) {
                if (dirty(c)) last_dirty = c;
            }
            reach(screen, row, model_row, column, out);
            erase_blanks(screen, row, model_row, column, last_dirty, run_end,
                         next_dirty(last_dirty + 1), out);
            column = last_dirty + 1;
            continue;
        }
        reach(screen, row, model_row, column, out);
        put_cell(row, column, cell, out);
        ++column;
    }
}

void Renderer::erase_blanks(const Screen& screen, int row, int model_row, int first, int last_dirty,
                            int run_end, int next_dirty, std::string& out) {
    const Cell& blank = screen.at(model_row, first);
    const int count = last_dirty - first + 1;
    // What each way costs, with the move to the next cell that changes on this row.
    const auto then = [&](std::optional<Position> from) -> std::size_t {
        if (next_dirty > shown_columns_) return 0;
        const std::optional<Position> saved = position_;
        position_ = from;
        const std::size_t cost = wire_size(move_bytes({row, next_dirty}));
        position_ = saved;
        return cost;
    };
    const std::optional<Position> after_spaces =
        last_dirty < terminal_.columns ? Position{row, last_dirty + 1} : Position{row, 0};
    const std::size_t by_spaces = static_cast<std::size_t>(count) + then(after_spaces);
    const std::string erase_cells = csi(count, 'X');
    const std::size_t by_ech = erase_cells.size() + then(Position{row, first});
    // CSI K reaches the terminal's last column: only where the model's row does too.
    const bool to_row_end = run_end == shown_columns_ && shown_columns_ == terminal_.columns;
    const std::size_t by_el = to_row_end ? erase_to_row_end.size() : SIZE_MAX;

    if (by_spaces <= by_ech && by_spaces <= by_el) {
        set_attribute(blank.attribute, false, out);
        for (int column = first; column <= last_dirty; ++column) {
            put_cell(row, column, screen.at(model_row, column), out);
        }
        return;
    }
    const int last = by_el < by_ech ? shown_columns_ : last_dirty;
    // The erase leaves the foreground of the moment in its cells: the cursor's own if it is
    // among them, else the first's from the cursor on.
    const bool cursor_erased = cursor_cell_ && cursor_cell_->row == row &&
                               cursor_cell_->column >= first && cursor_cell_->column <= last;
    const int coloured = cursor_erased ? cursor_cell_->column : first;
    const std::uint8_t colours = static_cast<std::uint8_t>(
        (blank.attribute & 0xF0) | foreground_of(screen.at(model_row, coloured).attribute));
    set_attribute(colours, cursor_erased || from_cursor_on(row, first), out);
    const std::uint8_t left = *attribute_ & 0x7F;
    out += by_el < by_ech ? std::string(erase_to_row_end) : erase_cells;
    for (int column = first; column <= last; ++column) {
        shown(row, column) = Shown{' ', left, false, options_.erase_keeps_foreground};
    }
}

void Renderer::put_cell(int row, int column, const Cell& cell, std::string& out) {
    move_to(row, column, out);
    set_attribute(cell.attribute, foreground_sent(row, column, cell), out);
    put_glyph(cell.character, out);
    shown(row, column) = Shown{cell.character, *attribute_, false};
    // With auto-wrap off the terminal's cursor sticks at its last column.
    position_ = Position{row, column < terminal_.columns ? column + 1 : 0};
}

void Renderer::reach(const Screen& screen, int row, int model_row, int column, std::string& out) {
    if (position_ && attribute_ && position_->row == row && position_->column > 0 &&
        position_->column < column && column - position_->column <= most_cells_sent_again) {
        // The cells in between look right already; sent again, they must look the same.
        std::string again;
        for (int c = position_->column; c < column; ++c) {
            const Cell& cell = screen.at(model_row, c);
            const bool same = foreground_sent(row, c, cell)
                                  ? cell.attribute == *attribute_
                                  : (cell.attribute & 0xF0) == (*attribute_ & 0xF0);
            if (!same) {
                again.clear();
                break;
            }
            put_glyph(cell.character, again);
        }
        if (!again.empty() && again.size() < move_bytes({row, column}).size()) {
            out += again;
            for (int c = position_->column; c < column; ++c) {
                shown(row, c) = Shown{screen.at(model_row, c).character, *attribute_, false};
            }
            position_ = Position{row, column};
            return;
        }
    }
    move_to(row, column, out);
}

void Renderer::move_to(int row, int column, std::string& out) {
    if (position_ == Position{row, column}) return;
    out += move_bytes({row, column});
    position_ = Position{row, column};
}

std::string Renderer::move_bytes(Position to) const {
    if (position_ == to) return {};
    // Absolute: CUP, with the column left out where it is the first.
    std::string best = "\x1b[";
    if (to.row != 1 || to.column != 1) append_number(best, to.row);
    if (to.column != 1) {
        best += ';';
        append_number(best, to.column);
    }
    best += 'H';
    if (!position_) return best;

    const auto consider = [&](std::string candidate) {
        if (wire_size(candidate) < wire_size(best)) best = std::move(candidate);
    };
    const Position from = *position_;
    std::string vertical;
    if (to.row < from.row) vertical = csi(from.row - to.row, 'A');
    if (to.row > from.row) vertical = csi(to.row - from.row, 'B');
    const std::string from_first_column = to.column > 1 ? csi(to.column - 1, 'C') : "";
    if (from.column > 0) {
        std::string horizontal;
        if (to.column > from.column) horizontal = csi(to.column - from.column, 'C');
        if (to.column < from.column) {
            const int back = from.column - to.column;
            horizontal = back <= most_backspaces ? std::string(static_cast<std::size_t>(back), '\b')
                                                 : csi(back, 'D');
        }
        consider(vertical + horizontal);
    }
    consider("\r" + vertical + from_first_column);
    // A line feed below the last row would scroll; to.row is on the terminal, so it cannot.
    if (to.row == from.row + 1) consider("\r\n" + from_first_column);
    return best;
}

void Renderer::set_attribute(std::uint8_t attribute, bool foreground_seen, std::string& out) {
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
        const bool change_fg = foreground_seen && foreground_of(*attribute_) != fg;
        if (change_fg) add_parameter(parameters, colour_parameter(options_.colours, fg, true));
        if (background_of(*attribute_) != bg) {
            add_parameter(parameters, colour_parameter(options_.colours, bg, false));
        }
        if (blinks(*attribute_) != blinks(attribute)) {
            add_parameter(parameters, blinks(attribute) ? "5" : "25");
        }
        // A blank keeps the foreground the terminal has.
        if (!change_fg) {
            attribute = static_cast<std::uint8_t>((attribute & 0xF0) | (*attribute_ & 0x0F));
        }
        if (parameters.empty()) {
            attribute_ = attribute;
            return;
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
    if (cursor.hidden()) return;
    const int row = std::clamp(cursor.row - row_offset, 1, terminal.rows);
    const int column = std::clamp(cursor.column, 1, terminal.columns);
    if (row <= shown_rows_ && column <= shown_columns_) {
        reach(screen, row, row + row_offset, column, out);  // a typed blank is sent, not skipped
    } else {
        move_to(row, column, out);
    }

    const CursorShape shape = shape_for(screen);
    if (cursor_shape_ != shape) {
        const ShapeBytes& bytes =
            options_.cursor_shapes == RenderOptions::CursorShapes::linux_console
                ? linux_console_shapes
                : decscusr_shapes;
        out += shape == CursorShape::block ? bytes.block : bytes.underline;
        cursor_shape_ = shape;
        shape_changed_ = true;
    }
    set_cursor_colour(screen, out);
    if (cursor_shown_ != true) {
        out += show_cursor;
        cursor_shown_ = true;
    }
}

Renderer::CursorShape Renderer::shape_for(const Screen& screen) const {
    // A start line in the upper half is a tall cursor (the insert shape, lower half or more);
    // terminals have no half block, and a block is the nearest honest shape for it.
    if ((screen.cursor.start_line & 0x1F) <= 4) return CursorShape::block;
    if (!options_.underline_seen_on_black &&
        background_of(cell_under_cursor(screen).attribute) == 0) {
        return CursorShape::block;
    }
    return CursorShape::underline;
}

void Renderer::set_cursor_colour(const Screen& screen, std::string& out) {
    if (options_.cursor_colour != RenderOptions::CursorColour::set_to_cell) return;
    const int colour = foreground_of(cell_under_cursor(screen).attribute);
    if (cursor_colour_ == colour) return;
    out += cursor_colour_bytes(options_.colours, colour);
    cursor_colour_ = colour;
    colour_changed_ = true;
}

}  // namespace briskelm
