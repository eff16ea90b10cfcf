/*
 * Turns libvterm's screen cells and cursor into the tests' own types, shifting between libvterm's
 * positions, which count from 0, and the tests' positions, which count from 1.
 */
#include "e2e/vterm_cells.h"

#include <vterm.h>

namespace briskelm::e2e {
namespace {

Colour colour_of(const VTermColor& c, bool foreground) {
    // The default flags are tested first because a default colour still carries an indexed or RGB
    // value, which would otherwise pass for a chosen colour.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
        return Colour::terminal_default();
    }
    if (VTERM_COLOR_IS_INDEXED(&c)) return Colour::indexed(c.indexed.idx);
    return Colour::rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

}  // namespace

TerminalCell vterm_cell(const VTermScreen* screen, int row, int column) {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
    TerminalCell result;
    // An empty cell keeps the text that a new TerminalCell starts with.
    if (c.chars[0] != 0) {
        result.text.clear();
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            append_utf8(result.text, c.chars[i]);
        }
    }
    result.fg = colour_of(c.fg, true);
    result.bg = colour_of(c.bg, false);
    result.blink = c.attrs.blink != 0;
    result.bold = c.attrs.bold != 0;
    result.reverse = c.attrs.reverse != 0;
    return result;
}

Position vterm_cursor(VTerm* vt) {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return {pos.row + 1, pos.col + 1};
}

}  // namespace briskelm::e2e
