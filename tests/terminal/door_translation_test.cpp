/*
 * Passes byte strings through two translators and compares what comes out: a door's code page 437
 * output becomes UTF-8 for the screen, and typed UTF-8 becomes code page 437 for the door. Both
 * append to the caller's string and remember an unfinished sequence or character between calls.
 * The table tests therefore take a fresh translator for each row, through shown and typed, while
 * the split tests keep one translator over several calls.
 */
#include "terminal/door_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace briskelm {
namespace {

// The view carries its length, so a 00h inside the door's bytes is translated like the others and
// does not end them.
std::string shown(std::string_view door_bytes) {
    DoorOutputTranslator translator;
    std::string out;
    translator.translate(door_bytes, out);
    return out;
}

std::string typed(std::string_view key_bytes) {
    TypedKeyTranslator translator;
    std::string out;
    translator.translate(key_bytes, out);
    return out;
}

TEST(DoorOutputTranslator, ShowsGlyphsAndPassesControlsAndSequences) {
    struct Case {
        const char* name;
        std::string door;
        std::string screen;
    };
    // The byte after a sequence shows where the translator takes it to end: in the title, 82h
    // stays raw before BEL and becomes é after it. The row of controls gives its length, 8,
    // because its 00h would otherwise end the string.
    const Case cases[] = {
        {"a double-line box", "\xC9\xCD\xBB\r\n\xC8\xCD\xBC", "╔═╗\r\n╚═╝"},
        {"shades and letters", "\xB0\xB1\xB2 \x82t\x82", "░▒▓ été"},
        {"the no-break space", "\xFF", "\u00A0"},
        {"controls stay controls", std::string("\x07\x08\x09\x0A\x0D\x00\x01\x7F", 8),
         std::string("\x07\x08\x09\x0A\x0D\x00\x01\x7F", 8)},
        {"a colour sequence", "\x1B[1;36m\xDB\x1B[0m", "\x1B[1;36m█\x1B[0m"},
        // Letters inside a sequence are its bytes, never glyphs: the final 'm' is not a text m.
        {"a cursor move then text", "\x1B[10;20H\xC4", "\x1B[10;20H─"},
        {"a character set choice", "\x1B(B\xC4", "\x1B(B─"},
        {"a title, its bytes as they are", "\x1B]0;\x82\x07\x82", "\x1B]0;\x82\x07é"},
        {"a string ended by ST", "\x1BP\x82q\x1B\\\x82", "\x1BP\x82q\x1B\\é"},
        {"a byte from 80h up cuts a control sequence", "\x1B[1\xC4", "\x1B[1─"},
        {"CAN cuts a sequence", "\x1B[1\x18\xC4", "\x1B[1\x18─"},
        {"a control inside a sequence", "\x1B[1\r;2H\xC4", "\x1B[1\r;2H─"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.door), c.screen);
    }
}

// A read may end anywhere: the translation of the two parts is the translation of the whole.
TEST(DoorOutputTranslator, AReadEndingAnywhereChangesNothing) {
    const std::string door =
        "\x1B[2J\x1B[1;36m\xC9\xCD\xBB\x1B]2;t\x82tle\x1B\\\x1B(0q\x1B[?25l\x82\xFF\r\n";
    const std::string whole = shown(door);
    // The 39 bytes are cut at two places, 0 to 39 with the second not before the first, which
    // makes 820 pairs. Equal cuts and cuts at the ends also try empty reads.
    for (std::size_t cut = 0; cut <= door.size(); ++cut) {
        for (std::size_t second = cut; second <= door.size(); ++second) {
            DoorOutputTranslator translator;
            std::string out;
            translator.translate(std::string_view(door).substr(0, cut), out);
            translator.translate(std::string_view(door).substr(cut, second - cut), out);
            translator.translate(std::string_view(door).substr(second), out);
            // ASSERT stops at the first bad pair, so one fault is not reported hundreds of times.
            ASSERT_EQ(out, whole) << "cut at " << cut << " and " << second;
        }
    }
}

TEST(TypedKeyTranslator, SendsCodePage437BytesAndDropsTheRest) {
    struct Case {
        const char* name;
        std::string keys;
        std::string door;
    };
    // Literals are split before b because it is a hex digit and would extend the escape. C1h 81h
    // would decode to 41h, an A, if overlong forms were let through.
    const Case cases[] = {
        {"ASCII and controls", "ab\r\x03\x1A\x7F", "ab\r\x03\x1A\x7F"},
        {"a key's escape sequence", "\x1B[A\x1BOP", "\x1B[A\x1BOP"},
        {"letters of code page 437", "é ü ½ ─ ╔", "\x82 \x81 \xAB \xC4 \xC9"},
        {"no code page 437 form", "a€b😀c", "abc"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "ab"},
        {"a character cut short",
         "a\xC3"
         "b",
         "ab"},
        {"an overlong form",
         "a\xC1\x81"
         "b",
         "ab"},
        {"a byte that starts nothing",
         "a\xFE"
         "b",
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typed(c.keys), c.door);
    }
}

TEST(TypedKeyTranslator, ACharacterSplitAcrossReadsIsSentOnce) {
    const std::string keys = "é═x";
    // The keys take 2, 3 and 1 bytes, so cuts 0 to 6 fall inside both longer characters, between
    // characters and at both ends.
    for (std::size_t cut = 0; cut <= keys.size(); ++cut) {
        TypedKeyTranslator translator;
        std::string out;
        translator.translate(std::string_view(keys).substr(0, cut), out);
        translator.translate(std::string_view(keys).substr(cut), out);
        EXPECT_EQ(out, "\x82\xCDx") << "cut at " << cut;
    }
}

}  // namespace
}  // namespace briskelm
