// The key map's tables from the code. The inputs are what a terminal can send for a key: each
// byte below 80h, ESC with a byte (Alt), and each sequence of the decoder's tables, alone and
// with a modifier in the forms terminals send (xterm's ;m, rxvt's $ and ^). Each is decoded by
// the KeyDecoder itself and classified by the line editor's classify_key.
#include "tools/keymap_tables.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor_keys.h"
#include "console/tab_stops.h"
#include "core/hex_digits.h"
#include "core/key_input.h"
#include "terminal/key_decoder.h"
#include "terminal/key_table.h"

namespace briskelm::keymap_doc {
namespace {

// In the order the columns list them.
enum class InputKind {
    sequence,           // a sequence of the decoder's tables as it stands
    modified_sequence,  // one with a modifier that changes the key
    byte,               // a byte alone
    alt_byte,           // ESC and a byte
};

struct Input {
    InputKind kind;
    std::string bytes;
    std::vector<std::string> names;  // of the key pressed, most usual first
    PcKey key;
    EditAction action;
};

std::string hex(std::uint8_t byte) {
    std::string out;
    append_hex_digits(out, byte, 2);
    return out;
}

// Bytes as the documentation writes them: `0D`, `ESC [ 15 ; 5 ~`.
std::string shown(std::string_view bytes) {
    if (bytes.size() == 1) return "`" + hex(static_cast<std::uint8_t>(bytes[0])) + "`";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        const bool digit_run = i > 0 && std::isdigit(b) != 0 && std::isdigit(bytes[i - 1]) != 0;
        if (!out.empty() && !digit_run) out += ' ';
        if (b == 0x1B) {
            out += "ESC";
        } else if (b > 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else {
            out += hex(b);
        }
    }
    return "`" + out + "`";
}

// The keys that the decoder makes of bytes sent at once, the Esc wait over.
std::vector<PcKey> decoded_keys(const std::string& bytes) {
    const KeyDecoder::Clock::time_point start{std::chrono::hours(1)};
    KeyDecoder decoder;
    decoder.feed(bytes, start);
    decoder.tick(start + KeyDecoder::sequence_timeout);
    std::vector<PcKey> keys;
    while (std::optional<PcKey> key = decoder.next()) keys.push_back(*key);
    return keys;
}

// The one key of an input that must be one.
PcKey decoded(const std::string& bytes) {
    const std::vector<PcKey> keys = decoded_keys(bytes);
    if (keys.size() != 1) {
        throw std::runtime_error(shown(bytes) + " decodes to " + std::to_string(keys.size()) +
                                 " keys, not one");
    }
    return keys[0];
}

void add(std::vector<Input>& inputs, InputKind kind, std::string bytes,
         std::vector<std::string> names) {
    const PcKey key = decoded(bytes);
    inputs.push_back(
        {kind, std::move(bytes), std::move(names), key, classify_key(key, false).action});
}

std::string modifier_prefix(keys::Modifiers m) {
    std::string out;
    if ((m & keys::ctrl) != 0) out += "Ctrl-";
    if ((m & (keys::alt | keys::meta)) != 0) out += "Alt-";
    if ((m & keys::shift) != 0) out += "Shift-";
    return out;
}

// What a key of the ASCII range is called: Ctrl with its character below 20h, the name of
// the terminal's key for it where it has one.
std::vector<std::string> byte_names(std::uint8_t byte) {
    std::vector<std::string> names;
    if (const std::string_view name = keys::control_key_name(byte); !name.empty()) {
        names.emplace_back(name);
    }
    if (byte < 0x20) names.push_back("Ctrl-" + std::string(1, static_cast<char>(byte + 0x40)));
    if (byte == ' ') names.emplace_back("Space");
    if (byte > 0x20 && byte < 0x7F) names.emplace_back(1, static_cast<char>(byte));
    return names;
}

// The modifiers that change a key, one at a time, as the parameter m of a sequence.
constexpr struct {
    keys::Modifiers modifiers;
    char parameter;
} single_modifiers[] = {{keys::shift, '2'}, {keys::alt, '3'}, {keys::ctrl, '5'}};

void add_sequences(std::vector<Input>& inputs) {
    for (const keys::KnownSequence& known : keys::known_sequences()) {
        if (!known.key.key) {
            // The keypad in application mode: only its Enter is anything but a character.
            if (known.key.character == '\r') {
                add(inputs, InputKind::sequence, known.bytes, {"keypad Enter"});
            }
            continue;
        }
        const std::string name{keys::key_name(*known.key.key)};
        const PcKey plain = decoded(known.bytes);
        add(inputs, InputKind::sequence, known.bytes, {modifier_prefix(known.key.implied) + name});

        const char final_byte = known.bytes.back();
        const std::string body = known.bytes.substr(0, known.bytes.size() - 1);
        const bool numbered = final_byte == '~';
        // xterm's ;m goes with its own letters, not with rxvt's, which imply a modifier.
        const bool csi_letter = body == "\x1b[" && known.key.implied == 0;
        std::vector<std::pair<std::string, keys::Modifiers>> variants;
        for (const auto& [modifiers, parameter] : single_modifiers) {
            if (numbered) variants.emplace_back(body + ';' + parameter + '~', modifiers);
            if (csi_letter) variants.emplace_back(body + "1;" + parameter + final_byte, modifiers);
        }
        if (numbered) {
            variants.emplace_back(body + '$', keys::shift);
            variants.emplace_back(body + '^', keys::ctrl);
        }
        // A form that gives no key, or the plain key again, is none of this key's.
        for (auto& [bytes, modifiers] : variants) {
            const std::vector<PcKey> keys = decoded_keys(bytes);
            if (keys.size() != 1 || keys[0] == plain) continue;
            add(inputs, InputKind::modified_sequence, std::move(bytes),
                {modifier_prefix(known.key.implied | modifiers) + name});
        }
    }
}

std::vector<Input> terminal_inputs() {
    std::vector<Input> inputs;
    add_sequences(inputs);
    for (std::uint8_t byte = 0; byte < 0x80; ++byte) {
        add(inputs, InputKind::byte, std::string(1, static_cast<char>(byte)), byte_names(byte));
    }
    for (std::uint8_t byte = 0x20; byte <= 0x7F; ++byte) {
        const std::vector<std::string> names = byte_names(byte);
        add(inputs, InputKind::alt_byte, std::string{'\x1b', static_cast<char>(byte)},
            {"Alt-" + names.front()});
    }
    for (const std::uint8_t byte : {0x08, 0x09, 0x0D}) {
        add(inputs, InputKind::alt_byte, std::string{'\x1b', static_cast<char>(byte)},
            {"Alt-" + byte_names(byte).front()});
    }
    return inputs;
}

// "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string>& items, std::string_view last_joint) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? std::string(last_joint) : ", ";
        out += items[i];
    }
    return out;
}

void add_once(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The order in which a key's names are given: the terminal's own keys, then with modifiers,
// then Ctrl with a character, then Alt.
int name_rank(const std::string& name) {
    if (name.starts_with("Alt-")) return 3;
    if (name.starts_with("keypad ")) return 1;
    if (name.size() == 6 && name.starts_with("Ctrl-")) return 2;
    if (name.find('-') != std::string::npos && name.size() > 1) return 1;
    return 0;
}

std::string with_tab_width(std::string_view text) {
    std::string out(text);
    constexpr std::string_view mark = "{tab width}";
    if (const auto at = out.find(mark); at != std::string::npos) {
        out.replace(at, mark.size(), std::to_string(tab_width));
    }
    return out;
}

Table editing_keys_table(const std::vector<Input>& inputs) {
    Table table{{"Editor key", "What it does", "Press on a terminal", "Sent as"}, {}};
    for (const EditingKey& row : editing_keys()) {
        std::vector<std::string> names;
        std::vector<std::string> sequences;
        std::vector<const Input*> bytes;
        for (const Input& input : inputs) {
            if (input.action != row.action) continue;
            for (const std::string& name : input.names) add_once(names, name);
            if (input.kind == InputKind::sequence || input.kind == InputKind::modified_sequence) {
                add_once(sequences, shown(input.bytes));
            } else {
                bytes.push_back(&input);
            }
        }
        if (names.empty()) {
            throw std::runtime_error("no terminal input gives the editing key " +
                                     std::string(row.key));
        }
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return name_rank(a) < name_rank(b); });
        // The bytes of the terminal's own keys before those of Ctrl with a character.
        std::stable_sort(bytes.begin(), bytes.end(), [](const Input* a, const Input* b) {
            return name_rank(a->names.front()) < name_rank(b->names.front());
        });
        std::vector<std::string> shown_bytes;
        for (const Input* input : bytes) add_once(shown_bytes, shown(input->bytes));
        std::string sent = listed(sequences, ", ");
        if (!sequences.empty() && !shown_bytes.empty()) sent += "; ";
        sent += listed(shown_bytes, ", ");
        table.rows.push_back(
            {std::string(row.key), with_tab_width(row.does), listed(names, ", or "), sent});
    }
    // Every action that edits has its row: one missing would leave keys undocumented.
    for (const Input& input : inputs) {
        const EditAction a = input.action;
        if (a == EditAction::none || a == EditAction::bell || a == EditAction::type_character) {
            continue;
        }
        const auto rows = editing_keys();
        if (std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.action == a; })) {
            throw std::runtime_error(shown(input.bytes) +
                                     " gives an editing action without a row in editing_keys()");
        }
    }
    return table;
}

Table keys_without_function_table(const std::vector<Input>& inputs) {
    std::vector<std::string> bell;
    std::vector<std::string> nothing;
    // Control codes are named by the key that sends them, extended keys by the editor's rows.
    for (const Input& input : inputs) {
        if (input.kind != InputKind::byte || input.key.character == 0) continue;
        if (input.action != EditAction::bell && input.action != EditAction::none) continue;
        std::vector<std::string> names = input.names;
        std::reverse(names.begin(), names.end());  // Ctrl-^ before Ctrl-6
        add_once(input.action == EditAction::bell ? bell : nothing, listed(names, " or "));
    }
    for (const ExtendedKeys& row : extended_key_rows()) {
        if (row.action != EditAction::bell && row.action != EditAction::none) continue;
        // A key that a terminal sends as a byte of its own says which (Ctrl-2 as 00).
        std::vector<std::string> sent_as;
        for (const Input& input : inputs) {
            const bool in_row = input.key.character == 0 && input.key.scan >= row.first &&
                                input.key.scan <= row.last;
            if (input.kind == InputKind::byte && in_row) {
                for (const std::string& name : input.names) add_once(sent_as, name);
                sent_as.push_back("the byte " + shown(input.bytes));
            }
        }
        std::string name(row.name);
        if (!sent_as.empty()) name += " (sent as " + listed(sent_as, " or ") + ")";
        add_once(row.action == EditAction::bell ? bell : nothing, name);
    }
    nothing.emplace_back("every other extended key");  // a scan code in no row does nothing
    return {{"What the editor does", "Keys"},
            {{"sounds the bell", listed(bell, ", ")}, {"nothing", listed(nothing, ", ")}}};
}

Table function_keys_table(const std::vector<Input>& inputs) {
    Table table{{"Key", "Sent as"}, {}};
    std::vector<std::string> keys_in_order;
    std::vector<std::vector<std::string>> sent;
    for (const Input& input : inputs) {
        const std::string& name = input.names.front();
        const std::size_t f = name.rfind('F');
        const bool function_key = input.kind == InputKind::sequence && f != std::string::npos &&
                                  f + 1 < name.size() && std::isdigit(name[f + 1]) != 0;
        if (!function_key) continue;
        const auto at = std::find(keys_in_order.begin(), keys_in_order.end(), name);
        if (at == keys_in_order.end()) {
            keys_in_order.push_back(name);
            sent.push_back({shown(input.bytes)});
        } else {
            add_once(sent[static_cast<std::size_t>(at - keys_in_order.begin())],
                     shown(input.bytes));
        }
    }
    // F1 to F12, then those with a modifier of their own.
    std::vector<std::size_t> order(keys_in_order.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto number = [&](std::size_t i) {
        const std::string& name = keys_in_order[i];
        return std::stoi(name.substr(name.rfind('F') + 1));
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool plain_a = keys_in_order[a].starts_with("F");
        const bool plain_b = keys_in_order[b].starts_with("F");
        if (plain_a != plain_b) return plain_a;
        return number(a) < number(b);
    });
    for (const std::size_t i : order)
        table.rows.push_back({keys_in_order[i], listed(sent[i], ", ")});
    return table;
}

}  // namespace

std::vector<GeneratedTable> keymap_tables() {
    const std::vector<Input> inputs = terminal_inputs();
    return {
        {"editing-keys", editing_keys_table(inputs)},
        {"keys-without-function", keys_without_function_table(inputs)},
        {"function-keys", function_keys_table(inputs)},
    };
}

}  // namespace briskelm::keymap_doc
