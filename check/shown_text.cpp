/*
 * Turns raw bytes into printable text in one byte-by-byte loop, whose callers choose whether high
 * bytes are translated from code page 437; quoting builds on it.
 */
#include "check/shown_text.h"

#include <cstdint>

#include "core/hex_digits.h"
#include "terminal/cp437.h"

namespace briskelm {
namespace {

enum class HighBytes { cp437_glyphs, as_they_are };

std::string shown(std::string_view bytes, HighBytes high) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed: uncast, 0x82 would be negative, pass the test below 0x20 and
        // be escaped as a control byte.
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            append_hex_digits(out, byte, 2);
        } else if (byte >= 0x80 && high == HighBytes::cp437_glyphs) {
            out += cp437_utf8_view(byte);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string shown_text(std::string_view bytes) {
    return shown(bytes, HighBytes::cp437_glyphs);
}

std::string shown_name(std::string_view name) {
    return shown(name, HighBytes::as_they_are);
}

std::string quoted_brief(std::string_view bytes) {
    constexpr std::size_t longest = 40;
    // Appended, not a literal in front of a temporary, for g++ 12's false -Wrestrict at -O3
    // (GCC bug 105329, as in files/file_name.cpp).
    std::string out(1, '`');
    // Length is counted before escaping: 41 bytes are cut to 37, yet a single 0x07 shows as four
    // characters.
    out += shown_text(bytes.size() <= longest ? bytes : bytes.substr(0, longest - 3));
    if (bytes.size() > longest) out += "...";
    out += '`';
    return out;
}

std::string filled_in(std::string_view text, std::string_view value) {
    std::string out(text);
    // Only the first {} is replaced; a text without one comes back unchanged.
    if (const auto mark = out.find("{}"); mark != std::string::npos) out.replace(mark, 2, value);
    return out;
}

}  // namespace briskelm
