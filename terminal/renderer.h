// The Renderer turns the screen model into ECMA-48/xterm bytes: one string per update, holding
// only what changed on the terminal since the last update it rendered, in as few bytes as it
// finds: a cell that already looks as the model wants is not sent again.
//
// Sequences it sends:
//   Before the first update, and before the repaint after a stop (invalidate), the modes
//   that change where or how characters land, whatever an earlier program left set, put as a
//   fresh terminal has them; nothing changes them afterwards, so the run ends with them so (and
//   the ending turns auto-wrap on again):
//   CSI ?7l            auto-wrap off, so that no write ever wraps or scrolls the terminal
//   CSI ?6l            origin mode off: rows count from the top of the screen
//   CSI r              the scrolling region is the whole screen
//   CSI 4l             insert mode off: a glyph replaces the cell it lands on
//   CSI ?5l            the screen not reversed: the colours are the cells' own
//   CSI ?1l            normal cursor keys: the arrows come as CSI A to D, so that SS3 C
//                      and D are PuTTY's Ctrl-Right and Ctrl-Left
//   ESC ( B  ESC ) B   G0 and G1 are ASCII (on the Linux console G1 is its line-drawing set,
//                      ESC ) 0, as its own reset leaves it and as its terminfo entry expects)
//   SI                 G0 in use
//   CSI 0m CSI H CSI 2J   plain attributes, and the terminal erased; on a terminal that
//                      erases in the current background (bce), CSI 0;37;40m (the colours of
//                      most of the screen's blanks) in place of CSI 0m, and the blanks that
//                      erase made are not sent again
//   CSI r;c H, CSI r H, CSI H    move to a cell (the cheapest of these moves is taken, from
//   CSI n A/B/C/D, BS, CR, CR LF the cursor's known position)
//   CSI n X, CSI K     erase n cells / to the end of the row (bce only), where that is shorter
//                      than sending the blanks
//   CSI ... m          colours: 30-37 / 90-97 foreground, 40-47 background, 5 / 25 blink;
//                      or 38;2;r;g;b and 48;2;r;g;b for exact VGA colours
//   CSI ?25l / ?25h    hide / show the cursor
//   CSI 3 SP q / CSI 1 SP q       blinking underline / blinking block cursor
//   ESC [?2c / ESC [?4c           the Linux console's underline / lower-half cursor
//   OSC 12 ; n ST      the cursor in the foreground of its cell, colour n of the terminal's 16
//   OSC 12 ; rgb:rr/gg/bb ST   (or its exact VGA colour), on rxvt-unicode, which draws it in a
//                      colour of its own; at the end its own colour as RenderOptions says
//
// Terminal size. The model is the PC screen (80 or 40 columns, usually 25 rows); the terminal
// may be smaller or larger, and nothing is ever drawn outside it.
//   - A larger terminal shows the model in its top left corner; the rest stays blank.
//   - Columns beyond the terminal's width are not shown.
//   - When the terminal has fewer rows than the model, it shows a window of consecutive model
//     rows chosen to keep the cursor's row in sight: the window starts after
//     clamp(cursor_row - terminal_rows, 0, model_rows - terminal_rows) rows. On an 80x24
//     terminal, with the cursor anywhere in rows 1 to 24, that is rows 1 to 24: only the
//     reserved row 25 is hidden. When the window moves, each terminal row is brought from
//     what it shows to the model row that now stands there.
//   - A cursor beyond the terminal's last column is shown in the last column.
//   - A change of size (SIGWINCH) forgets the last update: the terminal is erased and the
//     whole window drawn again. The first update erases the terminal too. On a bce terminal
//     larger than the model, the cells beside and below the model are left blank in the PC's
//     colours by that erase (light grey on black, as ncurses leaves them), not in the
//     terminal's own: keeping those would cost an erase of its own for every row.
//   - A hidden cursor is not moved: it stays behind the last cell drawn, where a PC's next
//     output would go too, and is placed when it is shown again.
//   - What a blank cell shows is its background (and blink): its foreground colour cannot be
//     seen, so blanks are drawn in whatever foreground the terminal has at the time. Except
//     under the cursor: xterm, like the PC, draws the cursor in the foreground of the cell it
//     stands on, so the blank a shown cursor is placed on is made to hold the model's
//     foreground (sent in it, or sent again and stepped back to, before the cursor is placed),
//     the last update of the run's too. And blanks from the cursor on, where it goes next
//     (the typed keys move it along them, and after the run the shell's cursor stands on
//     them), go in their own foreground when they are sent one by one anyway: a colour change
//     where one is needed, never a cell more. An erase (CSI X, CSI K) leaves one foreground in
//     all its cells: the cursor's cell's when the erase holds it, else the first cell's when
//     the erase starts from the cursor on, else whatever the terminal has.
// The alternate screen is never used: what was drawn stays on the terminal after the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // What the terminal's erase (ED, EL, ECH) leaves in the cells it blanks.
    enum class Erase {
        default_colours,     // the terminal's own colours: blanks are sent as spaces
        current_background,  // the colours of the moment (terminfo's bce)
    };
    // The colour the terminal draws the cursor in.
    enum class CursorColour {
        terminal_own,  // left to the terminal (xterm and VTE take the cell's foreground)
        set_to_cell,   // set to the foreground of the cursor's cell by rxvt-unicode's OSC 12
    };
    CursorShapes cursor_shapes = CursorShapes::decscusr;
    SecondCharacterSet second_set = SecondCharacterSet::ascii;
    Erase erase = Erase::default_colours;
    // Whether an erased cell keeps the foreground of the moment, which the cursor standing on it
    // is drawn in; tmux keeps none, so there the blank under the cursor is sent as a space.
    bool erase_keeps_foreground = true;
    CursorColour cursor_colour = CursorColour::terminal_own;
    // Whether the underline cursor can be seen on a black cell; where not (mlterm draws it in
    // its own black), the block is shown there in its place.
    bool underline_seen_on_black = true;
    // What puts the user's DECSCUSR shape back at the end (the Linux console has its own).
    std::string shape_reset = "\x1b[0 q";
    // What puts the terminal's own cursor colour back at the end, where the run set it.
    std::string cursor_colour_reset = "\x1b]112\x07";
};

class Renderer {
public:
    explicit Renderer(RenderOptions options = {});

    // A size other than the one in use forgets what the cells show: the next render erases and
    // draws all, but sends the modes, the colours and the cursor's look only where they change.
    void set_terminal_size(TerminalSize size);
    // Forgets everything the terminal is known to do or show (after a stop, when another
    // program may have used it): the next render puts the modes as a fresh terminal has them,
    // erases and draws all.
    void invalidate();
    // The bytes that bring the terminal from the last update rendered to this screen.
    std::string render(const Screen& screen);
    // What puts the user's own cursor shape back; empty while no render has changed the shape.
    std::string_view cursor_shape_reset() const;
    // What puts the terminal's own cursor colour back; empty while no render has changed it.
    std::string_view cursor_colour_reset() const;
    // Whether the last update left the cursor shown, as far as is known.
    bool cursor_known_shown() const { return cursor_shown_ == true; }

private:
    enum class CursorShape { underline, block };

    // What the terminal is known to show in one cell. `plain`: blank in the terminal's own
    // colours, as its erase left it without bce; no screen cell looks like that. Otherwise the
    // attribute is the cell's own, the foreground of a blank included: the colours of the
    // moment it was sent or erased in (an erase keeps the foreground too, as xterm and libvterm
    // do), which is seen only when the cursor stands on it.
    struct Shown {
        std::uint8_t character = ' ';
        std::uint8_t attribute = 0x07;
        bool plain = true;
        bool foreground_kept = true;  // false where an erase left no foreground (tmux)
    };
    // The cursor's known place; column 0 when it stands in the last column after a glyph
    // (auto-wrap off), where some terminals keep a pending wrap: only CR or an absolute move
    // is sure to take it on from there.
    struct Position {
        int row;
        int column;
        friend bool operator==(const Position&, const Position&) = default;
    };

    TerminalSize terminal_for(const Screen& screen) const;
    void erase_terminal(const Screen& screen, std::string& out);
    void draw_row(const Screen& screen, int row, int model_row, std::string& out);
    void erase_blanks(const Screen& screen, int row, int model_row, int first, int last_dirty,
                      int run_end, int next_dirty, std::string& out);
    void put_cell(int row, int column, const Cell& cell, std::string& out);
    // Takes the cursor to the cell: by a move, or by sending again the few cells in between
    // when they already look right in the colours of the moment and that is shorter.
    void reach(const Screen& screen, int row, int model_row, int column, std::string& out);
    void move_to(int row, int column, std::string& out);
    std::string move_bytes(Position to) const;
    // The colours a cell needs; a blank leaves the foreground as it is.
    void set_attribute(std::uint8_t attribute, bool foreground_seen, std::string& out);
    void put_glyph(std::uint8_t character, std::string& out);
    // Puts the cursor where the model has it, with its visibility and shape.
    void place_cursor(const Screen& screen, int row_offset, std::string& out);
    CursorShape shape_for(const Screen& screen) const;
    void set_cursor_colour(const Screen& screen, std::string& out);
    // Whether the blank under the cursor must be sent as a space rather than erased.
    bool sent_not_erased(int row, int column) const;
    Shown& shown(int row, int column);
    bool looks_right(int row, int column, const Cell& cell);
    // Whether the cell's foreground can be seen: it is a glyph, or the shown cursor of this
    // update stands on it.
    bool foreground_seen(int row, int column, const Cell& cell) const;
    // Whether the cell, when it is sent, goes in its own foreground: it is seen, or it is a
    // blank from the shown cursor on, where the cursor goes next (the typed keys move it
    // along them, and after the run the shell's cursor stands on them). That costs a colour
    // change where one is needed, never a cell more.
    bool foreground_sent(int row, int column, const Cell& cell) const;
    bool from_cursor_on(int row, int column) const;

    RenderOptions options_;
    TerminalSize size_;
    bool size_known_ = false;  // until told, the terminal is taken to be the model's size

    // What the terminal shows, row by row, over the part of it that shows the model; empty
    // while unknown (before the first update, after a new size or an invalidate).
    std::vector<Shown> shown_;
    int model_rows_ = 0;  // the model's size when shown_ was made
    int model_width_ = 0;
    int shown_rows_ = 0;
    int shown_columns_ = 0;
    TerminalSize terminal_;  // the terminal's size while shown_ holds

    bool modes_known_ = false;  // the modes put as a fresh terminal has them, since invalidate
    // What the terminal is known to be doing; no value means unknown, so it is always sent.
    std::optional<Position> position_;
    // The cell of the model the cursor of the update being rendered stands on, on the
    // terminal; none while the cursor is hidden or outside the model.
    std::optional<Position> cursor_cell_;
    std::optional<std::uint8_t> attribute_;
    std::optional<bool> cursor_shown_;
    std::optional<CursorShape> cursor_shape_;
    bool shape_changed_ = false;        // a shape has been sent since the run began
    std::optional<int> cursor_colour_;  // the PC colour last set by OSC 12
    bool colour_changed_ = false;       // a cursor colour has been sent since the run began
};

}  // namespace briskelm
