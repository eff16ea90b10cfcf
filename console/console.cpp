// The Console: cursor, colours, viewport and the byte rules over the Screen model, and the
// redirected byte stream that takes the Console's texts when standard output is not the screen.
#include "console/console.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/tab_stops.h"
#include "core/endings.h"

namespace briskelm {
namespace {

constexpr std::uint8_t insert_cursor_start = 4;
constexpr std::uint8_t hidden_cursor_end = 0x07;
constexpr std::uint8_t teletype_attribute = 0x07;  // the rows the operating system scrolls in
constexpr int function_key_count = 10;
constexpr int function_key_field = 8;

[[noreturn]] void illegal_function_call() {
    raise_error(error::illegal_function_call);
}

// Every optional argument that is given must fit a byte, whatever the operation does with it.
void require_byte_arguments(std::initializer_list<Console::Argument> arguments) {
    for (const Console::Argument& a : arguments) {
        if (a && (*a < 0 || *a > 255)) illegal_function_call();
    }
}

std::uint8_t make_attribute(int foreground, int background) {
    int attribute = foreground % 16 + 16 * (background % 8);
    if (foreground >= 16) attribute += 0x80;
    return static_cast<std::uint8_t>(attribute);
}

// The character of the function-key line in a column: F1 to F10 in 8-column fields, each the
// key's number followed by blanks ("1" and seven blanks, ..., "10" and six blanks).
char function_key_label_at(int column) {
    const int field = (column - 1) / function_key_field;
    const auto offset = static_cast<std::size_t>((column - 1) % function_key_field);
    if (field >= function_key_count) return ' ';
    const std::string number = std::to_string(field + 1);
    return offset < number.size() ? number[offset] : ' ';
}

int next_tab_stop(int column) {
    return (column - 1) / tab_width * tab_width + tab_width + 1;
}

}  // namespace

Console::Console(Screen& screen, Display& display, ByteOutput& standard_output)
    : screen_(screen),
      display_(display),
      standard_output_(standard_output),
      viewport_bottom_(screen.rows - 1) {}

void Console::start_console(bool output_redirected) {
    viewport_top_ = 1;
    viewport_bottom_ = screen_.rows - 1;
    foreground_ = 7;
    background_ = 0;
    border_colour_ = 0;
    text_attribute_ = 0x07;
    cursor_visible_ = false;
    cursor_start_ = 7;
    cursor_end_ = 7;
    output_redirected_ = output_redirected;
    redirect_column_ = 1;
    function_key_line_ = false;
    used_ = false;
    hidden_shape_set_ = false;
    teletype_.reset();

    // The shape found is whatever the Screen's cursor holds; a start line below the end line
    // (the hidden shape among them) is no shape to give back at the end.
    const HardwareCursor& found = screen_.cursor;
    if (found.start_line <= found.end_line) {
        saved_start_ = found.start_line;
        saved_end_ = found.end_line;
    } else {
        saved_start_ = cursor_start_;
        saved_end_ = cursor_end_;
    }

    cursor_row_ = std::clamp(found.row, 1, screen_.rows);
    cursor_column_ = std::clamp(found.column, 1, screen_.width);
    screen_.cursor.row = cursor_row_;
    screen_.cursor.column = cursor_column_;
    // The cursor on the reserved row: the program's first output would land outside the
    // viewport, so the viewport makes room for it with one scroll when the screen is first used.
    scroll_due_ = cursor_row_ == screen_.rows;
    if (scroll_due_) cursor_row_ = screen_.rows - 1;
}

void Console::first_use() {
    if (used_) return;
    used_ = true;
    if (scroll_due_) {
        scroll_due_ = false;
        scroll_viewport();
    }
}

void Console::restore_console() {
    if (used_) {
        if (function_key_line_) {
            function_key_line_ = false;
            draw_reserved_row();
        }
        // The cursor goes where the operating system will write next: after its own output
        // that is where that output stopped, which may be the reserved row.
        const Position at = teletype_.value_or(Position{cursor_row_, cursor_column_});
        set_hardware_cursor(at.row, at.column, saved_start_, saved_end_);
    }
    present();
}

void Console::clear_screen(Argument mode) {
    require_byte_arguments({mode});
    if (mode && *mode > 2) illegal_function_call();
    if (mode == 1) return;  // a graphics viewport: there is none on a text screen
    first_use();
    if (mode == 0) {
        blank_rows(1, screen_.rows - 1, text_attribute_);
    } else {
        blank_rows(viewport_top_, viewport_bottom_, text_attribute_);
    }
    if (mode != 2) draw_reserved_row();
    place_cursor(viewport_top_, 1);
}

void Console::set_colour(Argument foreground, Argument background, Argument border) {
    if (!foreground && !background && !border) illegal_function_call();
    require_byte_arguments({foreground, background, border});
    if (foreground && *foreground > 31) illegal_function_call();
    if (background && *background > 15) illegal_function_call();
    if (border && *border > 15) illegal_function_call();
    first_use();
    foreground_ = foreground.value_or(foreground_);
    background_ = background.value_or(background_);
    border_colour_ = border.value_or(border_colour_);
    text_attribute_ = make_attribute(foreground_, background_);
}

void Console::locate(Argument row, Argument column, Argument visible, Argument start,
                     Argument end) {
    require_byte_arguments({row, column, visible, start, end});
    // Visibility and shape are taken at once: a bad position below does not undo them.
    if (visible) {
        if (*visible > 1) illegal_function_call();
        cursor_visible_ = *visible == 1;
    }
    if (start || end) {
        if ((start && *start > 31) || (end && *end > 31) || !start) illegal_function_call();
        cursor_start_ = static_cast<std::uint8_t>(*start);
        cursor_end_ = static_cast<std::uint8_t>(end.value_or(*start));
    }
    if (row) {
        const bool reserved_row_free = *row == screen_.rows && !function_key_line_;
        if (*row == 0 || *row < viewport_top_) illegal_function_call();
        if (*row > viewport_bottom_ && !reserved_row_free) illegal_function_call();
    }
    if (column && (*column < 1 || *column > screen_.width)) illegal_function_call();
    place_cursor(row.value_or(cursor_row_), column.value_or(cursor_column_));
}

void Console::write_text(const Text& t) {
    // Line-fit rule: a text that does not fit in what is left of the line starts a new one,
    // unless it already starts the line.
    const int column = output_redirected_ ? redirect_column_ : cursor_column_;
    const int room = screen_.width - column + 1;  // below 0 past a long redirected line
    if (column > 1 && static_cast<long>(t.size()) > room) write_char(0x0D);
    if (output_redirected_) {
        write_redirected_text(t);
        return;
    }
    for (char c : t) write_char(static_cast<std::uint8_t>(c));
}

// What write_redirected does byte by byte, with the runs of bytes that go out unchanged handed
// to the stream in one piece: the texts are most of what a redirected run writes.
void Console::write_redirected_text(std::string_view t) {
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(t[i]);
        if (b == 0x00 || b == 0x0A || b == 0x0D) {
            if (i > run_start) standard_output_.write(t.substr(run_start, i - run_start));
            write_redirected(b);
            run_start = i + 1;
        } else {
            advance_redirect_column(b);
        }
    }
    if (t.size() > run_start) standard_output_.write(t.substr(run_start));
}

void Console::write_line(const Text& t) {
    write_text(t);
    write_char(0x0D);
}

void Console::write_char(std::uint8_t b) {
    if (output_redirected_) {
        write_redirected(b);
        return;
    }
    first_use();
    teletype_.reset();
    if (!write_control(b)) put_glyph(b);
}

// The ten control bytes act instead of showing a glyph; false for every other byte.
bool Console::write_control(std::uint8_t b) {
    switch (b) {
        case 0x07:
            show_logical_cursor();
            bell();
            return true;
        case 0x09:
            do {
                put_glyph(' ');
            } while ((cursor_column_ - 1) % tab_width != 0);
            break;
        case 0x0A:
        case 0x0D:
            new_line();
            return true;
        case 0x0B:
            cursor_row_ = viewport_top_;
            cursor_column_ = 1;
            break;
        case 0x0C:
            clear_screen();
            return true;
        case 0x1C:
            move_right();
            break;
        case 0x1D:
            move_left();
            break;
        case 0x1E:
            if (cursor_row_ > viewport_top_ && cursor_row_ <= viewport_bottom_) --cursor_row_;
            break;
        case 0x1F:
            if (cursor_row_ >= viewport_top_ && cursor_row_ < viewport_bottom_) ++cursor_row_;
            break;
        default:
            return false;
    }
    show_logical_cursor();
    return true;
}

void Console::move_right() {
    if (++cursor_column_ <= screen_.width) return;
    if (cursor_row_ >= viewport_top_ && cursor_row_ < viewport_bottom_) {
        ++cursor_row_;
        cursor_column_ = 1;
    } else {
        cursor_column_ = screen_.width;
    }
}

void Console::move_left() {
    if (cursor_column_ > 1) {
        --cursor_column_;  // a pending wrap steps back onto the last column
    } else if (cursor_row_ > viewport_top_ && cursor_row_ <= viewport_bottom_) {
        --cursor_row_;
        cursor_column_ = screen_.width;
    }
}

void Console::put_glyph(std::uint8_t b) {
    if (cursor_column_ > screen_.width) new_line();
    screen_.at(cursor_row_, cursor_column_) = Cell{b, text_attribute_};
    ++cursor_column_;
    if (cursor_visible_) {
        set_hardware_cursor(cursor_row_, cursor_column_, screen_.cursor.start_line,
                            screen_.cursor.end_line);
    } else if (!hidden_shape_set_) {
        show_logical_cursor();
    }
}

void Console::write_redirected(std::uint8_t b) {
    switch (b) {
        case 0x00:
            return;
        case 0x0A:
        case 0x0D:
            standard_output_.write("\r\n");
            break;
        default:
            standard_output_.write(std::string_view(reinterpret_cast<const char*>(&b), 1));
    }
    advance_redirect_column(b);
}

void Console::advance_redirect_column(std::uint8_t b) {
    if (b >= 0x0A && b <= 0x0D) {
        redirect_column_ = 1;
    } else if (b == 0x09) {
        redirect_column_ = next_tab_stop(redirect_column_);
    } else {
        ++redirect_column_;
    }
}

void Console::new_line() {
    first_use();
    teletype_.reset();
    cursor_column_ = 1;
    // The reserved row counts as the viewport's last row: a line end there scrolls the viewport.
    if (cursor_row_ >= viewport_bottom_) {
        scroll_viewport();
        cursor_row_ = viewport_bottom_;
    } else {
        ++cursor_row_;
    }
    show_logical_cursor();
}

void Console::place_cursor(int row, int column) {
    first_use();
    teletype_.reset();
    // The callers pass positions on the screen; keeping them there keeps every cell write in it.
    cursor_row_ = std::clamp(row, 1, screen_.rows);
    cursor_column_ = std::clamp(column, 1, screen_.width + 1);
    show_logical_cursor();
}

void Console::scroll_viewport() {
    scroll_rows(viewport_top_, viewport_bottom_, text_attribute_);
}

void Console::write_system_text(const Text& t) {
    if (output_redirected_) {
        standard_output_.write(t);
        for (char c : t) advance_redirect_column(static_cast<std::uint8_t>(c));
        follow_system_text_redirected(t);
        return;
    }
    first_use();
    Position at = teletype_.value_or(Position{cursor_row_, cursor_column_});
    if (at.column > screen_.width) {
        at.column = 1;
        teletype_line_feed(at);
    }
    for (char c : t) teletype_byte(at, static_cast<std::uint8_t>(c));
    teletype_ = at;
    cursor_row_ = std::min(at.row, viewport_bottom_);
    cursor_column_ = at.column;
    set_hardware_cursor(at.row, at.column, screen_.cursor.start_line, screen_.cursor.end_line);
}

// The screen is not written while standard output goes elsewhere, but each line end of the
// operating system's output still moves the Console on to the next row, without scrolling.
void Console::follow_system_text_redirected(const Text& t) {
    for (char c : t) {
        if (c == '\r') {
            cursor_column_ = 1;
        } else if (c == '\n') {
            cursor_row_ = std::min(cursor_row_ + 1, viewport_bottom_);
        }
    }
}

void Console::teletype_byte(Position& at, std::uint8_t b) {
    switch (b) {
        case 0x07:
            set_hardware_cursor(at.row, at.column, screen_.cursor.start_line,
                                screen_.cursor.end_line);
            bell();
            return;
        case 0x0A:
            teletype_line_feed(at);
            return;
        case 0x0D:
            at.column = 1;
            return;
        default:
            // A teletype writes the character only; the cell keeps its colours.
            screen_.at(at.row, at.column).character = b;
            if (++at.column > screen_.width) {
                at.column = 1;
                teletype_line_feed(at);
            }
    }
}

// On the screen's last row the operating system scrolls the whole screen, reserved row and all.
void Console::teletype_line_feed(Position& at) {
    if (at.row < screen_.rows) {
        ++at.row;
    } else {
        scroll_rows(1, screen_.rows, teletype_attribute);
    }
}

void Console::bell() {
    if (output_redirected_) {
        standard_output_.write("\x07");
        return;
    }
    present();
    display_.bell();
}

void Console::present() {
    if (used_) display_.present(screen_);
    standard_output_.flush();
}

void Console::echo_char(std::uint8_t b) {
    first_use();
    teletype_.reset();
    put_glyph(b);
}

void Console::echo_new_line() {
    new_line();
}

void Console::step_left() {
    first_use();
    teletype_.reset();
    if (cursor_column_ > screen_.width) {
        cursor_column_ = screen_.width;
    } else if (cursor_column_ > 1) {
        --cursor_column_;
    } else if (cursor_row_ > viewport_top_) {
        --cursor_row_;
        cursor_column_ = screen_.width;
    }
    show_logical_cursor();
}

void Console::show_edit_cursor(bool insert_shape) {
    first_use();
    teletype_.reset();
    set_hardware_cursor(cursor_row_, cursor_column_,
                        insert_shape ? insert_cursor_start : cursor_start_, cursor_end_);
}

void Console::hide_edit_cursor() {
    first_use();
    teletype_.reset();
    show_logical_cursor();
}

void Console::set_function_key_line(bool on) {
    first_use();
    function_key_line_ = on;
    draw_reserved_row();
}

void Console::draw_reserved_row() {
    for (int column = 1; column <= screen_.width; ++column) {
        const char c = function_key_line_ ? function_key_label_at(column) : ' ';
        screen_.at(screen_.rows, column) = Cell{static_cast<std::uint8_t>(c), text_attribute_};
    }
}

// Rows top+1..bottom move up one; the bottom row becomes blanks. A single row is blanked.
void Console::scroll_rows(int top, int bottom, std::uint8_t attribute) {
    const auto width = static_cast<std::ptrdiff_t>(screen_.width);
    const auto first = screen_.cells.begin() + (top - 1) * width;
    const auto last = screen_.cells.begin() + bottom * width;
    std::copy(first + width, last, first);
    blank_rows(bottom, bottom, attribute);
}

void Console::blank_rows(int top, int bottom, std::uint8_t attribute) {
    const auto width = static_cast<std::ptrdiff_t>(screen_.width);
    std::fill(screen_.cells.begin() + (top - 1) * width, screen_.cells.begin() + bottom * width,
              Cell{' ', attribute});
}

void Console::show_logical_cursor() {
    if (cursor_visible_) {
        set_hardware_cursor(cursor_row_, cursor_column_, cursor_start_, cursor_end_);
    } else {
        set_hardware_cursor(cursor_row_, cursor_column_, hidden_cursor_start, hidden_cursor_end);
    }
}

void Console::set_hardware_cursor(int row, int column, std::uint8_t start, std::uint8_t end) {
    // During a pending wrap the cursor shows in the last column of its row.
    screen_.cursor = HardwareCursor{row, std::min(column, screen_.width), start, end};
    hidden_shape_set_ = start == hidden_cursor_start && end == hidden_cursor_end;
}

}  // namespace briskelm
