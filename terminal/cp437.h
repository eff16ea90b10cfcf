// Code page 437: the glyph of every byte as a Unicode code point, and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace briskelm {

// The glyph a PC screen shows for byte b (0x01 U+263A, 0xC4 U+2500, 0x7F U+2302, ...);
// 0x00 and 0xFF show blank (U+0020 and U+00A0).
char32_t cp437_to_unicode(std::uint8_t b);
// The byte whose glyph is c, where code page 437 has one. The blank of byte 0x00 reads back as
// the space 0x20; control code points have no glyph and give no byte.
std::optional<std::uint8_t> cp437_from_unicode(char32_t c);
// The glyph of b encoded as UTF-8, as a view of a table built once: the renderer's per-cell
// lookup, with no allocation.
std::string_view cp437_utf8_view(std::uint8_t b);

}  // namespace briskelm
