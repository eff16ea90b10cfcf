// The key map as data: the PC codes of the keys that terminals send as sequences, the scan
// codes of the typewriter keys of a US keyboard, and the sequences of xterm, rxvt, the Linux
// console and their relatives.
#include "terminal/key_table.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace briskelm::keys {
namespace {

constexpr PcKey extended(std::uint8_t scan) {
    return {0x00, scan};
}

// A key alone and with Shift, Ctrl or Alt, as the enhanced keyboard's BIOS returns it. The
// grey cursor keys give the same code with Shift as without.
struct PcKeyCodes {
    const char* name;  // as the key map documentation calls the key
    PcKey plain, with_shift, with_ctrl, with_alt;
};

// clang-format off
// Indexed by NamedKey.
constexpr PcKeyCodes named_keys[] = {
    {"Up",     extended(0x48), extended(0x48), extended(0x8D), extended(0x98)},
    {"Down",   extended(0x50), extended(0x50), extended(0x91), extended(0xA0)},
    {"Right",  extended(0x4D), extended(0x4D), extended(0x74), extended(0x9D)},
    {"Left",   extended(0x4B), extended(0x4B), extended(0x73), extended(0x9B)},
    {"Home",   extended(0x47), extended(0x47), extended(0x77), extended(0x97)},
    {"End",    extended(0x4F), extended(0x4F), extended(0x75), extended(0x9F)},
    {"Insert", extended(0x52), extended(0x52), extended(0x92), extended(0xA2)},
    {"Delete", extended(0x53), extended(0x53), extended(0x93), extended(0xA3)},
    {"PgUp",   extended(0x49), extended(0x49), extended(0x84), extended(0x99)},
    {"PgDn",   extended(0x51), extended(0x51), extended(0x76), extended(0xA1)},
    {"F1",     extended(0x3B), extended(0x54), extended(0x5E), extended(0x68)},
    {"F2",     extended(0x3C), extended(0x55), extended(0x5F), extended(0x69)},
    {"F3",     extended(0x3D), extended(0x56), extended(0x60), extended(0x6A)},
    {"F4",     extended(0x3E), extended(0x57), extended(0x61), extended(0x6B)},
    {"F5",     extended(0x3F), extended(0x58), extended(0x62), extended(0x6C)},
    {"F6",     extended(0x40), extended(0x59), extended(0x63), extended(0x6D)},
    {"F7",     extended(0x41), extended(0x5A), extended(0x64), extended(0x6E)},
    {"F8",     extended(0x42), extended(0x5B), extended(0x65), extended(0x6F)},
    {"F9",     extended(0x43), extended(0x5C), extended(0x66), extended(0x70)},
    {"F10",    extended(0x44), extended(0x5D), extended(0x67), extended(0x71)},
    {"F11",    extended(0x85), extended(0x87), extended(0x89), extended(0x8B)},
    {"F12",    extended(0x86), extended(0x88), extended(0x8A), extended(0x8C)},
    {"Tab",    {0x09, 0x0F},   extended(0x0F), extended(0x94), extended(0xA5)},
};
static_assert(std::size(named_keys) == static_cast<std::size_t>(NamedKey::tab) + 1);

// The typewriter keys of the US layout: scan code, character unshifted and shifted.
struct TypewriterKey {
    std::uint8_t scan;
    char plain;
    char shifted;
};

constexpr TypewriterKey typewriter_keys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'},
    {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},
    {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'},
    {0x28, '\'', '"'}, {0x29, '`', '~'}, {0x2B, '\\', '|'},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},
    {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'},
    {0x39, ' ', ' '},
};

// Control bytes that are keys of their own rather than Ctrl with a letter, with the name of
// the terminal's key that sends them where it is not Ctrl with the byte's character.
constexpr struct {
    std::uint8_t byte;
    PcKey key;
    const char* name;
} control_keys[] = {
    {0x00, untypable_key, "Ctrl-Space"},             // or Ctrl-@: Ctrl-2 on the PC
    {0x08, {0x08, 0x0E},  "Ctrl-Backspace"},         // on most terminals
    {0x09, {0x09, 0x0F},  "Tab"},
    {0x0D, {0x0D, 0x1C},  "Enter"},
    {0x1B, escape_key,    "Esc"},
    {0x1C, {0x1C, 0x2B},  ""},                       // Ctrl-backslash
    {0x1D, {0x1D, 0x1B},  ""},                       // Ctrl-]
    {0x1E, {0x1E, 0x07},  "Ctrl-6"},                 // Ctrl-^
    {0x1F, {0x1F, 0x0C},  "Ctrl-hyphen"},            // Ctrl-_
    {0x7F, {0x08, 0x0E},  "Backspace"},              // terminals send DEL for it
};

// Control bytes after ESC that the PC gives with Alt: Alt-Backspace, Alt-Enter, Alt-Tab.
constexpr struct {
    std::uint8_t byte;
    PcKey key;
} alt_control_keys[] = {
    {0x7F, extended(0x0E)},
    {0x08, extended(0x0E)},
    {0x0D, extended(0x1C)},
    {0x09, extended(0xA5)},
};

struct LetterSequence {
    std::uint8_t final_byte;
    SequenceKey key;
};

constexpr SequenceKey named(NamedKey key, Modifiers implied = 0) { return {key, implied, 0}; }
constexpr SequenceKey keypad(char c) { return {std::nullopt, 0, static_cast<std::uint8_t>(c)}; }

using N = NamedKey;

constexpr LetterSequence csi_letters[] = {
    {'A', named(N::up)},   {'B', named(N::down)},  {'C', named(N::right)}, {'D', named(N::left)},
    {'H', named(N::home)}, {'F', named(N::end)},
    {'P', named(N::f1)},   {'Q', named(N::f2)},    {'R', named(N::f3)},    {'S', named(N::f4)},
    {'Z', named(N::tab, shift)},
    // rxvt: Shift with the arrows.
    {'a', named(N::up, shift)},    {'b', named(N::down, shift)},
    {'c', named(N::right, shift)}, {'d', named(N::left, shift)},
};

// PuTTY sends the arrows with Ctrl as SS3 in normal cursor-key mode, which the run keeps (with
// the mode set, other terminals send them for the plain arrows).
constexpr LetterSequence ss3_letters[] = {
    {'A', named(N::up, ctrl)},    {'B', named(N::down, ctrl)},
    {'C', named(N::right, ctrl)}, {'D', named(N::left, ctrl)},
    {'H', named(N::home)},        {'F', named(N::end)},
    {'P', named(N::f1)},   {'Q', named(N::f2)},    {'R', named(N::f3)},    {'S', named(N::f4)},
    // rxvt: Ctrl with the arrows.
    {'a', named(N::up, ctrl)},    {'b', named(N::down, ctrl)},
    {'c', named(N::right, ctrl)}, {'d', named(N::left, ctrl)},
    // The keypad in application mode.
    {'M', keypad('\r')}, {'X', keypad('=')}, {'j', keypad('*')}, {'k', keypad('+')},
    {'l', keypad(',')},  {'m', keypad('-')}, {'n', keypad('.')}, {'o', keypad('/')},
    {'p', keypad('0')},  {'q', keypad('1')}, {'r', keypad('2')}, {'s', keypad('3')},
    {'t', keypad('4')},  {'u', keypad('5')}, {'v', keypad('6')}, {'w', keypad('7')},
    {'x', keypad('8')},  {'y', keypad('9')},
};

// Whole CSI sequences, parameters and final, that name a key as they stand and take no
// modifier: st's Insert and Delete with the keypad in normal mode, as the run leaves it (its
// terminfo's ESC [ 2 ~ and ESC [ 3 ~ come only in keypad transmit mode). They come before the
// letters: xterm's F1 with a modifier is ESC [ 1 ; m P, and no terminal in use sends a bare
// ESC [ P for F1.
constexpr struct {
    std::string_view body;  // after ESC [, the final included
    SequenceKey key;
} whole_csi_sequences[] = {
    {"P", named(N::del)},
    {"4h", named(N::insert)},
};

constexpr LetterSequence linux_console_letters[] = {
    {'A', named(N::f1)}, {'B', named(N::f2)}, {'C', named(N::f3)},
    {'D', named(N::f4)}, {'E', named(N::f5)},
};

// ESC [ n ~: the VT220 numbering. rxvt gives Shift-F3 to Shift-F10 numbers of their own (and
// Shift-F1, Shift-F2 the numbers of F11, F12, which cannot be told apart).
constexpr struct {
    int number;
    SequenceKey key;
} numbered_keys[] = {
    {1, named(N::home)},    {2, named(N::insert)},  {3, named(N::del)},     {4, named(N::end)},
    {5, named(N::page_up)}, {6, named(N::page_down)}, {7, named(N::home)},  {8, named(N::end)},
    {11, named(N::f1)},     {12, named(N::f2)},     {13, named(N::f3)},     {14, named(N::f4)},
    {15, named(N::f5)},     {17, named(N::f6)},     {18, named(N::f7)},     {19, named(N::f8)},
    {20, named(N::f9)},     {21, named(N::f10)},    {23, named(N::f11)},    {24, named(N::f12)},
    {25, named(N::f3, shift)}, {26, named(N::f4, shift)}, {28, named(N::f5, shift)},
    {29, named(N::f6, shift)}, {31, named(N::f7, shift)}, {32, named(N::f8, shift)},
    {33, named(N::f9, shift)}, {34, named(N::f10, shift)},
};
// clang-format on

std::optional<SequenceKey> find_letter(const auto& table, std::uint8_t final_byte) {
    for (const LetterSequence& entry : table) {
        if (entry.final_byte == final_byte) return entry.key;
    }
    return std::nullopt;
}

const TypewriterKey* find_typewriter_key(std::uint8_t byte) {
    for (const TypewriterKey& k : typewriter_keys) {
        if (static_cast<std::uint8_t>(k.plain) == byte ||
            static_cast<std::uint8_t>(k.shifted) == byte) {
            return &k;
        }
    }
    return nullptr;
}

constexpr std::uint8_t letter_scan(std::uint8_t control_byte) {
    // Ctrl with a letter gives the letter's position in the alphabet: 0x01 is Ctrl-A.
    constexpr const char* alphabet_scans =
        "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
        "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
    return static_cast<std::uint8_t>(alphabet_scans[control_byte - 1]);
}

void add_letters(std::vector<KnownSequence>& out, std::string_view start, const auto& table) {
    for (const LetterSequence& entry : table) {
        const std::string bytes = std::string(start) + static_cast<char>(entry.final_byte);
        // A whole sequence of the same bytes names another key.
        if (whole_csi_key(std::string_view(bytes).substr(2)) && start == "\x1b[") continue;
        out.push_back({bytes, entry.key});
    }
}

}  // namespace

std::string_view key_name(NamedKey key) {
    return named_keys[static_cast<std::size_t>(key)].name;
}

std::string_view control_key_name(std::uint8_t byte) {
    for (const auto& entry : control_keys) {
        if (entry.byte == byte) return entry.name;
    }
    return {};
}

std::vector<KnownSequence> known_sequences() {
    std::vector<KnownSequence> out;
    add_letters(out, "\x1b[", csi_letters);
    add_letters(out, "\x1bO", ss3_letters);
    add_letters(out, "\x1b[[", linux_console_letters);
    for (const auto& entry : whole_csi_sequences) {
        out.push_back({"\x1b[" + std::string(entry.body), entry.key});
    }
    for (const auto& entry : numbered_keys) {
        out.push_back({"\x1b[" + std::to_string(entry.number) + "~", entry.key});
    }
    return out;
}

PcKey pc_key(NamedKey key, Modifiers modifiers) {
    const PcKeyCodes& codes = named_keys[static_cast<std::size_t>(key)];
    if ((modifiers & (alt | meta)) != 0) return codes.with_alt;
    if ((modifiers & ctrl) != 0) return codes.with_ctrl;
    if ((modifiers & shift) != 0) return codes.with_shift;
    return codes.plain;
}

std::optional<PcKey> pc_key(const SequenceKey& key, Modifiers modifiers) {
    modifiers |= key.implied;
    if (key.key) return pc_key(*key.key, modifiers);
    if ((modifiers & (alt | meta)) != 0) return alt_key(key.character);
    return ascii_key(key.character);
}

PcKey ascii_key(std::uint8_t byte) {
    for (const auto& entry : control_keys) {
        if (entry.byte == byte) return entry.key;
    }
    if (byte >= 0x01 && byte <= 0x1A) return {byte, letter_scan(byte)};
    const TypewriterKey* k = find_typewriter_key(byte);
    return {byte, k != nullptr ? k->scan : std::uint8_t{0}};
}

std::optional<PcKey> alt_key(std::uint8_t byte) {
    for (const auto& entry : alt_control_keys) {
        if (entry.byte == byte) return entry.key;
    }
    const TypewriterKey* k = byte >= 0x20 ? find_typewriter_key(byte) : nullptr;
    if (k == nullptr) return std::nullopt;
    // Alt-Space is the only Alt key that the BIOS returns as a character.
    if (byte == ' ') return PcKey{' ', k->scan};
    // The digit row has scan codes of its own with Alt: Alt-1 is 78h ... Alt-equals 83h.
    if (k->scan >= 0x02 && k->scan <= 0x0D) {
        return extended(static_cast<std::uint8_t>(k->scan + 0x76));
    }
    return extended(k->scan);
}

std::optional<SequenceKey> csi_letter_key(std::uint8_t final_byte) {
    return find_letter(csi_letters, final_byte);
}

std::optional<SequenceKey> ss3_letter_key(std::uint8_t final_byte) {
    return find_letter(ss3_letters, final_byte);
}

std::optional<SequenceKey> whole_csi_key(std::string_view body) {
    for (const auto& entry : whole_csi_sequences) {
        if (entry.body == body) return entry.key;
    }
    return std::nullopt;
}

std::optional<SequenceKey> linux_console_key(std::uint8_t final_byte) {
    return find_letter(linux_console_letters, final_byte);
}

std::optional<SequenceKey> numbered_key(int number) {
    for (const auto& entry : numbered_keys) {
        if (entry.number == number) return entry.key;
    }
    return std::nullopt;
}

}  // namespace briskelm::keys
