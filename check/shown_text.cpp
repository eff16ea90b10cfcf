#include "check/shown_text.h"

#include <cstdint>

#include "core/hex_digits.h"
#include "terminal/cp437.h"

namespace briskelm {

std::string shown_text(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            append_hex_digits(shown, byte, 2);
        } else if (byte < 0x80) {
            shown += c;
        } else {
            shown += cp437_utf8_view(byte);
        }
    }
    return shown;
}

std::string filled_in(std::string_view text, std::string_view value) {
    std::string out(text);
    if (const auto mark = out.find("{}"); mark != std::string::npos) out.replace(mark, 2, value);
    return out;
}

}  // namespace briskelm
