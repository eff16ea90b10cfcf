// DORINFO1.DEF, chain.txt and the 31- and 52-line DOOR.SYS byte for byte, for a table of names
// and options, their file names by node, and what the door is handed besides.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/drop_file.h"
#include "support/drop_file_bytes.h"
#include "support/fake_file_system.h"
#include "support/run_options_with.h"

namespace briskelm {
namespace {

using test::CallerValues;
using test::FakeFileSystem;
using test::options_with;

// Writes drop files for a table of names and options to a fake disk and compares them whole with
// expected files from the test support. The table tests go through run(), which passes the typed
// name and options to write_drop_files and returns the disk as a map from file name to content.
// The clock stands at 15 June 2024, so dates in the files read 06/15/24. Names, order and the
// door's task value are also checked straight from the options, without a disk.
class FixedClock : public Clock {
public:
    Date today() const override { return {2024, 6, 15}; }
};

// The files a run with the options writes for the name, by file name.
std::map<Text, Text> run(const Text& typed, const RunOptions& options) {
    FakeFileSystem disk;
    OutputFiles files(disk);
    // The name is given as typed and the two dates are left empty, because write_drop_files fills
    // them from the clock.
    MainTexts texts{typed, {}, {}};
    write_drop_files(files, FixedClock(), texts, options);
    std::map<Text, Text> out;
    // Contents are copied out, since the disk ends with this function.
    for (const auto& [name, node] : disk.nodes) out[name] = node.content;
    return out;
}

TEST(DropFileFormatsTest, DorinfoByteForByte) {
    struct Case {
        const char* label;
        Text typed;
        RunOptions options;
        Text first;
        Text last;
        CallerValues values;
    };
    // Turns the format on and then applies the row's own change. The parameter is auto because
    // each lambda in the table has its own type.
    const auto dorinfo = [](auto change) {
        return options_with([&](RunOptions& o) {
            o.dorinfo = true;
            change(o);
        });
    };
    const auto no_change = [](RunOptions&) {};
    // The name is split at its first blank: "mary ann  smith" gives MARY and "ANN  SMITH", with
    // both later blanks kept. One word leaves the last name empty. The values list just what
    // differs from the defaults.
    const Case cases[] = {
        {"two words", "john smith", dorinfo(no_change), "JOHN", "SMITH", {}},
        {"one word", "john", dorinfo(no_change), "JOHN", "", {}},
        {"empty", "", dorinfo(no_change), "", "", {}},
        {"three words, two blanks",
         "mary ann  smith",
         dorinfo(no_change),
         "MARY",
         "ANN  SMITH",
         {}},
        {"code page 437 letters",
         "j\x81rgen m\x9aller",
         dorinfo(no_change),
         "J\x81RGEN",
         "M\x9aLLER",
         {}},
        {"ascii", "x", dorinfo([](auto& o) { o.ansi = false; }), "X", "", {.ansi = "0"}},
        {"time left 0",
         "x",
         dorinfo([](auto& o) { o.minutes_left = 0; }),
         "X",
         "",
         {.minutes = "0"}},
        {"security 65535",
         "x",
         dorinfo([](auto& o) { o.security_level = 65535; }),
         "X",
         "",
         {.security = "65535"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::map<Text, Text> files = run(c.typed, c.options);
        // No row sets a node, so the file has the default name. If it is missing, at() throws and
        // the test fails.
        EXPECT_EQ(files.at("dorinfo1.def"), test::expected_dorinfo_file(c.first, c.last, c.values));
        EXPECT_EQ(files.size(), 2u);  // and DOOR.SYS
    }
}

TEST(DropFileFormatsTest, ChainTxtByteForByte) {
    struct Case {
        const char* label;
        Text typed;
        RunOptions options;
        Text name_line;
        CallerValues values;
    };
    const auto chain = [](auto change) {
        return options_with([&](RunOptions& o) {
            o.chain = true;
            change(o);
        });
    };
    const auto no_change = [](RunOptions&) {};
    // The time left appears twice, in minutes and in seconds: 1440 minutes give 1440 * 60 = 86400.
    // The row with 255 characters shows that the name is not cut.
    const Case cases[] = {
        {"no other option", "john smith", chain(no_change), "JOHN SMITH", {}},
        {"empty name", "", chain(no_change), "", {}},
        {"255 characters", Text(255, 'z'), chain(no_change), Text(255, 'Z'), {}},
        {"time left 0",
         "x",
         chain([](auto& o) { o.minutes_left = 0; }),
         "X",
         {.minutes = "0", .seconds = "0"}},
        {"time left 1440",
         "x",
         chain([](auto& o) { o.minutes_left = 1440; }),
         "X",
         {.minutes = "1440", .seconds = "86400"}},
        {"security 0", "x", chain([](auto& o) { o.security_level = 0; }), "X", {.security = "0"}},
        {"security 255",
         "x",
         chain([](auto& o) { o.security_level = 255; }),
         "X",
         {.security = "255"}},
        {"ascii", "x", chain([](auto& o) { o.ansi = false; }), "X", {.ansi = "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::map<Text, Text> files = run(c.typed, c.options);
        // The expected file takes the clock's date, which the expected DORINFO file does not.
        EXPECT_EQ(files.at("chain.txt"),
                  test::expected_chain_file(c.name_line, "06/15/24", c.values));
    }
}

TEST(DropFileFormatsTest, DoorSysInEachOfItsForms) {
    struct Case {
        int lines;
        Text expected;
    };
    const Text name = "JOHN SMITH";
    const Text form_32 = test::expected_drop_file(name, "06/15/24");
    // 0 stands for no choice and gives the 32-line form. The 31-line form is the same file without
    // its last line, the ten bytes of 09/09/09 and its line end.
    const Case cases[] = {
        {0, form_32},
        {32, form_32},
        {31, form_32.substr(0, form_32.size() - std::string("09/09/09\r\n").size())},
        {52, test::expected_door_sys_52(name, "06/15/24")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto options = options_with([&](RunOptions& o) { o.door_sys_lines = c.lines; });
        EXPECT_EQ(run("john smith", options).at("DOOR.SYS"), c.expected);
    }
    // Pins the length of the expected file itself, so a slip in the support code cannot pass
    // unseen along with the same slip in the writer.
    EXPECT_EQ(test::expected_door_sys_52(name, "06/15/24").size(), 332u);
}

// The four files in the order written, each with its own name, under one run's options.
TEST(DropFileFormatsTest, EveryFormatAtOnceInTheOrderWritten) {
    const RunOptions options = options_with([](RunOptions& o) {
        o.door32 = o.dorinfo = o.chain = true;
        o.door_sys_lines = 52;
        o.node = 3;
    });
    EXPECT_EQ(drop_file_names(options),
              (std::vector<Text>{"DOOR.SYS", "door32.sys", "dorinfo3.def", "chain.txt"}));
    // The date is set by hand because drop_files_for is given no clock.
    MainTexts texts{"john smith", {}, "06/15/24"};
    const std::vector<DropFile> files = drop_files_for(texts, options);
    ASSERT_EQ(files.size(), 4u);
    // Index 2 relies on the order of names checked above.
    EXPECT_EQ(drop_file_bytes(files[2]),
              test::expected_dorinfo_file("JOHN", "SMITH"));  // the node is not in DORINFO
    EXPECT_EQ(door_task_value(options), "3");
}

TEST(DropFileFormatsTest, TheDorinfoFileIsNamedForTheNodeAsOpenDoorsLooksForIt) {
    struct Case {
        int node;
        const char* name;
    };
    // Nodes 1 to 9 give their digit and 10 to 35 a letter, 10 being A and 35 being Z. The rows for
    // 36 and 255 fall back to 1, so different nodes can share a file name.
    const Case cases[] = {{1, "dorinfo1.def"},  {2, "dorinfo2.def"},  {9, "dorinfo9.def"},
                          {10, "dorinfoA.def"}, {11, "dorinfoB.def"}, {35, "dorinfoZ.def"},
                          {36, "dorinfo1.def"}, {255, "dorinfo1.def"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const auto options = options_with([&](RunOptions& o) {
            o.dorinfo = true;
            o.node = c.node;
        });
        EXPECT_EQ(drop_file_names(options), (std::vector<Text>{"DOOR.SYS", c.name}));
        // The task value keeps the full number: node 36 gives "36" although its file is
        // dorinfo1.def.
        EXPECT_EQ(door_task_value(options), std::to_string(c.node));
        // The name listed must also be the name written.
        EXPECT_EQ(run("x", options).count(c.name), 1u);
    }
}

TEST(DropFileFormatsTest, AFailedDorinfoIsNamedAndLeavesThoseBeforeItWhole) {
    FakeFileSystem disk;
    // A directory under the file's name makes its opening fail, while DOOR.SYS, which comes first,
    // is not affected.
    disk.add_directory("dorinfo1.def");
    OutputFiles files(disk);
    MainTexts texts{"john smith", {}, {}};
    const auto options = options_with([](RunOptions& o) { o.dorinfo = o.chain = true; });
    try {
        write_drop_files(files, FixedClock(), texts, options);
        // Without this, a run that raised nothing would skip the checks in the catch block
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.key(), error::path_file_access_error);
        EXPECT_EQ(e.subject(), "dorinfo1.def");
    }
    EXPECT_EQ(disk.content("DOOR.SYS"), test::expected_drop_file("JOHN SMITH", "06/15/24"));
    // chain.txt comes after DORINFO in the order written, so the error must stop the run before it
    // is created.
    EXPECT_FALSE(disk.exists("chain.txt"));
}

}  // namespace
}  // namespace briskelm
