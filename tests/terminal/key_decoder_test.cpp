// The key decoder: byte sequences of the common terminals to PC keys, arriving whole or in
// pieces, both sides of the Esc timeout, reports and garbage, UTF-8 to code page 437.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/pc_key_printer.h"

namespace briskelm {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = KeyDecoder::Clock;
using Keys = std::vector<PcKey>;

// A fixed moment from which the tests work out their times. The decoder is told the time in feed
// and tick, so no test sleeps or reads the real clock.
const Clock::time_point start{std::chrono::hours(1)};

// A key without a character: the character byte is 0 and the scan code alone tells which key it
// is, as in {00,48h} for the up arrow.
constexpr PcKey ext(std::uint8_t scan) {
    return {0x00, scan};
}
// A key with a character. The scan code stays 0 for characters that no single PC key makes, such
// as é, {82,00h}; letters and digits in the tables name theirs.
constexpr PcKey chr(std::uint8_t c, std::uint8_t scan = 0) {
    return {c, scan};
}
constexpr PcKey bell = ext(0x03);  // Ctrl-2: what a character without a key gives
// What an ESC byte becomes once it is settled that it starts neither a sequence nor an Alt key.
constexpr PcKey esc_key{0x1B, 0x01};

// Takes keys until next has none left, so a second call returns only the keys made in between.
// Bytes the decoder still holds are not keys yet and stay with it; only more input or a timeout
// settles them.
Keys take_all(KeyDecoder& decoder) {
    Keys keys;
    while (std::optional<PcKey> k = decoder.next()) keys.push_back(*k);
    return keys;
}

// Feeds all the bytes at one moment and never calls tick, so it suits only input that is complete:
// a trailing lone ESC would give no key here.
Keys decode_whole(const std::string& bytes, InputCodeset codeset = InputCodeset::utf8) {
    KeyDecoder decoder(codeset);
    decoder.feed(bytes, start);
    return take_all(decoder);
}

// One row: the bytes and the exact keys, in order, that they must make. An empty list means that
// the bytes are swallowed without a key, not that the row is left unchecked.
struct SequenceCase {
    const char* name;
    std::string bytes;
    Keys keys;
};

// Sequences that make their keys as soon as their last byte is in, with no wait.
const SequenceCase complete_sequences[] = {
    // Bytes typed on their own.
    {"letter", "a", {chr('a', 0x1E)}},
    {"capital", "A", {chr('A', 0x1E)}},
    {"digit", "1", {chr('1', 0x02)}},
    {"space", " ", {chr(' ', 0x39)}},
    {"tilde", "~", {chr('~', 0x29)}},
    {"enter", "\r", {chr(0x0D, 0x1C)}},
    {"ctrl-j", "\n", {chr(0x0A, 0x24)}},
    {"tab", "\t", {chr(0x09, 0x0F)}},
    {"ctrl-c", "\x03", {chr(0x03, 0x2E)}},
    {"backspace sends del", "\x7f", {chr(0x08, 0x0E)}},
    {"ctrl-backspace sends bs", "\x08", {chr(0x08, 0x0E)}},
    {"ctrl-a", "\x01", {chr(0x01, 0x1E)}},
    {"ctrl-z", "\x1a", {chr(0x1A, 0x2C)}},
    {"ctrl-backslash", "\x1c", {chr(0x1C, 0x2B)}},
    {"ctrl-]", "\x1d", {chr(0x1D, 0x1B)}},
    {"ctrl-^", "\x1e", {chr(0x1E, 0x07)}},
    {"ctrl-_", "\x1f", {chr(0x1F, 0x0C)}},
    {"ctrl-space is ctrl-2", "\0"s, {ext(0x03)}},
    {"text after a key", "\x1b[Aab", {ext(0x48), chr('a', 0x1E), chr('b', 0x30)}},
    // Cursor and editing keys, CSI and SS3.
    {"up", "\x1b[A", {ext(0x48)}},
    {"down", "\x1b[B", {ext(0x50)}},
    {"right", "\x1b[C", {ext(0x4D)}},
    {"left", "\x1b[D", {ext(0x4B)}},
    // PuTTY in normal cursor-key mode, as the run keeps it: Ctrl with the arrows as SS3.
    {"putty ctrl-left", "\x1bOD", {ext(0x73)}},
    {"putty ctrl-right", "\x1bOC", {ext(0x74)}},
    {"putty ctrl-up", "\x1bOA", {ext(0x8D)}},
    {"putty ctrl-down", "\x1bOB", {ext(0x91)}},
    {"a modifier in ss3 replaces putty's ctrl", "\x1bO2C", {ext(0x4D)}},
    // st with the keypad in normal mode, as the run leaves it.
    {"st delete", "\x1b[P", {ext(0x53)}},
    {"st insert", "\x1b[4h", {ext(0x52)}},
    {"st insert then text", "\x1b[4hxy", {ext(0x52), chr('x', 0x2D), chr('y', 0x15)}},
    {"another mode sequence is no key", "\x1b[4lx", {chr('x', 0x2D)}},
    {"home", "\x1b[H", {ext(0x47)}},
    {"end", "\x1b[F", {ext(0x4F)}},
    {"home ss3", "\x1bOH", {ext(0x47)}},
    {"end ss3", "\x1bOF", {ext(0x4F)}},
    {"home vt220", "\x1b[1~", {ext(0x47)}},
    {"end vt220", "\x1b[4~", {ext(0x4F)}},
    {"home rxvt", "\x1b[7~", {ext(0x47)}},
    {"end rxvt", "\x1b[8~", {ext(0x4F)}},
    {"insert", "\x1b[2~", {ext(0x52)}},
    {"delete", "\x1b[3~", {ext(0x53)}},
    {"page up", "\x1b[5~", {ext(0x49)}},
    {"page down", "\x1b[6~", {ext(0x51)}},
    {"shift-tab", "\x1b[Z", {ext(0x0F)}},
    // The ;m modifier: 2 Shift, 3 Alt, 5 Ctrl; Alt before Ctrl before Shift.
    {"ctrl-left", "\x1b[1;5D", {ext(0x73)}},
    {"ctrl-right", "\x1b[1;5C", {ext(0x74)}},
    {"ctrl-end", "\x1b[1;5F", {ext(0x75)}},
    {"ctrl-home", "\x1b[1;5H", {ext(0x77)}},
    {"ctrl-page-down", "\x1b[6;5~", {ext(0x76)}},
    {"ctrl-page-up", "\x1b[5;5~", {ext(0x84)}},
    {"ctrl-up", "\x1b[1;5A", {ext(0x8D)}},
    {"ctrl-down", "\x1b[1;5B", {ext(0x91)}},
    {"ctrl-delete", "\x1b[3;5~", {ext(0x93)}},
    {"shift-up is up", "\x1b[1;2A", {ext(0x48)}},
    {"alt-up", "\x1b[1;3A", {ext(0x98)}},
    {"ctrl-shift-left is ctrl-left", "\x1b[1;6D", {ext(0x73)}},
    {"ctrl-alt-left is alt-left", "\x1b[1;7D", {ext(0x9B)}},
    {"meta-up is alt-up", "\x1b[1;9A", {ext(0x98)}},
    {"ctrl-left, modifier in ss3", "\x1bO5D", {ext(0x73)}},
    // rxvt.
    {"rxvt shift-up", "\x1b[a", {ext(0x48)}},
    {"rxvt ctrl-left", "\x1bOd", {ext(0x73)}},
    {"rxvt ctrl-right", "\x1bOc", {ext(0x74)}},
    {"rxvt ctrl-up", "\x1bOa", {ext(0x8D)}},
    {"rxvt ctrl-home", "\x1b[7^", {ext(0x77)}},
    {"rxvt ctrl-end", "\x1b[8^", {ext(0x75)}},
    {"rxvt ctrl-insert", "\x1b[2^", {ext(0x92)}},
    {"rxvt shift-delete", "\x1b[3$", {ext(0x53)}},
    // Function keys.
    {"f1 ss3", "\x1bOP", {ext(0x3B)}},
    {"f2 ss3", "\x1bOQ", {ext(0x3C)}},
    {"f3 ss3", "\x1bOR", {ext(0x3D)}},
    {"f4 ss3", "\x1bOS", {ext(0x3E)}},
    {"f1 vt220", "\x1b[11~", {ext(0x3B)}},
    {"f5", "\x1b[15~", {ext(0x3F)}},
    {"f6", "\x1b[17~", {ext(0x40)}},
    {"f10", "\x1b[21~", {ext(0x44)}},
    {"f11", "\x1b[23~", {ext(0x85)}},
    {"f12", "\x1b[24~", {ext(0x86)}},
    {"linux console f1", "\x1b[[A", {ext(0x3B)}},
    {"linux console f5", "\x1b[[E", {ext(0x3F)}},
    {"shift-f1", "\x1b[1;2P", {ext(0x54)}},
    {"ctrl-f1", "\x1b[1;5P", {ext(0x5E)}},
    {"alt-f1", "\x1b[1;3P", {ext(0x68)}},
    {"shift-f1, modifier in ss3", "\x1bO2P", {ext(0x54)}},
    {"shift-f5", "\x1b[15;2~", {ext(0x58)}},
    {"shift-f11", "\x1b[23;2~", {ext(0x87)}},
    {"shift-f12", "\x1b[24;2~", {ext(0x88)}},
    {"ctrl-f11", "\x1b[23;5~", {ext(0x89)}},
    {"alt-f11", "\x1b[23;3~", {ext(0x8B)}},
    {"alt-f12", "\x1b[24;3~", {ext(0x8C)}},
    {"rxvt ctrl-f1", "\x1b[11^", {ext(0x5E)}},
    {"rxvt shift-f3", "\x1b[25~", {ext(0x56)}},
    {"rxvt shift-f10", "\x1b[34~", {ext(0x5D)}},
    {"rxvt shift-f11", "\x1b[23$", {ext(0x87)}},
    {"rxvt ctrl-shift-f12", "\x1b[24@", {ext(0x8A)}},
    // The keypad in application mode.
    {"keypad enter", "\x1bOM", {chr(0x0D, 0x1C)}},
    {"keypad 1", "\x1bOq", {chr('1', 0x02)}},
    // Alt as an ESC prefix.
    {"alt-a",
     "\x1b"
     "a",
     {ext(0x1E)}},
    {"alt-q", "\x1bq", {ext(0x10)}},
    {"alt-m", "\x1bm", {ext(0x32)}},
    {"alt-shift-a is alt-a",
     "\x1b"
     "A",
     {ext(0x1E)}},
    {"alt-1",
     "\x1b"
     "1",
     {ext(0x78)}},
    {"alt-0",
     "\x1b"
     "0",
     {ext(0x81)}},
    {"alt-hyphen", "\x1b-", {ext(0x82)}},
    {"alt-equals", "\x1b=", {ext(0x83)}},
    {"alt-backspace", "\x1b\x7f", {ext(0x0E)}},
    {"alt-enter", "\x1b\r", {ext(0x1C)}},
    {"alt-semicolon", "\x1b;", {ext(0x27)}},
    {"alt with a sequence", "\x1b\x1b[A", {ext(0x98)}},
    {"esc, then alt-x", "\x1b\x1bx", {esc_key, ext(0x2D)}},
    {"esc, then ctrl-c", "\x1b\x03", {esc_key, chr(0x03, 0x2E)}},
    {"alt with a letter the pc lacks", "\x1b\xc3\xa9", {}},
    // Replies and unknown sequences are consumed whole and give no key.
    {"cursor report", "\x1b[12;40R", {}},
    {"cursor report, then a key", "\x1b[24;80Rx", {chr('x', 0x2D)}},
    {"private cursor report", "\x1b[?5;1R", {}},
    {"device attributes reply", "\x1b[?1;2c", {}},
    {"paste start marker", "\x1b[200~", {}},
    {"focus in", "\x1b[I", {}},
    {"modify other keys", "\x1b[27;5;13~", {}},
    {"sub-parameters", "\x1b[1:2A", {}},
    {"too many parameters", "\x1b[1;2;3;4;5A", {}},
    {"unknown numbered key", "\x1b[99~", {}},
    {"unknown ss3", "\x1bOz", {}},
    {"unknown linux console key", "\x1b[[Z", {}},
    {"sequence broken by enter", "\x1b[12\rz", {chr(0x0D, 0x1C), chr('z', 0x2C)}},
    {"sequence broken by a sequence", "\x1b[1;\x1b[A", {ext(0x48)}},
    {"overlong sequence", "\x1b[" + std::string(100, '9') + "Ab", {chr('b', 0x30)}},
    // Typed UTF-8 to code page 437.
    {"e acute", "\xc3\xa9", {chr(0x82)}},
    {"u umlaut", "\xc3\xbc", {chr(0x81)}},
    {"box drawing", "\xe2\x94\x80", {chr(0xC4)}},
    {"smiley", "\xe2\x98\xba", {chr(0x01)}},
    {"heart would be ctrl-c", "\xe2\x99\xa5", {bell}},
    {"note would be enter", "\xe2\x99\xaa", {bell}},
    {"left arrow glyph would be esc", "\xe2\x86\x90", {bell}},
    {"no-break space", "\xc2\xa0", {chr(0xFF)}},
    {"house is 7f", "\xe2\x8c\x82", {chr(0x7F)}},
    {"euro sign", "\xe2\x82\xac", {bell}},
    {"emoji", "\xf0\x9f\x98\x80", {bell}},
    {"c1 control", "\xc2\x9b", {bell}},
    {"overlong slash", "\xc0\xaf", {bell, bell}},
    {"overlong three bytes", "\xe0\x80\xaf", {bell, bell, bell}},
    {"surrogate", "\xed\xa0\x80", {bell, bell, bell}},
    {"beyond u+10ffff", "\xf4\x90\x80\x80", {bell, bell, bell, bell}},
    {"stray continuation", "\x80", {bell}},
    {"byte ff", "\xff", {bell}},
    {"truncated two bytes",
     "\xc3"
     "a",
     {bell, chr('a', 0x1E)}},
    {"truncated three bytes",
     "\xe2\x94"
     "a",
     {bell, chr('a', 0x1E)}},
    {"latin-1 byte",
     "\xe9"
     "x",
     {bell, chr('x', 0x2D)}},
};

// There is no tick here, so the keys have to come from feed alone.
TEST(KeyDecoderTest, CompleteSequencesGiveTheirKeysAtOnce) {
    for (const SequenceCase& c : complete_sequences) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.feed(c.bytes, start);
        EXPECT_EQ(take_all(decoder), c.keys);
        // For rows that expect no key, the comparison above cannot tell bytes that were consumed
        // from bytes still held. These two checks can: nothing may be left over and no deadline
        // may be running.
        EXPECT_FALSE(decoder.partial());
        EXPECT_EQ(decoder.deadline(), std::nullopt);
    }
}

// The same table must give the same keys when each byte comes 1 ms before escape_timeout would run
// out. The deadline has to move on with the bytes: the overlong sequence is 104 bytes long, and
// spread out like this it lasts far longer than sequence_timeout.
TEST(KeyDecoderTest, SequencesArrivingByteByByteWithinTheTimeout) {
    for (const SequenceCase& c : complete_sequences) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        Clock::time_point now = start;
        Keys keys;
        for (const char byte : c.bytes) {
            now += KeyDecoder::escape_timeout - 1ms;
            // The tick comes before the byte, as when a reader wakes up to check the deadline
            // first. At 1 ms early it must not settle a held ESC, or the rest of the sequence
            // would arrive as typed text.
            decoder.tick(now);
            decoder.feed(static_cast<std::uint8_t>(byte), now);
            // Draining after each byte still collects the keys in order, and a key made too early
            // would show up as an extra one in the list.
            for (const PcKey k : take_all(decoder)) keys.push_back(k);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

// Input that stops where more could follow. For a and then ESC, the letter is in before, the ESC
// is held for wait, and after holds the Esc key.
struct TimeoutCase {
    const char* name;
    std::string bytes;
    Keys before;           // keys made at once
    Clock::duration wait;  // how long the rest is waited for
    Keys after;            // the keys the timeout settles
};

// ESC, ESC ESC, ESC [ and ESC O can each be typed as keys, so they wait only escape_timeout. The
// others wait sequence_timeout. What the end of the wait yields differs: ESC ESC [ still becomes
// Esc and Alt-[, a sequence with parameters is dropped without a key, and a UTF-8 character cut
// short gives one bell.
const TimeoutCase timeout_cases[] = {
    {"esc alone", "\x1b", {}, KeyDecoder::escape_timeout, {esc_key}},
    {"esc after a letter", "a\x1b", {chr('a', 0x1E)}, KeyDecoder::escape_timeout, {esc_key}},
    {"esc twice", "\x1b\x1b", {}, KeyDecoder::escape_timeout, {esc_key, esc_key}},
    {"alt-[", "\x1b[", {}, KeyDecoder::escape_timeout, {ext(0x1A)}},
    {"alt-shift-o", "\x1bO", {}, KeyDecoder::escape_timeout, {ext(0x18)}},
    {"esc, then alt-[", "\x1b\x1b[", {}, KeyDecoder::sequence_timeout, {esc_key, ext(0x1A)}},
    {"sequence cut short", "\x1b[1;", {}, KeyDecoder::sequence_timeout, {}},
    {"linux console sequence cut short", "\x1b[[", {}, KeyDecoder::sequence_timeout, {}},
    {"utf-8 cut short", "\xc3", {}, KeyDecoder::sequence_timeout, {bell}},
};

TEST(KeyDecoderTest, HeldBytesAreSettledAtTheirDeadlineAndNotBefore) {
    for (const TimeoutCase& c : timeout_cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.feed(c.bytes, start);
        EXPECT_EQ(take_all(decoder), c.before);
        // The wait is counted from the moment the bytes were fed, and the deadline is a point in
        // time, not a remaining duration.
        EXPECT_EQ(decoder.deadline(), start + c.wait);
        // The two ticks fix the boundary: 1 ms before the deadline nothing is settled, and at the
        // deadline itself everything is. A decoder that compared with "later than" instead of "at
        // or later than" would fail the second.
        decoder.tick(start + c.wait - 1ms);
        EXPECT_EQ(take_all(decoder), Keys{});
        decoder.tick(start + c.wait);
        EXPECT_EQ(take_all(decoder), c.after);
        // Also holds for the rows that yield no key: a dropped sequence must not linger and
        // swallow the next bytes.
        EXPECT_FALSE(decoder.partial());
    }
}

// Two reads with a gap between them. The keys are those of both reads together, taken after the
// second.
struct LateByteCase {
    const char* name;
    std::string first;
    Clock::duration gap;
    std::string second;
    Keys keys;
};

// The rows bracket the two timeouts. After ESC, an a at 40 ms makes Alt-A but at 60 ms makes Esc
// and a, so escape_timeout lies between. In the same way 5D completes Ctrl-Left after 400 ms and
// is plain text after 600 ms. Changing a timeout past these gaps means changing the rows too.
const LateByteCase late_byte_cases[] = {
    {"alt-a in time", "\x1b", 40ms, "a", {ext(0x1E)}},
    {"esc, then a", "\x1b", 60ms, "a", {esc_key, chr('a', 0x1E)}},
    {"esc, then [A typed", "\x1b", 60ms, "[A", {esc_key, chr('[', 0x1A), chr('A', 0x1E)}},
    {"slow line completes a sequence", "\x1b[1;", 400ms, "5D", {ext(0x73)}},
    {"stalled sequence is dropped", "\x1b[1;", 600ms, "5D", {chr('5', 0x06), chr('D', 0x20)}},
};

TEST(KeyDecoderTest, AByteAfterTheDeadlineStartsAfresh) {
    for (const LateByteCase& c : late_byte_cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.feed(c.first, start);
        // No tick comes between the two feeds, so feed itself has to notice that the deadline has
        // passed and settle the held bytes before it takes the new ones.
        decoder.feed(c.second, start + c.gap);
        EXPECT_EQ(take_all(decoder), c.keys);
    }
}

// xterm's modified F3 looks like a cursor report of row 1; no report is ever asked for, so it
// is the key.
TEST(KeyDecoderTest, ModifiedF3IsNotTakenForACursorReport) {
    // The parameter after the semicolon is the modifier: 5 is Ctrl and gives scan code 60h, 2 is
    // Shift and gives 56h. Reports of other rows, such as 12;40R in the table above, still give no
    // key.
    EXPECT_EQ(decode_whole("\x1b[1;5R"), Keys{ext(0x60)});
    EXPECT_EQ(decode_whole("\x1b[1;2R"), Keys{ext(0x56)});
}

TEST(KeyDecoderTest, OnACp437TerminalBytesBeyondAsciiAreTheCharacters) {
    // With this codeset a byte from 80h up is a whole character, so C3h A9h, which is é in UTF-8,
    // must come out as two keys. Escape sequences and the Alt prefix work as they do with UTF-8.
    const SequenceCase cases[] = {
        {"e acute", "\x82", {chr(0x82)}},
        {"alpha", "\xe0", {chr(0xE0)}},
        {"byte ff", "\xff", {chr(0xFF)}},
        {"no utf-8 decoding", "\xc3\xa9", {chr(0xC3), chr(0xA9)}},
        {"alt with a letter the pc lacks", "\x1b\x82", {}},
        {"sequences as ever", "\x1b[D", {ext(0x4B)}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_whole(c.bytes, InputCodeset::cp437), c.keys);
    }
}

TEST(KeyDecoderTest, DroppingKeysKeepsASequenceUnderWay) {
    KeyDecoder decoder;
    // Leaves two finished keys in the queue and two bytes, ESC and [, held as the start of a
    // sequence.
    decoder.feed("ab\x1b[", start);
    decoder.drop_keys();
    EXPECT_EQ(decoder.next(), std::nullopt);
    decoder.feed("A", start + 1ms);
    // Had drop_keys thrown away the held bytes as well, the A would arrive as a capital letter,
    // {41,1Eh}, instead of completing the up arrow.
    EXPECT_EQ(take_all(decoder), Keys{ext(0x48)});
}

// One decoder takes 200000 bytes in a row, so whatever state a broken sequence leaves behind meets
// the bytes that follow it.
TEST(KeyDecoderTest, RandomBytesAlwaysSettle) {
    // The fixed seed makes the run repeatable, so a failure can be reproduced.
    std::mt19937 random(437);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    KeyDecoder decoder;
    Clock::time_point now = start;
    std::size_t keys = 0;
    for (int i = 0; i < 200000; ++i) {
        // Mostly sequence bytes, so that long and nested sequences occur.
        const int b = byte(random);
        // A quarter of the bytes are ESC, a quarter come from the five characters of the string,
        // and the rest are 80h to FFh as drawn. For example, 66 picks index 1, the O, while 200 is
        // fed as it is.
        const std::uint8_t fed = b < 64    ? 0x1B
                                 : b < 128 ? static_cast<std::uint8_t>("[O;1~"[b % 5])
                                           : static_cast<std::uint8_t>(b);
        // Now and then a pause that outlasts every deadline.
        now += percent(random) < 2 ? KeyDecoder::sequence_timeout : 1ms;
        // In about 2 of 100 rounds the byte comes a full sequence_timeout after the last one, so
        // feed must first settle what it holds.
        decoder.feed(fed, now);
        while (decoder.next()) ++keys;
    }
    // The last bytes may have left something held. The longer of the two timeouts is enough to
    // settle it, whichever one it was waiting for.
    decoder.tick(now + KeyDecoder::sequence_timeout);
    while (decoder.next()) ++keys;
    EXPECT_FALSE(decoder.partial());
    // No byte may give more than one key. Malformed UTF-8 reaches that limit with one bell for
    // each byte, while sequences use several bytes for one key or none.
    EXPECT_LE(keys, 200000u);
}

}  // namespace
}  // namespace briskelm
