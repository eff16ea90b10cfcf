// Code page 437: the glyph of every byte as a Unicode code point, and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace briskelm {

// The glyph a PC screen shows for byte b (0x01 U+263A, 0xC4 U+2500, 0x7F U+2302, ...);
// 0x00 and 0xFF show blank (U+0020 and U+00A0).
char32_t cp437_to_unicode(std::uint8_t b);
// The byte whose glyph is c, where code page 437 has one.
std::optional<std::uint8_t> cp437_from_unicode(char32_t c);
// The glyph of b encoded as UTF-8.
std::string cp437_to_utf8(std::uint8_t b);

}  // namespace briskelm
