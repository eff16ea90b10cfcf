// The line editor: one line typed and edited at the Console's cursor, from the keyboard or from a
// redirected standard input, and returned when Enter is pressed.
#pragma once

#include <cstddef>
#include <optional>

#include "console/console.h"
#include "console/line_editor_keys.h"
#include "core/key_input.h"
#include "core/text.h"

namespace briskelm {

// Edits one line from the Console's position and returns it (0 to 255 bytes) on Enter. A break
// (Ctrl-C, Ctrl-Break) ends the run through end_on_break; when redirected input ends before
// Enter, error 62 is raised.
Text edit_line(Console& console, KeyInput& keys);

// The state of the line being edited; a fresh one for every line read.
//
// The line is shown from the anchor, the Console position where editing began, one cell per
// byte and running on over the row ends as ordinary output does. The editor keeps no copy of
// the screen: it knows only that the Console's cursor stands on the cell of text[cursor], and
// every movement is a step relative to that.
class LineEditor {
public:
    static constexpr std::size_t max_length = 255;
    static constexpr std::size_t batch_capacity = 16;

    LineEditor(Console& console, KeyInput& keys);

    // Runs the editing to its end: the accepted line, or an ending thrown.
    Text run();

private:
    // True when the next key is there already, so that waiting for it does not block.
    bool next_key_waiting();
    // Shows the cursor and, unless key_follows, the screen; then takes the next key.
    std::optional<PcKey> wait_for_key(bool key_follows);
    bool handle(PcKey key);  // true when the line is accepted
    void act(EditAction action);

    // Puts the typed-ahead batch into the line, with one redraw.
    void place_batch();
    // Puts characters at the cursor, inserted or overwriting; refuses them all, with the bell,
    // when the line would grow past max_length.
    void type_characters(const Text& characters);
    // Brings the screen up to date after a change that left text from `from` on different;
    // the Console stands on the cell of index `shown` and the line was `old_length` long.
    void redraw(std::size_t from, std::size_t old_length, std::size_t shown);
    void move_cursor(std::size_t target);  // a movement that changes no character
    void walk(std::size_t from, std::size_t to);
    void apply_right_edge_rule();

    void delete_left();
    void delete_under();
    void erase_from(std::size_t from);
    void accept();
    // The cursor behind the line, then the break that ends the run: it never returns.
    [[noreturn]] void end_run_by_break();
    [[noreturn]] void end_of_input();

    Console& console_;
    KeyInput& keys_;
    // False when both standard input and output are redirected: then nothing is shown and no
    // cursor moves.
    bool echo_;

    Text text_;               // the line, never holding 0x00, 0x0A or 0x0D
    std::size_t cursor_ = 0;  // index of the character under the cursor; text_.size() behind it
    bool insert_mode_ = false;
    Text batch_;  // characters read but not yet placed
};

}  // namespace briskelm
