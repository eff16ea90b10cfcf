// The pieces the checker reads a file with: its lines and their ends, a kit's reads with the
// kit's own splitting and buffers, and the text as it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/file_lines.h"
#include "check/kit_reads.h"
#include "check/shown_text.h"

namespace briskelm {
namespace {

// texts and ends run in parallel: entry i of both belongs to line i of the file.
struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> texts;
    std::vector<LineEnd> ends;
};

TEST(FileLinesTest, EachLineEndEndsALine) {
    using enum LineEnd;
    // An empty file has no lines, and an end at the very end of the file opens no further line. In
    // the mixed case LF ends `a`, the lone CR ends an empty line, CR LF ends `b` and the last LF
    // ends another empty line: four lines.
    const SplitCase cases[] = {
        {"empty", "", {}, {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, {cr_lf, cr_lf}},
        {"LF", "a\nb\n", {"a", "b"}, {lf, lf}},
        {"CR alone", "a\rb\r", {"a", "b"}, {cr, cr}},
        {"the last without one", "a\r\nb", {"a", "b"}, {cr_lf, none}},
        {"mixed, and LF CR is two ends", "a\n\rb\r\n\n", {"a", "", "b", ""}, {lf, cr, cr_lf, lf}},
        {"empty lines", "\r\n\r\n", {"", ""}, {cr_lf, cr_lf}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FileLine> lines = split_lines(c.bytes);
        std::vector<std::string> texts;
        std::vector<LineEnd> ends;
        for (const FileLine& line : lines) {
            texts.emplace_back(line.text);
            ends.push_back(line.end);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(ends, c.ends);
    }
}

TEST(FileLinesTest, LineEndsCounted) {
    const LineEndCounts ends = count_line_ends(split_lines("a\r\nb\nc\r\nd"));
    EXPECT_EQ(ends.cr_lf, 2u);
    EXPECT_EQ(ends.lf, 1u);
    EXPECT_TRUE(ends.mixed());
    EXPECT_TRUE(ends.last_without_end);
    // The usual end is the most frequent one, here CR LF by two to one.
    EXPECT_EQ(ends.usual(), LineEnd::cr_lf);
    // A last line without an end is no second kind of end, so it does not make a file mixed.
    EXPECT_FALSE(count_line_ends(split_lines("a\nb")).mixed());
}

std::vector<std::string> texts_of(const std::vector<KitRead>& reads) {
    std::vector<std::string> texts;
    for (const KitRead& read : reads)
        texts.push_back(read.present ? std::string(read.text) : "<none>");
    return texts;
}

TEST(KitReadsTest, EachKitSplitsAsItsReaderDoes) {
    // The lone CR behind `three` and the blanks around `two` tell the kits apart. Only the Pascal
    // reader ends a line at that CR and so fills all four reads; C keeps the line ends in the
    // text, Go keeps the blanks, and Rust trims them.
    const std::string bytes = "one\r\n two \r\nthree\rfour\n";
    EXPECT_EQ(texts_of(kit_reads(bytes, LineSplit::c_text_mode, {}, 4)),
              (std::vector<std::string>{"one\r\n", " two \r\n", "three\rfour\n", "<none>"}));
    EXPECT_EQ(texts_of(kit_reads(bytes, LineSplit::pascal_read_ln, {}, 4)),
              (std::vector<std::string>{"one", " two ", "three", "four"}));
    EXPECT_EQ(texts_of(kit_reads(bytes, LineSplit::go_scan_lines, {}, 4)),
              (std::vector<std::string>{"one", " two ", "three\rfour", "<none>"}));
    EXPECT_EQ(texts_of(kit_reads(bytes, LineSplit::rust_lines_trim, {}, 4)),
              (std::vector<std::string>{"one", "two", "three\rfour", "<none>"}));
}

// fgets(buffer, 5) takes at most 4 bytes: the rest of a longer line is the next read, unless
// the buffer cuts the rest away; a line with a comma may be skipped whole.
TEST(KitReadsTest, AShortBufferReadsALongLineInPieces) {
    const std::string bytes = "abcdef\r\nxy\r\n1,2\r\nz\r\n";
    // Read 1 has a buffer of 5: it gives `abcd`, read 2 gives the rest, `ef` with its line end,
    // and `xy` moves to read 3.
    const ReadBuffer pieces[] = {{1, 5, false, false}};
    const std::vector<KitRead> read = kit_reads(bytes, LineSplit::c_text_mode, pieces, 3);
    EXPECT_EQ(texts_of(read), (std::vector<std::string>{"abcd", "ef\r\n", "xy\r\n"}));
    // Cut marks the read that left part of its line behind, not the one that finishes the line.
    EXPECT_TRUE(read[0].cut);
    EXPECT_FALSE(read[1].cut);
    // Now the rest `ef` is dropped, so read 2 is already `xy`. Read 3 has size 0, which sets no
    // limit; it passes over `1,2` for its comma and takes `z`.
    const ReadBuffer cut[] = {{1, 5, true, false}, {3, 0, false, true}};
    EXPECT_EQ(texts_of(kit_reads(bytes, LineSplit::c_text_mode, cut, 3)),
              (std::vector<std::string>{"abcd", "xy\r\n", "z\r\n"}));
}

TEST(ShownTextTest, CodePage437AsUtf8AndControlBytesAsHex) {
    EXPECT_EQ(shown_text("John Smith"), "John Smith");
    // C4 B0 would be one valid UTF-8 character, yet it is shown as two code page 437 ones: the
    // input is never taken for UTF-8.
    EXPECT_EQ(shown_text("J\x82r\x93me \xC4\xB0"), "J\xC3\xA9r\xC3\xB4me \xE2\x94\x80\xE2\x96\x91");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(shown_text(std::string("a\x1b[2J\x00\x7F", 7)), "a\\x1B[2J\\x00\\x7F");
}

}  // namespace
}  // namespace briskelm
