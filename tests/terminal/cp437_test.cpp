/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions. Printable bytes
 * are compared with what glibc's iconv gives, both as a code point and as UTF-8; the control range
 * and a few other bytes are compared with glyphs written out by hand. The way back is tested as a
 * round trip over the bytes and with single code points, some of which must give an empty
 * optional.
 */
#include "terminal/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace briskelm {
namespace {

// glibc's own IBM437 table, one byte at a time, into the given encoding.
std::optional<std::string> iconv_from_ibm437(std::uint8_t b, const char* to) {
    iconv_t cd = iconv_open(to, "IBM437");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* in_p = in;
    char* out_p = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    const std::size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    // iconv counts out_left down as it writes, so the length is the difference: UTF-32LE leaves 4
    // of the 8 bytes free and gives a string of 4.
    return std::string(out, sizeof out - out_left);
}

// Needs at least four bytes. It starts at the last, most significant one: 00 25 00 00 gives
// 0x2500. The cast keeps a byte such as 0xE9 from being sign-extended where char is signed.
char32_t code_point_of_utf32le(const std::string& bytes) {
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>(bytes[i]);
    return c;
}

// 0x7F is DEL to iconv but the house glyph on a PC screen; 0x00-0x1F are controls to iconv.
TEST(Cp437, PrintableBytesAgreeWithGlibcIbm437) {
    for (int b = 0x20; b <= 0xFE; ++b) {
        if (b == 0x7F) continue;
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
        const auto byte = static_cast<std::uint8_t>(b);
        const auto utf32 = iconv_from_ibm437(byte, "UTF-32LE");
        const auto utf8 = iconv_from_ibm437(byte, "UTF-8");
        ASSERT_TRUE(utf32 && utf8) << "iconv has no IBM437";
        ASSERT_EQ(utf32->size(), 4u);
        EXPECT_EQ(cp437_to_unicode(byte), code_point_of_utf32le(*utf32));
        EXPECT_EQ(cp437_utf8_view(byte), *utf8);
    }
}

TEST(Cp437, ControlBytesShowThePcGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
        const char* utf8;
    };
    const Case cases[] = {
        {0x00, U' ', " "},
        {0x01, U'\u263A', "\xE2\x98\xBA"},
        {0x07, U'\u2022', "\xE2\x80\xA2"},
        {0x0A, U'\u25D9', "\xE2\x97\x99"},
        {0x0D, U'\u266A', "\xE2\x99\xAA"},
        {0x1B, U'\u2190', "\xE2\x86\x90"},
        {0x1F, U'\u25BC', "\xE2\x96\xBC"},
        {0x7F, U'\u2302', "\xE2\x8C\x82"},
        {0xC4, U'\u2500', "\xE2\x94\x80"},
        {0xFF, U'\u00A0', "\xC2\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{c.byte});
        EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph);
        EXPECT_EQ(cp437_utf8_view(c.byte), c.utf8);
    }
}

TEST(Cp437, EveryGlyphReadsBackAsItsByte) {
    // Starts at 1 because 0x00 and 0x20 both show as U+0020, and that code point reads back as
    // 0x20. An empty optional compares unequal to b, so a missing glyph fails too.
    for (int b = 1; b <= 0xFF; ++b) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
        EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(static_cast<std::uint8_t>(b))), b);
    }
}

TEST(Cp437, CodePointsWithoutAGlyph) {
    struct Case {
        const char* name;
        char32_t code_point;
        std::optional<std::uint8_t> byte;
    };
    const Case cases[] = {
        {"space is the space byte, not the blank of 0x00", U' ', 0x20},
        {"a control character has no glyph", U'\u0007', std::nullopt},
        {"DEL has no glyph", U'\u007F', std::nullopt},
        {"the euro sign is not in code page 437", U'\u20AC', std::nullopt},
        {"a letter outside the table", U'\u00C0', std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_from_unicode(c.code_point), c.byte) << c.name;
    }
}

}  // namespace
}  // namespace briskelm
