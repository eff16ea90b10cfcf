// The line editor's key tables: control codes by code, extended keys by scan code.
#include "console/line_editor_keys.h"

#include <array>
#include <span>

namespace briskelm {
namespace {

using A = EditAction;

// Character codes 0x00 to 0x1F. The eleven control codes that count as characters enter the
// line and show as their glyphs; 0x00 never gets here (an extended key, or typed as 0xFE by the
// redirected key input).
constexpr std::array<EditAction, 0x20> control_codes = {
    A::none,                  // 00
    A::type_character,        // 01 Ctrl-A
    A::word_left,             // 02 Ctrl-B
    A::break_line,            // 03 Ctrl-C
    A::type_character,        // 04 Ctrl-D
    A::erase_to_end,          // 05 Ctrl-E
    A::word_right,            // 06 Ctrl-F
    A::bell,                  // 07 Ctrl-G
    A::delete_left,           // 08 Ctrl-H, Backspace
    A::tab,                   // 09 Ctrl-I, Tab
    A::clear_insert_mode,     // 0A Ctrl-J
    A::cursor_home,           // 0B Ctrl-K
    A::bell,                  // 0C Ctrl-L
    A::accept_line,           // 0D Ctrl-M, Enter
    A::cursor_end,            // 0E Ctrl-N
    A::type_character,        // 0F Ctrl-O
    A::type_character,        // 10 Ctrl-P
    A::type_character,        // 11 Ctrl-Q
    A::toggle_insert_mode,    // 12 Ctrl-R
    A::type_character,        // 13 Ctrl-S
    A::toggle_function_keys,  // 14 Ctrl-T
    A::erase_line,            // 15 Ctrl-U
    A::type_character,        // 16 Ctrl-V
    A::type_character,        // 17 Ctrl-W
    A::type_character,        // 18 Ctrl-X
    A::type_character,        // 19 Ctrl-Y
    A::type_character,        // 1A Ctrl-Z
    A::erase_line,            // 1B Esc
    A::cursor_right,          // 1C Ctrl-backslash
    A::cursor_left,           // 1D Ctrl-]
    A::bell,                  // 1E Ctrl-^
    A::bell,                  // 1F Ctrl-_
};

// Extended keys: a run of scan codes, what they do and what the key map documentation calls
// them. A scan code in no row is consumed without effect (Alt-Backspace, Alt-Enter, Ctrl-Up,
// Alt with punctuation, ...).
constexpr ExtendedKeys extended_keys[] = {
    {0x4B, 0x4B, A::cursor_left, "Left"},
    {0x4D, 0x4D, A::cursor_right, "Right"},
    {0x47, 0x47, A::cursor_home, "Home"},
    {0x4F, 0x4F, A::cursor_end, "End"},
    {0x73, 0x73, A::word_left, "Ctrl-Left"},
    {0x74, 0x74, A::word_right, "Ctrl-Right"},
    {0x75, 0x75, A::erase_to_end, "Ctrl-End"},
    {0x53, 0x53, A::delete_under, "Del"},
    {0x52, 0x52, A::toggle_insert_mode, "Ins"},
    {0x48, 0x48, A::bell, "Up"},
    {0x50, 0x50, A::bell, "Down"},
    {0x77, 0x77, A::bell, "Ctrl-Home"},
    {0x76, 0x76, A::bell, "Ctrl-PgDn"},
    {0x49, 0x49, A::bell, "PgUp"},
    {0x51, 0x51, A::bell, "PgDn"},
    {0x84, 0x84, A::bell, "Ctrl-PgUp"},
    {0x0F, 0x0F, A::bell, "Shift-Tab"},
    {0x03, 0x03, A::bell, "Ctrl-2"},
    {0x72, 0x72, A::bell, "Ctrl-PrtSc"},
    {0x78, 0x83, A::bell, "Alt with a digit, Alt-hyphen, Alt-equals"},
    {0x54, 0x71, A::bell, "Shift-, Ctrl- and Alt-F1 to F10"},
    {0x87, 0x8C, A::bell, "Shift-, Ctrl- and Alt-F11 and F12"},
    {0x10, 0x19, A::bell, "Alt-Q to Alt-P"},
    {0x1E, 0x26, A::bell, "Alt-A to Alt-L"},
    {0x2C, 0x32, A::bell, "Alt-Z to Alt-M"},
    // F1 to F12 would type their key texts; this program assigns none.
    {0x3B, 0x44, A::none, "F1 to F10"},
    {0x85, 0x86, A::none, "F11, F12"},
};

// The editing keys, in the order the key map documentation lists them.
constexpr EditingKey editing_key_table[] = {
    {A::accept_line, "Enter", "accept the line"},
    {A::clear_insert_mode, "Ctrl-J", "leave insert mode, nothing else"},
    {A::cursor_left, "Left", "cursor one character left"},
    {A::cursor_right, "Right", "cursor one character right; at the end, type a blank"},
    {A::cursor_home, "Home", "cursor to the start"},
    {A::cursor_end, "End", "cursor behind the end"},
    {A::word_left, "Ctrl-Left", "to the start of the previous word"},
    {A::word_right, "Ctrl-Right", "to the start of the next word"},
    {A::erase_to_end, "Ctrl-End", "erase to the end of the line"},
    {A::erase_line, "Esc", "erase the whole line"},
    {A::delete_left, "Backspace", "delete left of the cursor"},
    {A::delete_under, "Del", "delete under the cursor"},
    {A::tab, "Tab", "blanks to the next stop of {tab width}"},
    {A::toggle_insert_mode, "Ins", "insert mode on or off"},
    {A::toggle_function_keys, "Ctrl-T", "function-key line on row 25 on or off"},
    {A::break_line, "Ctrl-C", "break: end the run with `*Break*`, as Ctrl-Break does"},
};

constexpr std::uint8_t no_effect_character = 0xFD;  // from the keyboard only

KeyMeaning classify_character(std::uint8_t c) {
    if (c < control_codes.size()) return {control_codes[c], c};
    return {A::type_character, c};
}

EditAction classify_extended(std::uint8_t scan) {
    for (const ExtendedKeys& range : extended_keys) {
        if (scan >= range.first && scan <= range.last) return range.action;
    }
    return A::none;
}

}  // namespace

KeyMeaning classify_key(PcKey key, bool redirected_input) {
    // Ctrl-Break also stands for SIGINT from outside, which piped input delivers too.
    if (key == ctrl_break_key) return {A::break_line, 0};
    // A redirected byte is the character itself (the key input has made a 0x00 byte 0xFE).
    if (redirected_input) return classify_character(key.character);
    if (key.character == 0) return {classify_extended(key.scan), 0};
    if (key.character == no_effect_character) return {A::none, 0};
    return classify_character(key.character);
}

std::span<const ExtendedKeys> extended_key_rows() {
    return extended_keys;
}

std::span<const EditingKey> editing_keys() {
    return editing_key_table;
}

bool clears_insert_mode(EditAction action) {
    switch (action) {
        case A::accept_line:
        case A::cursor_left:
        case A::cursor_right:
        case A::cursor_home:
        case A::cursor_end:
        case A::word_left:
        case A::word_right:
        case A::erase_to_end:
        case A::erase_line:
        case A::clear_insert_mode:
        case A::break_line:
            return true;
        default:
            return false;
    }
}

}  // namespace briskelm
