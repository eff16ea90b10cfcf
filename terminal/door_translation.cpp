#include "terminal/door_translation.h"

#include <array>
#include <cstring>

#include "terminal/cp437.h"

namespace briskelm {
namespace {

constexpr std::uint8_t escape = 0x1B;
constexpr std::uint8_t bell = 0x07;
constexpr std::uint8_t cancel = 0x18;
constexpr std::uint8_t substitute = 0x1A;

// What each byte of a door's text becomes on the screen: the glyph's UTF-8 bytes (up to
// three, copied as four so that a copy is one move) and how many of them count. Controls and
// ASCII are themselves.
struct ShownByte {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
};

const std::array<ShownByte, 256>& shown_bytes() {
    static const std::array<ShownByte, 256> table = [] {
        std::array<ShownByte, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b) {
            if (b < 0x80) {
                t[b].bytes[0] = static_cast<char>(b);
                t[b].size = 1;
                continue;
            }
            const std::string_view glyph = cp437_utf8_view(static_cast<std::uint8_t>(b));
            glyph.copy(t[b].bytes.data(), glyph.size());
            t[b].size = static_cast<std::uint8_t>(glyph.size());
        }
        return t;
    }();
    return table;
}

bool is_final_byte(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

}  // namespace

DoorOutputTranslator::State DoorOutputTranslator::after_sequence_byte(std::uint8_t byte) const {
    // CAN and SUB cut any sequence short; ESC starts a new one (in a string it may be ST).
    if (byte == cancel || byte == substitute) return State::text;
    switch (state_) {
        case State::escape:
            if (byte == '[') return State::control_sequence;
            if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
                return State::control_string;
            }
            if (byte == escape) return State::escape;
            if (byte >= 0x20 && byte <= 0x2F) return State::escape_tail;
            // A final byte, or a control (carried out by the terminal as it stands).
            return byte < 0x20 ? State::escape : State::text;
        case State::escape_tail:
            if (byte == escape) return State::escape;
            return byte >= 0x30 && byte <= 0x7E ? State::text : State::escape_tail;
        case State::control_sequence:
            if (byte == escape) return State::escape;
            return is_final_byte(byte) ? State::text : State::control_sequence;
        case State::control_string:
            if (byte == escape) return State::string_escape;
            return byte == bell ? State::text : State::control_string;
        case State::string_escape:
            if (byte == '\\') return State::text;
            return byte == escape ? State::string_escape : State::control_string;
        case State::text:
            break;
    }
    return State::text;
}

void DoorOutputTranslator::translate(std::string_view bytes, std::string& out) {
    // Written through a pointer into room made once: a glyph is at most three bytes, and the
    // last one is copied as four.
    const std::array<ShownByte, 256>& table = shown_bytes();
    const std::size_t start = out.size();
    out.resize(start + bytes.size() * 3 + 1);
    char* to = out.data() + start;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (state_ == State::text) {
            const ShownByte& shown = table[byte];
            std::memcpy(to, shown.bytes.data(), shown.bytes.size());
            to += shown.size;
            if (byte == escape) state_ = State::escape;
            ++i;
            continue;
        }
        // A byte from 80h up ends a sequence that cannot hold it, and is shown as the glyph it
        // is; control strings carry any byte.
        if (byte >= 0x80 && state_ != State::control_string && state_ != State::string_escape) {
            state_ = State::text;
            continue;
        }
        *to++ = static_cast<char>(byte);
        state_ = after_sequence_byte(byte);
        ++i;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

void TypedKeyTranslator::translate(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (continuing_ > 0) {
            if ((byte & 0xC0) == 0x80) {
                partial_ = (partial_ << 6) | (byte & 0x3F);
                if (--continuing_ > 0) continue;
                // Overlong forms and surrogates are no characters.
                const bool overlong = (length_ == 2 && partial_ < 0x80) ||
                                      (length_ == 3 && partial_ < 0x800) ||
                                      (length_ == 4 && partial_ < 0x10000);
                const bool surrogate = partial_ >= 0xD800 && partial_ <= 0xDFFF;
                if (!overlong && !surrogate) {
                    if (const auto cp437 = cp437_from_unicode(partial_)) {
                        out.push_back(static_cast<char>(*cp437));
                    }
                }
                continue;
            }
            continuing_ = 0;  // cut short: dropped, and this byte read afresh
        }
        if (byte < 0x80) {
            out.push_back(c);
        } else if ((byte & 0xE0) == 0xC0) {
            partial_ = byte & 0x1F;
            continuing_ = length_ = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            partial_ = byte & 0x0F;
            continuing_ = length_ = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            partial_ = byte & 0x07;
            continuing_ = length_ = 3;
        }
        if (continuing_ > 0) ++length_;
        // A stray continuation byte or a byte that starts nothing is dropped.
    }
}

}  // namespace briskelm
