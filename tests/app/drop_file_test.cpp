// The DOOR.SYS drop file byte for byte, its dates, and the text operations it is built with.
#include "app/drop_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/drop_file_texts.h"
#include "core/endings.h"
#include "support/drop_file_bytes.h"
#include "support/fake_file_system.h"

namespace briskelm {
namespace {

using test::FakeFileSystem;
using Calls = std::vector<std::string>;

class FixedClock : public Clock {
public:
    explicit FixedClock(Date d) : date(d) {}
    Date today() const override {
        ++reads;
        return date;
    }
    Date date;
    mutable int reads = 0;
};

ErrorKey error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.key();
    }
    return 0;
}

// Line n (1-based) of a file of lines ended by carriage return and line feed.
Text line_of(const Text& file, int n) {
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = file.find("\r\n", at) + 2;
    return file.substr(at, file.find("\r\n", at) - at);
}

class DropFileTest : public ::testing::Test {
protected:
    Text write(const Text& name, Date date = {2024, 6, 15}) {
        texts.user_name = name;
        FixedClock clock(date);
        write_drop_file(files, clock, texts);
        return fs.content("DOOR.SYS");
    }

    FakeFileSystem fs;
    OutputFiles files{fs};
    MainTexts texts;
};

TEST_F(DropFileTest, WritesThe32LinesByteForByte) {
    const Text expected = test::expected_drop_file("JOHN SMITH", "06/15/24");
    EXPECT_EQ(write("john smith"), expected);
    EXPECT_EQ(texts.user_name, "john smith");  // the screen keeps the name as typed
    EXPECT_EQ(texts.today_text, "06-15-2024");
    EXPECT_EQ(texts.drop_date, "06/15/24");
    EXPECT_FALSE(files.is_open(1));
}

TEST_F(DropFileTest, TheNameLineHoldsTheNameInUpperCase) {
    struct Case {
        const char* label;
        Text name;
        Text line;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "john smith", "JOHN SMITH"},
        {"code page 437 letters", "j\x81rgen m\x9aller \x84\x94", "J\x81RGEN M\x9aLLER \x84\x94"},
        {"longest", Text(255, 'z'), Text(255, 'Z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem disk;
        OutputFiles table(disk);
        MainTexts main_texts{c.name, {}, {}};
        write_drop_file(table, FixedClock({2024, 6, 15}), main_texts);
        const Text file = disk.content("DOOR.SYS");
        EXPECT_EQ(file.size(), 227 + c.line.size());
        EXPECT_EQ(line_of(file, 10), c.line);
        EXPECT_EQ(line_of(file, 11), "BRISKELM drop maker, Briskelm Software");
        // However long the name, the file reaches the system in one write at close.
        EXPECT_EQ(disk.data_calls(),
                  (Calls{"truncate", "write " + std::to_string(227 + c.line.size())}));
    }
}

TEST_F(DropFileTest, ReachesTheSystemAsOneWriteAtClose) {
    write("john smith");
    EXPECT_EQ(fs.calls,
              (Calls{"open_existing DOOR.SYS", "create DOOR.SYS", "close", "open_existing DOOR.SYS",
                     "device_info", "truncate", "write 237", "seek_to_end", "close"}));
}

TEST_F(DropFileTest, TheDateComesFromTheClockOnceAsMmDdYy) {
    struct Case {
        Date date;
        const char* today_text;
        const char* drop_date;
    };
    const Case cases[] = {
        {{1999, 12, 31}, "12-31-1999", "12/31/99"}, {{2000, 1, 1}, "01-01-2000", "01/01/00"},
        {{1980, 1, 1}, "01-01-1980", "01/01/80"},   {{2099, 12, 31}, "12-31-2099", "12/31/99"},
        {{2100, 3, 4}, "03-04-2100", "03/04/00"},   {{2345, 10, 9}, "10-09-2345", "10/09/45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today_text);
        FakeFileSystem disk;
        OutputFiles table(disk);
        MainTexts main_texts;
        FixedClock clock(c.date);
        write_drop_file(table, clock, main_texts);
        EXPECT_EQ(clock.reads, 1);
        EXPECT_EQ(main_texts.today_text, c.today_text);
        EXPECT_EQ(main_texts.drop_date, c.drop_date);
        EXPECT_EQ(line_of(disk.content("DOOR.SYS"), 17), c.drop_date);
        EXPECT_EQ(line_of(disk.content("DOOR.SYS"), 25), "12/31/99");
    }
}

TEST_F(DropFileTest, ASecondRunReplacesTheFirstFile) {
    write("a much longer name than the second");
    const Text second = write("bo");
    EXPECT_EQ(second.size(), 229u);
    EXPECT_EQ(line_of(second, 10), "BO");
    EXPECT_EQ(fs.nodes.size(), 1u);
}

TEST_F(DropFileTest, AReadOnlyDropFileIsRefusedAndKeepsItsContent) {
    fs.add_file("DOOR.SYS", "old").read_only = true;
    texts.user_name = "x";
    EXPECT_EQ(error_of([&] {
                  write_drop_file(files, FixedClock({2024, 6, 15}), texts);
              }),
              error::path_file_access_error);
    EXPECT_EQ(fs.content("DOOR.SYS"), "old");
    EXPECT_EQ(texts.drop_date, "06/15/24");  // the date is taken before the file is opened
}

TEST_F(DropFileTest, AFullDiskLeavesWhatTheSystemTook) {
    fs.add_file("DOOR.SYS", Text(1000, 'o'));
    fs.room = 50;
    texts.user_name = "x";
    EXPECT_EQ(error_of([&] {
                  write_drop_file(files, FixedClock({2024, 6, 15}), texts);
              }),
              error::disk_full);
    EXPECT_EQ(fs.content("DOOR.SYS"),
              "COM0:\r\n0\r\n8\r\n1\r\n0\r\nY\r\nN\r\nY\r\nN\r\nX\r\nBRISKELM drop ma");
    EXPECT_FALSE(files.is_open(1));
}

TEST(TextHelpersTest, MidTextTakesAtMostLengthFromStart) {
    struct Case {
        Text text;
        int start;
        int length;
        Text expected;
    };
    const Case cases[] = {
        {"06-15-2024", 1, 2, "06"}, {"06-15-2024", 4, 2, "15"},
        {"06-15-2024", 9, 2, "24"}, {"06-15-2024", 9, 5, "24"},
        {"06-15-2024", 11, 1, ""},  {"06-15-2024", 50, 1, ""},
        {"abc", 2, 0, ""},          {"", 1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.start) + "," + std::to_string(c.length));
        EXPECT_EQ(mid_text(c.text, c.start, c.length), c.expected);
    }
    EXPECT_EQ(error_of([] { mid_text("abc", 0, 1); }), error::illegal_function_call);
    EXPECT_EQ(error_of([] { mid_text("abc", 1, -1); }), error::illegal_function_call);
}

TEST(TextHelpersTest, UpperCaseChangesOnlyAToZ) {
    struct Case {
        Text text;
        Text expected;
    };
    const Case cases[] = {
        {"", ""},
        {"john smith", "JOHN SMITH"},
        {"azAZ09", "AZAZ09"},
        {"`{@[", "`{@["},  // the neighbours of the two letter ranges
        {"\x81\x82\xa4\xe1\x7f", "\x81\x82\xa4\xe1\x7f"},
        {Text("a\0b", 3), Text("A\0B", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(upper_case(c.text), c.expected);
    }
}

}  // namespace
}  // namespace briskelm
