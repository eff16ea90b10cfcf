// The key map: which PC key (character code and scan code, as the PC keyboard's BIOS returns
// them) a terminal's byte, Alt-prefixed byte or escape sequence stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_input.h"

namespace briskelm::keys {

// The keys that terminals send as escape sequences.
enum class NamedKey : std::uint8_t {
    up,
    down,
    right,
    left,
    home,
    end,
    insert,
    del,
    page_up,
    page_down,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    tab,  // the last
};

// Modifier bits as terminals encode them in the parameter m of a sequence (bits of m - 1).
using Modifiers = std::uint8_t;
inline constexpr Modifiers shift = 1;
inline constexpr Modifiers alt = 2;
inline constexpr Modifiers ctrl = 4;
inline constexpr Modifiers meta = 8;  // sent by a few terminals for Alt

// What an escape sequence names: a key with the modifiers the sequence itself implies (rxvt's
// Shift-F3 is its own sequence), or a character of the keypad in application mode.
struct SequenceKey {
    std::optional<NamedKey> key;
    Modifiers implied = 0;
    std::uint8_t character = 0;  // when key has no value
};

// The key that a terminal with no way to type a character gets instead: Ctrl-2, a key without
// function that sounds the bell.
inline constexpr PcKey untypable_key{0x00, 0x03};
inline constexpr PcKey escape_key{0x1B, 0x01};

// The PC key of a named key held with the given modifiers. The BIOS honours one modifier,
// Alt before Ctrl before Shift; Meta counts as Alt.
PcKey pc_key(NamedKey key, Modifiers modifiers);
// The PC key of a sequence with the modifiers sent in it; no value when the PC has none.
std::optional<PcKey> pc_key(const SequenceKey& key, Modifiers modifiers);

// The PC key of a byte below 0x80 typed on its own.
PcKey ascii_key(std::uint8_t byte);
// The PC key of a byte typed with Alt (sent as ESC and the byte); no value when the byte is
// no key that the PC keyboard gives with Alt.
std::optional<PcKey> alt_key(std::uint8_t byte);

// CSI finals that name a key by themselves: ESC [ A (Up), ESC [ 1;5 D (Ctrl-Left), rxvt's
// ESC [ a (Shift-Up), ESC [ Z (Shift-Tab).
std::optional<SequenceKey> csi_letter_key(std::uint8_t final_byte);
// SS3 finals: ESC O P (F1), ESC O A (PuTTY's Ctrl-Up), rxvt's ESC O a (Ctrl-Up), the keypad in
// application mode. The modifier a final implies holds for the bare form only.
std::optional<SequenceKey> ss3_letter_key(std::uint8_t final_byte);
// The number of a CSI sequence ended by ~ ^ $ or @: ESC [ 3~ (Del), ESC [ 15;2~ (Shift-F5).
std::optional<SequenceKey> numbered_key(int number);
// A CSI sequence that names a key only as a whole, given as what follows ESC [ (st's
// ESC [ P for Delete, ESC [ 4 h for Insert).
std::optional<SequenceKey> whole_csi_key(std::string_view body);
// The Linux console's ESC [ [ A to E (F1 to F5).
std::optional<SequenceKey> linux_console_key(std::uint8_t final_byte);

// The key map documentation's names: of a named key ("Left", "PgUp", "F11"), and of the key
// that sends a control byte or DEL where it is not Ctrl with the byte's character ("Enter" for
// 0D, "Backspace" for 7F; empty for the others).
std::string_view key_name(NamedKey key);
std::string_view control_key_name(std::uint8_t byte);

// Every sequence of the tables as a terminal sends it without a modifier parameter, with what
// it names (ESC [ A, ESC O P, ESC [ [ A, ESC [ 15 ~), for the key map documentation.
struct KnownSequence {
    std::string bytes;
    SequenceKey key;
};
std::vector<KnownSequence> known_sequences();

}  // namespace briskelm::keys
