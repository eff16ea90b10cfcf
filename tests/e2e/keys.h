// The bytes an xterm-like terminal sends for the keys the tests press (normal cursor-key mode).
#pragma once

#include <string>
#include <string_view>

namespace briskelm::e2e::keys {

// Holds the byte sequences that stand for key presses on a terminal's input. The constants are
// views of string literals, so they own nothing and stay valid for the whole run, while ctrl
// computes the single byte of a Ctrl chord. Separate st and PuTTY forms exist because the same key
// arrives there as different bytes.
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view ctrl_enter = "\n";  // Ctrl-J
// Also the first byte of the sequences below, so only what follows, or a silence, tells a lone
// Escape from them.
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view backspace = "\x7f";
inline constexpr std::string_view tab = "\t";
inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H";
inline constexpr std::string_view end = "\x1b[F";
inline constexpr std::string_view insert = "\x1b[2~";
inline constexpr std::string_view del = "\x1b[3~";
inline constexpr std::string_view page_up = "\x1b[5~";
inline constexpr std::string_view page_down = "\x1b[6~";
// The 5 is xterm's modifier parameter, 1 plus 4 for Ctrl.
inline constexpr std::string_view ctrl_left = "\x1b[1;5D";
inline constexpr std::string_view ctrl_right = "\x1b[1;5C";
inline constexpr std::string_view ctrl_home = "\x1b[1;5H";
inline constexpr std::string_view ctrl_end = "\x1b[1;5F";
// st with the keypad in normal mode; PuTTY in normal cursor-key mode.
inline constexpr std::string_view st_insert = "\x1b[4h";
inline constexpr std::string_view st_delete = "\x1b[P";
inline constexpr std::string_view putty_ctrl_left = "\x1bOD";
inline constexpr std::string_view putty_ctrl_right = "\x1bOC";
inline constexpr std::string_view f1 = "\x1bOP";
inline constexpr std::string_view f2 = "\x1bOQ";
inline constexpr std::string_view f3 = "\x1bOR";
inline constexpr std::string_view f4 = "\x1bOS";
inline constexpr std::string_view f5 = "\x1b[15~";
// From here the keys are numbered, and the numbers skip 16 and 22.
inline constexpr std::string_view f6 = "\x1b[17~";
inline constexpr std::string_view f7 = "\x1b[18~";
inline constexpr std::string_view f8 = "\x1b[19~";
inline constexpr std::string_view f9 = "\x1b[20~";
inline constexpr std::string_view f10 = "\x1b[21~";
inline constexpr std::string_view f11 = "\x1b[23~";
inline constexpr std::string_view f12 = "\x1b[24~";

// The byte of Ctrl and a letter: ctrl('c') is 0x03.
constexpr char ctrl(char letter) {
    // Keeps the low five bits, so case does not matter: 'j' (0x6A) and 'J' (0x4A) both give 0x0A,
    // the byte of ctrl_enter.
    return static_cast<char>(letter & 0x1F);
}
// Parentheses matter: braces would make a two-character string of 0x01 and 0x03.
inline const std::string ctrl_c(1, ctrl('c'));

}  // namespace briskelm::e2e::keys
