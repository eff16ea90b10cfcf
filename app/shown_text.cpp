/*
 * Builds a printable copy of a text in one pass, byte by byte.
 */
#include "app/shown_text.h"

#include "core/hex_digits.h"

namespace briskelm {

std::string shown_text(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Where char is signed, bytes from 80h up would be negative and wrongly count as below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            append_hex_digits(shown, byte, 2);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace briskelm
