// The line editor: the key loop, the typed-ahead batch, the editing operations and the redraw
// through the Console.
#include "console/line_editor.h"

#include <algorithm>

#include "console/tab_stops.h"
#include "core/endings.h"

namespace briskelm {
namespace {

// Ctrl-Left and Ctrl-Right step over words made of these; every other byte separates words.
bool is_word_character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The blanks from the character at index to the next tab stop of the line.
std::size_t tab_blanks(std::size_t index) {
    const auto width = static_cast<std::size_t>(tab_width);
    return width - index % width;
}

}  // namespace

Text edit_line(Console& console, KeyInput& keys) {
    return LineEditor(console, keys).run();
}

LineEditor::LineEditor(Console& console, KeyInput& keys)
    : console_(console), keys_(keys), echo_(!(keys.redirected() && console.output_redirected())) {}

Text LineEditor::run() {
    // Output that filled the last cell of its row leaves a pending wrap; the line starts on the
    // next row, and that cell is the anchor.
    apply_right_edge_rule();
    for (;;) {
        const bool key_follows = next_key_waiting();
        // From the keyboard the characters typed ahead are placed once no more are waiting; from
        // a redirected input only when the batch is full or a non-character comes.
        if (!key_follows && !keys_.redirected()) place_batch();
        const std::optional<PcKey> key = wait_for_key(key_follows);
        if (!key) end_of_input();
        if (handle(*key)) return text_;
    }
}

// With nothing shown (both standard handles redirected) the input is not asked: presenting is
// then only the flush of standard output, which costs nothing when there is nothing to flush,
// and a redirected run writes the same pieces whether or not its input was there in time.
bool LineEditor::next_key_waiting() {
    return echo_ && keys_.key_waiting();
}

std::optional<PcKey> LineEditor::wait_for_key(bool key_follows) {
    if (echo_) console_.show_edit_cursor(insert_mode_);
    // The screen is brought up to date only when the wait may block: the keys of a paste or
    // typed ahead are all taken first, and one frame shows what they did.
    if (!key_follows) console_.present();
    std::optional<PcKey> key = keys_.wait_key();
    if (echo_) console_.hide_edit_cursor();
    return key;
}

bool LineEditor::handle(PcKey key) {
    const KeyMeaning meaning = classify_key(key, keys_.redirected());
    switch (meaning.action) {
        case EditAction::type_character:
            if (batch_.size() == batch_capacity) place_batch();
            batch_ += static_cast<char>(meaning.character);
            return false;
        case EditAction::none:
            return false;
        default:
            break;
    }
    place_batch();
    if (clears_insert_mode(meaning.action)) insert_mode_ = false;
    if (meaning.action == EditAction::accept_line) {
        accept();
        return true;
    }
    act(meaning.action);
    return false;
}

void LineEditor::act(EditAction action) {
    switch (action) {
        case EditAction::bell:
            console_.bell();
            break;
        case EditAction::cursor_left:
            if (cursor_ > 0) move_cursor(cursor_ - 1);
            break;
        case EditAction::cursor_right:
            if (cursor_ < text_.size()) {
                move_cursor(cursor_ + 1);
            } else {
                type_characters(" ");
            }
            break;
        case EditAction::cursor_home:
            move_cursor(0);
            break;
        case EditAction::cursor_end:
            move_cursor(text_.size());
            break;
        case EditAction::word_left: {
            std::size_t i = cursor_;
            while (i > 0 && !is_word_character(text_[i - 1])) --i;
            while (i > 0 && is_word_character(text_[i - 1])) --i;
            move_cursor(i);
            break;
        }
        case EditAction::word_right: {
            std::size_t i = cursor_;
            while (i < text_.size() && is_word_character(text_[i])) ++i;
            while (i < text_.size() && !is_word_character(text_[i])) ++i;
            move_cursor(i);
            break;
        }
        case EditAction::erase_to_end:
            erase_from(cursor_);
            break;
        case EditAction::erase_line:
            erase_from(0);
            break;
        case EditAction::break_line:
            end_run_by_break();
        case EditAction::delete_left:
            delete_left();
            break;
        case EditAction::delete_under:
            delete_under();
            break;
        case EditAction::tab:
            type_characters(Text(tab_blanks(cursor_), ' '));
            break;
        case EditAction::toggle_insert_mode:
            insert_mode_ = !insert_mode_;
            break;
        case EditAction::toggle_function_keys:
            console_.set_function_key_line(!console_.function_key_line());
            break;
        case EditAction::none:
        case EditAction::type_character:
        case EditAction::accept_line:
        case EditAction::clear_insert_mode:  // its whole effect is the group's
            break;
    }
}

void LineEditor::place_batch() {
    if (batch_.empty()) return;
    type_characters(batch_);
    batch_.clear();
}

void LineEditor::type_characters(const Text& characters) {
    const std::size_t n = characters.size();
    const std::size_t old_length = text_.size();
    const std::size_t old_cursor = cursor_;
    const std::size_t new_length =
        insert_mode_ ? old_length + n : std::max(old_length, old_cursor + n);
    if (new_length > max_length) {
        // Refused whole, not the part that would not fit: the line, the cursor and the screen
        // stay as they were.
        console_.bell();
        return;
    }
    if (insert_mode_) {
        text_.insert(old_cursor, characters);
    } else {
        text_.replace(old_cursor, n, characters);  // runs on past the end where it must
    }
    cursor_ += n;
    redraw(old_cursor, old_length, old_cursor);
}

void LineEditor::delete_left() {
    if (text_.empty()) return;
    const std::size_t old_length = text_.size();
    const std::size_t shown = cursor_;
    // At the start of the line there is nothing to the left: the character under the cursor
    // goes instead.
    if (cursor_ > 0) --cursor_;
    text_.erase(cursor_, 1);
    redraw(cursor_, old_length, shown);
}

void LineEditor::delete_under() {
    if (cursor_ == text_.size()) return;
    const std::size_t old_length = text_.size();
    text_.erase(cursor_, 1);
    redraw(cursor_, old_length, cursor_);
}

void LineEditor::erase_from(std::size_t from) {
    const std::size_t old_length = text_.size();
    const std::size_t shown = cursor_;
    text_.resize(from);
    cursor_ = from;
    redraw(from, old_length, shown);
}

void LineEditor::redraw(std::size_t from, std::size_t old_length, std::size_t shown) {
    if (!echo_) return;
    walk(shown, from);
    for (std::size_t i = from; i < text_.size(); ++i) {
        console_.echo_char(static_cast<std::uint8_t>(text_[i]));
    }
    // The cells of removed characters are cleared.
    for (std::size_t i = text_.size(); i < old_length; ++i) console_.echo_char(' ');
    walk(std::max(text_.size(), old_length), cursor_);
    apply_right_edge_rule();
}

void LineEditor::move_cursor(std::size_t target) {
    if (echo_) walk(cursor_, target);
    cursor_ = target;
    if (echo_) apply_right_edge_rule();
}

// Moves the Console from the cell of index `from` to that of index `to`: a step right writes
// the character stepped over again, a step left moves without writing. Indices past the end of
// the text are only ever stepped over leftwards.
void LineEditor::walk(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i > to; --i) console_.step_left();
    for (std::size_t i = from; i < to; ++i) {
        console_.echo_char(static_cast<std::uint8_t>(text_[i]));
    }
}

// A cursor resting behind the last column (the last character written filled its row) is put
// on column 1 of the next row at once, so it always stands on a visible cell: the character
// under it is written there again, or a blank at the end of the line, which scrolls the window
// when the filled row was its last.
void LineEditor::apply_right_edge_rule() {
    if (!echo_ || console_.cursor_column() <= console_.screen_width()) return;
    console_.echo_char(cursor_ < text_.size() ? static_cast<std::uint8_t>(text_[cursor_]) : ' ');
    console_.step_left();
}

// The part from the cursor on is written again, and the Console is left right behind the end
// of the text rather than put back on the cursor's cell. Within one row both give the same
// result for the end of line that the caller writes next; for a line over several rows with
// the cursor on an earlier one, the end of line then starts below the last row of the text
// instead of running over its later rows.
void LineEditor::accept() {
    if (echo_) walk(cursor_, text_.size());
    cursor_ = text_.size();
    // Byte by byte, so that a long name is copied whole: the line-fit rule of write_text would
    // put a line end in front of it.
    if (console_.output_redirected()) {
        for (char c : text_) console_.write_char(static_cast<Byte>(c));
    }
}

void LineEditor::end_run_by_break() {
    move_cursor(text_.size());
    end_on_break();
}

void LineEditor::end_of_input() {
    place_batch();
    move_cursor(text_.size());
    raise_error(error::input_past_end_of_file);
}

}  // namespace briskelm
