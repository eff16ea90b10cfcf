// The Console: the PC text screen of the run. It owns the logical cursor, the colours, the
// text viewport (rows 1 to screen_rows - 1) with the reserved row below it, and the rules by
// which bytes become cells. It writes cells into a Screen and shows them through a Display;
// while standard output is redirected its texts go to that byte stream instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/byte_output.h"
#include "core/display.h"
#include "core/screen.h"
#include "core/text.h"

namespace briskelm {

class Console {
public:
    // An argument of clear_screen, set_colour or locate, which may be left out: a 16-bit number
    // or none.
    using Argument = std::optional<int>;

    // The screen's size is fixed by the Screen given (80 or 40 columns; 25, 43 or 50 rows).
    Console(Screen& screen, Display& display, ByteOutput& standard_output);

    // Start-up: whether standard output is not the console. The cursor found is where the
    // Screen's hardware cursor stands, its shape the one to give back at the end. Draws nothing.
    void start_console(bool output_redirected);
    // At the end of the run, when the screen was used: function-key line off, hardware cursor
    // at the logical cursor in the shape found at start; presents the screen.
    void restore_console();

    void clear_screen(Argument mode = {});
    void set_colour(Argument foreground, Argument background = {}, Argument border = {});
    void locate(Argument row = {}, Argument column = {}, Argument visible = {}, Argument start = {},
                Argument end = {});
    void write_text(const Text& t);
    void write_line(const Text& t);
    void write_char(std::uint8_t b);
    void new_line();
    void place_cursor(int row, int column);

    // Output of the operating system itself (error reports, the key prompt, "*Break*"): on the
    // terminal it goes where the hardware cursor stands, wrapping at the right edge and
    // scrolling the whole screen (all rows) at the bottom, like a teletype; the logical cursor
    // follows, kept within the viewport. Redirected, the bytes go to standard output as they
    // are. Neither the colours nor the line-fit rule apply; new cells take attribute 07h.
    void write_system_text(const Text& t);
    // The bell: BEL after everything shown so far (a 07h byte on redirected output).
    void bell();
    // Shows the screen now and flushes redirected output (before any input is read).
    void present();

    // For the line editor. The echo of the line being edited always goes to the screen, even
    // while standard output is redirected: echo_char shows any byte as its glyph at the cursor
    // (wrapping and scrolling as write_char does), echo_new_line is new_line on the screen.
    void echo_char(std::uint8_t b);
    void echo_new_line();
    void step_left();  // one cell left without writing; column 1 goes to the last column above
    // Shows the hardware cursor at the logical cursor while the editor waits for a key: the
    // underline shape (cursor_shape) or the insert shape (start line 4).
    void show_edit_cursor(bool insert_shape);
    void hide_edit_cursor();  // the hidden shape, as cursor_visible says
    bool function_key_line() const { return function_key_line_; }
    void set_function_key_line(bool on);  // draws row screen_rows: the F1-F10 labels or blanks

    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    int screen_width() const { return screen_.width; }
    int screen_rows() const { return screen_.rows; }
    int viewport_top() const { return viewport_top_; }
    int viewport_bottom() const { return viewport_bottom_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int border_colour() const { return border_colour_; }  // kept only: no border to colour here
    std::uint8_t text_attribute() const { return text_attribute_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool output_redirected() const { return output_redirected_; }
    int redirect_column() const { return redirect_column_; }
    bool used() const { return used_; }  // first_use has run
    const Screen& screen() const { return screen_; }

private:
    struct Position {
        int row;
        int column;
    };

    void first_use();
    // The viewport one line up, its new bottom line blank in the current colour.
    void scroll_viewport();
    void put_glyph(std::uint8_t b);
    bool write_control(std::uint8_t b);
    void write_redirected(std::uint8_t b);
    void write_redirected_text(std::string_view t);
    void advance_redirect_column(std::uint8_t b);
    void move_right();
    void move_left();
    void draw_reserved_row();
    void scroll_rows(int top, int bottom, std::uint8_t attribute);
    void blank_rows(int top, int bottom, std::uint8_t attribute);
    void teletype_byte(Position& at, std::uint8_t b);
    void teletype_line_feed(Position& at);
    void follow_system_text_redirected(const Text& t);
    // The hardware cursor at the logical cursor, as place_cursor leaves it.
    void show_logical_cursor();
    void set_hardware_cursor(int row, int column, std::uint8_t start, std::uint8_t end);

    Screen& screen_;
    Display& display_;
    ByteOutput& standard_output_;

    int cursor_row_ = 1;
    int cursor_column_ = 1;  // screen_width + 1 is the pending wrap
    int viewport_top_ = 1;
    int viewport_bottom_;
    int foreground_ = 7;
    int background_ = 0;
    int border_colour_ = 0;
    std::uint8_t text_attribute_ = 0x07;
    bool cursor_visible_ = false;
    std::uint8_t cursor_start_ = 7;  // cursor_shape
    std::uint8_t cursor_end_ = 7;
    std::uint8_t saved_start_ = 7;  // saved_cursor_shape
    std::uint8_t saved_end_ = 7;
    bool output_redirected_ = false;
    int redirect_column_ = 1;  // not 8 bits: a long redirected line must not wrap the count
    bool function_key_line_ = false;
    bool used_ = false;
    bool scroll_due_ = false;
    // The hidden shape is what the hardware cursor was last given: while the cursor is not
    // shown, written text then leaves the hardware cursor where it is.
    bool hidden_shape_set_ = false;
    // Where the operating system's own output stopped, while it was the last thing the
    // Console did. It may be the reserved row, which the logical cursor never follows it to.
    std::optional<Position> teletype_;
};

}  // namespace briskelm
