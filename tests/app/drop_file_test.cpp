// The drop files byte for byte, their dates, the report of a file that fails, and the text
// operations they are built with.
#include "app/drop_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/drop_file_texts.h"
#include "core/endings.h"
#include "support/drop_file_bytes.h"
#include "support/fake_file_system.h"
#include "support/run_options_with.h"

namespace briskelm {
namespace {

using test::FakeFileSystem;
using test::options_with;

// Runs write_drop_files on a fake disk with a fixed date and checks the bytes of DOOR.SYS and
// door32.sys, the dates left in MainTexts, and what remains after a failure. Expected files come
// from the test support, and with_lines swaps single lines in them to describe the effect of an
// option. error_of and subject_of turn a raised RunTimeError into a value that a table can hold.
// The clock also counts its readings, which lets a test require exactly one. The last tests call
// mid_text and upper_case directly.
class FixedClock : public Clock {
public:
    explicit FixedClock(Date d) : date(d) {}
    Date today() const override {
        ++reads;
        return date;
    }
    Date date;
    // Mutable because today() is const and still has to count.
    mutable int reads = 0;
};

// Gives 0 when the action raises nothing. Exceptions of other types are not caught here and fail
// the test by themselves.
ErrorKey error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.key();
    }
    return 0;
}

// The file that a raised error names, for the report.
Text subject_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.subject();
    }
    // Not an empty text, because an empty subject is a result the failure table expects from a run
    // with one file.
    return "no error";
}

// Line n (1-based) of a file of lines ended by carriage return and line feed.
Text line_of(const Text& file, int n) {
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = file.find("\r\n", at) + 2;
    return file.substr(at, file.find("\r\n", at) - at);
}

// Each test gets a new fixture, and with it an empty disk and empty texts. The tables that need a
// new disk for each row build their own instead of using these members.
class DropFileTest : public ::testing::Test {
protected:
    // Writes with default options and returns DOOR.SYS as it stands on disk. The texts stay in the
    // fixture for later checks, and a second call writes to the same disk.
    Text write(const Text& name, Date date = {2024, 6, 15}) {
        texts.user_name = name;
        FixedClock clock(date);
        write_drop_files(files, clock, texts);
        return fs.content("DOOR.SYS");
    }

    // Must stay above files, which is built from it: members are built in the order they are
    // declared.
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
    // Letters from a to z change, while code page 437 bytes such as \x81 stay as they are. The
    // longest name shows that nothing is cut at 255 characters.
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
        write_drop_files(table, FixedClock({2024, 6, 15}), main_texts);
        const Text file = disk.content("DOOR.SYS");
        // 227 bytes is the file with an empty name, and each character of the name adds one: JOHN
        // SMITH gives 237.
        EXPECT_EQ(file.size(), 227 + c.line.size());
        EXPECT_EQ(line_of(file, 10), c.line);
        // The line after the name is checked too, so a name that spilled over or lost its line end
        // would show.
        EXPECT_EQ(line_of(file, 11), "BRISKELM drop maker, Briskelm Software");
    }
}

TEST_F(DropFileTest, TheDateComesFromTheClockOnceAsMmDdYy) {
    struct Case {
        Date date;
        const char* today_text;
        const char* drop_date;
    };
    // The drop date keeps the last two digits of the year, so 1999 and 2099 both give 99, 2100
    // gives 00 and 2345 gives 45. today_text keeps all four.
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
        write_drop_files(table, clock, main_texts);
        // Both date texts must come from one reading: a second one could fall after midnight and
        // give another day.
        EXPECT_EQ(clock.reads, 1);
        EXPECT_EQ(main_texts.today_text, c.today_text);
        EXPECT_EQ(main_texts.drop_date, c.drop_date);
        EXPECT_EQ(line_of(disk.content("DOOR.SYS"), 17), c.drop_date);
        EXPECT_EQ(line_of(disk.content("DOOR.SYS"), 25), "12/31/99");
    }
}

TEST_F(DropFileTest, ASecondRunReplacesTheFirstFile) {
    // The first name is the longer one, so bytes left over from the old file would show in the
    // second.
    write("a much longer name than the second");
    const Text second = write("bo");
    // 227 bytes and the two letters of BO.
    EXPECT_EQ(second.size(), 229u);
    EXPECT_EQ(line_of(second, 10), "BO");
    EXPECT_EQ(fs.nodes.size(), 1u);
}

TEST_F(DropFileTest, AReadOnlyDropFileIsRefusedAndKeepsItsContent) {
    // Refused when it is opened for writing, before the old content is touched.
    fs.add_file("DOOR.SYS", "old").read_only = true;
    texts.user_name = "x";
    EXPECT_EQ(error_of([&] {
                  write_drop_files(files, FixedClock({2024, 6, 15}), texts);
              }),
              error::path_file_access_error);
    EXPECT_EQ(fs.content("DOOR.SYS"), "old");
    EXPECT_EQ(texts.drop_date, "06/15/24");  // the date is taken before the file is opened
}

TEST_F(DropFileTest, AFullDiskLeavesWhatTheSystemTook) {
    // Far longer than the new file, so any old bytes that survived would be seen.
    fs.add_file("DOOR.SYS", Text(1000, 'o'));
    // The disk takes 50 more bytes. The eleventh line is cut after "BRISKELM drop ma", and the old
    // content is gone because opening the file emptied it.
    fs.room = 50;
    texts.user_name = "x";
    EXPECT_EQ(error_of([&] {
                  write_drop_files(files, FixedClock({2024, 6, 15}), texts);
              }),
              error::disk_full);
    EXPECT_EQ(fs.content("DOOR.SYS"),
              "COM0:\r\n0\r\n8\r\n1\r\n0\r\nY\r\nN\r\nY\r\nN\r\nX\r\nBRISKELM drop ma");
    // A write that fails must still close the file.
    EXPECT_FALSE(files.is_open(1));
}

// Lines of a file of CR LF lines replaced: {line number, new text}.
Text with_lines(const Text& file, const std::vector<std::pair<int, Text>>& changes) {
    std::vector<Text> lines;
    // Splits at each CR LF. The last line has to be ended as well, so that the loop stops exactly
    // at the end of the file.
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t end = file.find("\r\n", at);
        lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    // Line numbers start at 1. at() throws for a number outside the file, so a mistyped row fails
    // instead of changing nothing.
    for (const auto& [number, text] : changes)
        lines.at(static_cast<std::size_t>(number - 1)) = text;
    Text out;
    // The same line ends are put back, so an empty list of changes returns the file byte for byte.
    for (const Text& line : lines) out += line + "\r\n";
    return out;
}

// Each option changes its own lines of DOOR.SYS and no other; without --door32 there is no
// door32.sys.
TEST(DropFileOptionsTest, EachOptionSetsExactlyItsLinesOfDoorSys) {
    struct Case {
        const char* name;
        RunOptions options;
        std::vector<std::pair<int, Text>> lines;
    };
    // The time left sets two lines, seconds in 18 and minutes in 19: 226 minutes give 226 * 60 =
    // 13560. --door32 changes nothing in DOOR.SYS. The row "all" fills RunOptions by position, so
    // it depends on the order of the fields: door32, minutes, security, node, ansi.
    const Case cases[] = {
        {"none", {}, {}},
        {"--door32", options_with([](auto& o) { o.door32 = true; }), {}},
        {"--time-left=0",
         options_with([](auto& o) { o.minutes_left = 0; }),
         {{18, "0"}, {19, "0"}}},
        {"--time-left=5",
         options_with([](auto& o) { o.minutes_left = 5; }),
         {{18, "300"}, {19, "5"}}},
        {"--time-left=226",
         options_with([](auto& o) { o.minutes_left = 226; }),
         {{18, "13560"}, {19, "226"}}},
        {"--time-left=1440",
         options_with([](auto& o) { o.minutes_left = 1440; }),
         {{18, "86400"}, {19, "1440"}}},
        {"--security=0", options_with([](auto& o) { o.security_level = 0; }), {{15, "0"}}},
        {"--security=65535",
         options_with([](auto& o) { o.security_level = 65535; }),
         {{15, "65535"}}},
        {"--node=255", options_with([](auto& o) { o.node = 255; }), {{4, "255"}}},
        {"--ascii", options_with([](auto& o) { o.ansi = false; }), {{20, "NG"}}},
        {"all",
         {true, 7, 10, 2, false},
         {{4, "2"}, {15, "10"}, {18, "420"}, {19, "7"}, {20, "NG"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        OutputFiles table(disk);
        MainTexts main_texts{"john smith", {}, {}};
        write_drop_files(table, FixedClock({2024, 6, 15}), main_texts, c.options);
        // The whole file is compared, so an option that also changed a line not listed in its row
        // would fail.
        EXPECT_EQ(disk.content("DOOR.SYS"),
                  with_lines(test::expected_drop_file("JOHN SMITH", "06/15/24"), c.lines));
        EXPECT_EQ(disk.nodes.count("door32.sys"), c.options.door32 ? 1u : 0u);
    }
}

TEST(DropFileOptionsTest, Door32SysByteForByte) {
    using test::Door32Values;
    struct Case {
        const char* name;
        Text typed;
        RunOptions options;
        Text name_line;
        Door32Values values;
    };
    // Every row needs door32.sys, so the option is set here and the row's change is applied after
    // it.
    const auto door32 = [](auto change) {
        return options_with([&](RunOptions& o) {
            o.door32 = true;
            change(o);
        });
    };
    const auto no_change = [](RunOptions&) {};
    // The values name only what differs from the defaults of Door32Values, so an empty list means
    // a file with all defaults apart from the name.
    const Case cases[] = {
        {"no other option", "john smith", door32(no_change), "JOHN SMITH", {}},
        {"empty name", "", door32(no_change), "", {}},
        {"code page 437 letters",
         "j\x81rgen \x84\xe1",
         door32(no_change),
         "J\x81RGEN \x84\xe1",
         {}},
        {"255 characters", Text(255, 'z'), door32(no_change), Text(255, 'Z'), {}},
        {"time left 0", "x", door32([](auto& o) { o.minutes_left = 0; }), "X", {.minutes = "0"}},
        {"time left 1440",
         "x",
         door32([](auto& o) { o.minutes_left = 1440; }),
         "X",
         {.minutes = "1440"}},
        {"security 0", "x", door32([](auto& o) { o.security_level = 0; }), "X", {.security = "0"}},
        {"security 65535",
         "x",
         door32([](auto& o) { o.security_level = 65535; }),
         "X",
         {.security = "65535"}},
        {"node 1", "x", door32([](auto& o) { o.node = 1; }), "X", {.node = "1"}},
        {"node 255", "x", door32([](auto& o) { o.node = 255; }), "X", {.node = "255"}},
        {"ascii", "x", door32([](auto& o) { o.ansi = false; }), "X", {.emulation = "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        OutputFiles table(disk);
        MainTexts main_texts{c.typed, {}, {}};
        write_drop_files(table, FixedClock({2024, 6, 15}), main_texts, c.options);
        const Text file = disk.content("door32.sys");
        EXPECT_EQ(file, test::expected_door32_file(c.name_line, c.values));
        // Lines 6 and 7 hold the same bytes as line 10 of DOOR.SYS.
        EXPECT_EQ(line_of(file, 6), line_of(disk.content("DOOR.SYS"), 10));
        EXPECT_FALSE(table.is_open(1) || table.is_open(2));
    }
    // Fixes the length of the expected file on its own, apart from what the writer produces.
    EXPECT_EQ(test::expected_door32_file("JOHN SMITH").size(), 70u);
}

// What the writer gives back is what reached the disk, file by file, in the order written.
TEST_F(DropFileTest, TheFilesGivenBackAreTheFilesOnDisk) {
    RunOptions options;
    options.door32 = true;
    texts.user_name = "john smith";
    const std::vector<DropFile> written =
        write_drop_files(files, FixedClock({2024, 6, 15}), texts, options);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].file_name, "DOOR.SYS");
    EXPECT_EQ(written[1].file_name, "door32.sys");
    for (const DropFile& file : written) {
        SCOPED_TRACE(file.file_name);
        EXPECT_EQ(drop_file_bytes(file), fs.content(file.file_name));
        // The number of lines given back must agree with the count that the format's own entry
        // states.
        EXPECT_EQ(file.lines.size(), static_cast<std::size_t>(file.format->lines_written));
    }
    // Nothing else may be left on the disk beside the two files.
    EXPECT_EQ(fs.nodes.size(), 2u);
}

// A run that writes one file says which in its progress message; one that writes more names
// the file that failed in the error, for the report.
TEST(DropFileFailureTest, TheErrorNamesTheFileThatFailedWhenThereAreSeveral) {
    struct Case {
        const char* label;
        bool door32;
        const char* blocked;  // a directory of the file's name
        ErrorKey error;
        Text subject;
    };
    // The subject depends on how many files the run writes, not on which one fails: DOOR.SYS alone
    // leaves it empty, DOOR.SYS of two is named.
    const Case cases[] = {
        {"DOOR.SYS alone", false, "DOOR.SYS", error::path_file_access_error, ""},
        {"DOOR.SYS of two", true, "DOOR.SYS", error::path_file_access_error, "DOOR.SYS"},
        {"door32.sys", true, "door32.sys", error::path_file_access_error, "door32.sys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem disk;
        disk.add_directory(c.blocked);
        OutputFiles table(disk);
        MainTexts main_texts{"x", {}, {}};
        const RunOptions options = options_with([&](RunOptions& o) { o.door32 = c.door32; });
        // Called twice below, once for the key and once for the subject. The directory blocks the
        // name both times, so the two runs fail alike.
        const auto run = [&] {
            write_drop_files(table, FixedClock({2024, 6, 15}), main_texts, options);
        };
        EXPECT_EQ(error_of(run), c.error);
        EXPECT_EQ(subject_of(run), c.subject);
        EXPECT_FALSE(table.is_open(1) || table.is_open(2));
    }
}

TEST(DropFileFailureTest, AFullDiskAtDoor32SysNamesItAndLeavesDoorSysWhole) {
    FakeFileSystem disk;
    OutputFiles table(disk);
    MainTexts main_texts{"john smith", {}, {}};
    const RunOptions options = options_with([](RunOptions& o) { o.door32 = true; });
    // 237 is the 227 bytes of DOOR.SYS without a name and the ten of JOHN SMITH.
    disk.room = 237 + 10;  // DOOR.SYS, and ten bytes of door32.sys
    try {
        write_drop_files(table, FixedClock({2024, 6, 15}), main_texts, options);
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.key(), error::disk_full);
        EXPECT_EQ(e.subject(), "door32.sys");
    }
    EXPECT_EQ(disk.content("DOOR.SYS"), test::expected_drop_file("JOHN SMITH", "06/15/24"));
    // Ten bytes exactly: two lines of three bytes each, then the four digits.
    EXPECT_EQ(disk.content("door32.sys"), "0\r\n0\r\n3840");
}

TEST_F(DropFileTest, ADoor32SysThatCannotBeWrittenLeavesDoorSysWhole) {
    fs.add_directory("door32.sys");
    RunOptions options;
    options.door32 = true;
    texts.user_name = "john smith";
    EXPECT_EQ(error_of([&] {
                  write_drop_files(files, FixedClock({2024, 6, 15}), texts, options);
              }),
              error::path_file_access_error);
    // DOOR.SYS is complete before door32.sys is opened, so the later failure cannot harm it.
    EXPECT_EQ(fs.content("DOOR.SYS"), test::expected_drop_file("JOHN SMITH", "06/15/24"));
    EXPECT_FALSE(files.is_open(1) || files.is_open(2));
}

TEST(TextHelpersTest, MidTextTakesAtMostLengthFromStart) {
    struct Case {
        Text text;
        int start;
        int length;
        Text expected;
    };
    // Positions start at 1: start 4 and length 2 of "06-15-2024" give "15". A length past the end
    // is cut to what is there, and a start past the end gives an empty text, not an error.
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
    // A start below 1 or a negative length is an error, unlike a start past the end.
    EXPECT_EQ(error_of([] { mid_text("abc", 0, 1); }), error::illegal_function_call);
    EXPECT_EQ(error_of([] { mid_text("abc", 1, -1); }), error::illegal_function_call);
}

TEST(TextHelpersTest, UpperCaseChangesOnlyAToZ) {
    struct Case {
        Text text;
        Text expected;
    };
    // Bytes above \x7f are left alone. The text with a zero byte is given its length, because
    // built from the literal alone it would end after the a.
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
