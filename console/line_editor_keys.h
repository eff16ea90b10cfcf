// The line editor's key tables: what each key of the PC keyboard, or each byte of a redirected
// standard input, means while a line is edited.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/key_input.h"

namespace briskelm {

enum class EditAction {
    none,                 // consumed without effect (the batch is not placed either)
    type_character,       // goes into the typed-ahead batch
    bell,                 // a key without function that sounds the bell
    accept_line,          // Enter
    cursor_left,          // Left arrow
    cursor_right,         // Right arrow; at the end of the line it types a blank
    cursor_home,          // Home
    cursor_end,           // End
    word_left,            // Ctrl-Left
    word_right,           // Ctrl-Right
    erase_to_end,         // Ctrl-End
    erase_line,           // Esc
    clear_insert_mode,    // Ctrl-J: nothing but what every key of its group does
    break_line,           // Ctrl-C, Ctrl-Break
    delete_left,          // Backspace
    delete_under,         // Del
    tab,                  // blanks up to the next tab stop of the line
    toggle_insert_mode,   // Ins
    toggle_function_keys  // Ctrl-T
};

struct KeyMeaning {
    EditAction action = EditAction::none;
    std::uint8_t character = 0;  // the byte typed, for type_character
};

// A run of scan codes of extended keys and what they do, with what the key map documentation
// calls them ("Ctrl-Left", "Alt-Q to Alt-P"). A scan code in no row does nothing.
struct ExtendedKeys {
    std::uint8_t first;
    std::uint8_t last;
    EditAction action;
    std::string_view name;
};
std::span<const ExtendedKeys> extended_key_rows();

// An editing key as the key map documentation lists it: the PC key that names the action and
// what it does (a `code span` is shown as typed; {tab width} stands for the tab width).
struct EditingKey {
    EditAction action;
    std::string_view key;
    std::string_view does;
};
std::span<const EditingKey> editing_keys();

// What a key means to the editor. From the keyboard, character code 0 marks an extended key
// named by its scan code (0/0 is Ctrl-Break); redirected input is bytes, where 0xFD is an
// ordinary character (the redirected key input hands a 0x00 byte over as 0xFE).
KeyMeaning classify_key(PcKey key, bool redirected_input);

// The editing keys that leave insert mode before they act (Enter, the cursor keys, the erasing
// keys, Ctrl-J and break); the others keep it.
bool clears_insert_mode(EditAction action);

}  // namespace briskelm
