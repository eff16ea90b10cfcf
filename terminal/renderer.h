// The Renderer turns the screen model into ECMA-48/xterm bytes: one string per frame, holding
// only what changed since the last frame it rendered.
//
// Sequences it sends:
//   Before every full repaint (the first frame, a new size, the return from a stop), the modes
//   that change where or how characters land, whatever an earlier program left set, put as a
//   fresh terminal has them; nothing changes them afterwards, so the run ends with them so (and
//   the ending turns auto-wrap on again):
//   CSI ?7l            auto-wrap off, so that no write ever wraps or scrolls the terminal
//   CSI ?6l            origin mode off: rows count from the top of the screen
//   CSI r              the scrolling region is the whole screen
//   CSI 4l             insert mode off: a glyph replaces the cell it lands on
//   CSI ?5l            the screen not reversed: the colours are the cells' own
//   ESC ( B  ESC ) B   G0 and G1 are ASCII (on the Linux console G1 is its line-drawing set,
//                      ESC ) 0, as its own reset leaves it and as its terminfo entry expects)
//   SI                 G0 in use
//   CSI 0m CSI H CSI 2J   plain attributes, and the terminal erased
//   CSI r;c H          move to a cell
//   CSI ... m          colours: 30-37 / 90-97 foreground, 40-47 background, 5 / 25 blink;
//                      or 38;2;r;g;b and 48;2;r;g;b for exact VGA colours
//   CSI ?25l / ?25h    hide / show the cursor
//   CSI 3 SP q / CSI 1 SP q       blinking underline / blinking block cursor
//   ESC [?2c / ESC [?4c           the Linux console's underline / lower-half cursor
//
// Terminal size. The model is the PC screen (80 or 40 columns, usually 25 rows); the terminal
// may be smaller or larger, and nothing is ever drawn outside it.
//   - A larger terminal shows the model in its top left corner; the rest stays blank.
//   - Columns beyond the terminal's width are not shown.
//   - When the terminal has fewer rows than the model, it shows a window of consecutive model
//     rows chosen to keep the cursor's row in sight: the window starts after
//     clamp(cursor_row - terminal_rows, 0, model_rows - terminal_rows) rows. On an 80x24
//     terminal, with the cursor anywhere in rows 1 to 24, that is rows 1 to 24: only the
//     reserved row 25 is hidden. When the window moves, every row in it is drawn again.
//   - A cursor beyond the terminal's last column is shown in the last column.
//   - A change of size (SIGWINCH) forgets the last frame: the terminal is erased and the
//     whole window drawn again. The first frame erases the terminal too.
// The alternate screen is never used: what was drawn stays on the terminal after the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/screen.h"
#include "terminal/terminal_size.h"

namespace briskelm {

struct RenderOptions {
    enum class Colours {
        palette16,  // the terminal's sixteen ANSI colours (its theme decides the shades)
        truecolor,  // the exact VGA colours, for terminals that take 24-bit colour
    };
    enum class Glyphs {
        utf8,         // each byte's code page 437 glyph as UTF-8
        cp437_bytes,  // the bytes themselves, for a terminal that speaks code page 437
    };
    enum class CursorShapes {
        decscusr,       // CSI Ps SP q, understood by xterm, tmux, libvterm and most emulators
        linux_console,  // ESC [?Ps c, the Linux console's own shapes
    };
    Colours colours = Colours::palette16;
    Glyphs glyphs = Glyphs::utf8;
    // G1 as the terminal's own reset designates it, so that the run leaves the default.
    enum class SecondCharacterSet {
        ascii,         // xterm, tmux, libvterm and most emulators
        line_drawing,  // the Linux console (its smacs is SO, with no designation before it)
    };
    CursorShapes cursor_shapes = CursorShapes::decscusr;
    SecondCharacterSet second_set = SecondCharacterSet::ascii;
};

class Renderer {
public:
    explicit Renderer(RenderOptions options = {});

    // A size other than the one in use forgets the last frame (the next render repaints all).
    void set_terminal_size(TerminalSize size);
    // Forgets the last frame and what the terminal shows: the next render erases and draws all.
    void invalidate();
    // The bytes that bring the terminal from the last frame rendered to this screen.
    std::string render(const Screen& screen);
    // What puts the user's own cursor shape back; empty while no render has changed the shape.
    std::string_view cursor_shape_reset() const;

private:
    enum class CursorShape { underline, block };

    TerminalSize terminal_for(const Screen& screen) const;
    void erase_terminal(std::string& out);
    void move_to(int row, int column, std::string& out);
    void set_attribute(std::uint8_t attribute, std::string& out);
    void put_glyph(std::uint8_t character, std::string& out);
    // Puts the cursor where the model has it, with its visibility and shape.
    void place_cursor(const Screen& screen, int row_offset, std::string& out);

    RenderOptions options_;
    TerminalSize size_;
    bool size_known_ = false;  // until told, the terminal is taken to be the model's size

    // The last frame, and the model row shown on the terminal's first row when it was drawn.
    std::optional<Screen> last_;
    int last_row_offset_ = 0;

    // What the terminal is known to be doing; no value means unknown, so it is always sent.
    struct Position {
        int row;
        int column;
        friend bool operator==(const Position&, const Position&) = default;
    };
    std::optional<Position> position_;
    std::optional<std::uint8_t> attribute_;
    std::optional<bool> cursor_shown_;
    std::optional<CursorShape> cursor_shape_;
    bool shape_changed_ = false;  // a shape has been sent since the run began
};

}  // namespace briskelm
