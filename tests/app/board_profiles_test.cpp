// Each board's files as --as writes them, against what the board itself writes for a caller at
// its console: the names and their case, the line ends, the line counts and padding, and the
// lines it writes its own way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/drop_file.h"
#include "app/drop_formats.h"
#include "support/fake_file_system.h"
#include "support/run_options_with.h"

namespace briskelm {
namespace {

using test::FakeFileSystem;

class FixedClock : public Clock {
public:
    Date today() const override { return {2024, 6, 15}; }
};

// A file's lines, each with the bytes that end it ("" for a last line with none).
std::vector<std::pair<Text, Text>> lines_of(const Text& file) {
    std::vector<std::pair<Text, Text>> lines;
    // An empty file gives no lines at all, and a file that ends in LF gives no empty line after
    // it, since the loop stops once at reaches the size.
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t lf = file.find('\n', at);
        // With no further LF, the rest of the file is the last line. Its ending is recorded as
        // empty, which is how ends_of tells GameSrv's files from the others that use CR LF.
        if (lf == Text::npos) {
            lines.emplace_back(file.substr(at), "");
            break;
        }
        // The test lf > at keeps the look back inside the current line. For an empty line it would
        // otherwise read the byte before that line, or before the file when at is 0.
        const bool cr = lf > at && file[lf - 1] == '\r';
        // The CR goes to the ending and not to the text, so the expected texts can be written
        // without it. For GR and CR LF at the start of a file, at is 0 and lf is 3, so the text is
        // 3 - 0 - 1 = 2 bytes long.
        lines.emplace_back(file.substr(at, lf - at - (cr ? 1 : 0)), cr ? "\r\n" : "\n");
        at = lf + 1;
    }
    return lines;
}

// lf_but_line_20 is there for WWIV's chain.txt, and crlf_none_after_last for GameSrv's files,
// whose final line has no ending.
enum class Ends { crlf, lf, lf_but_line_20, crlf_none_after_last };

// How the lines end, told apart as the boards differ.
Ends ends_of(const std::vector<std::pair<Text, Text>>& lines) {
    bool all_crlf = true;
    bool all_lf = true;
    // The last line is left out because its ending may be missing; it is judged by itself after
    // the loop.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        all_crlf = all_crlf && lines[i].second == "\r\n";
        all_lf = all_lf && (lines[i].second == "\n" || i == 19);
    }
    // back() needs at least one line, so the file must not be empty.
    const Text& last = lines.back().second;
    if (all_crlf && last.empty()) return Ends::crlf_none_after_last;
    if (all_crlf && last == "\r\n") return Ends::crlf;
    if (all_lf && lines.size() > 20 && lines[19].second == "\r\n") return Ends::lf_but_line_20;
    return Ends::lf;
}

// One file of one board under one set of options. A board that writes several files, or changes
// one with the options, has a row for each.
struct BoardCase {
    const char* board;
    // A plain function pointer, so a row can name one of the helpers below or give a lambda that
    // captures nothing. It is called after the board has been set.
    void (*change)(RunOptions&);  // the files and the caller's values asked for
    // For DORINFO the name can depend on the node: Synchronet writes DORINFOC.DEF for node 12,
    // ENiGMA DORINFO0.DEF for node 10 and DORINFOa.DEF for node 11, while WWIV keeps dorinfo1.def
    // for node 5.
    Text file_name;
    std::size_t lines;
    Ends ends;
    // Numbers start at 1. Only the lines listed are compared, so a row with an empty list is about
    // the name, the count and the line ends.
    std::vector<std::pair<int, Text>> quirks;  // line number, what the board writes there
};

// None of these helpers has a switch for DOOR.SYS: it is written without being asked for, as the
// first case of the names test below shows.
void all_files(RunOptions& o) {
    o.door32 = o.dorinfo = o.chain = true;
}
// Used for ENiGMA, MagickaBBS and GameSrv, which have no row for a chain.txt.
void all_but_chain(RunOptions& o) {
    o.door32 = o.dorinfo = true;
}
void all_but_door32(RunOptions& o) {
    o.dorinfo = o.chain = true;
}

const Text upper_credit = "BRISKELM DROP MAKER, BRISKELM SOFTWARE";

const BoardCase board_cases[] = {
    // Synchronet: upper-case names, CR LF on Linux; seconds held at 32767.
    {"synchronet",
     all_files,
     "DOOR.SYS",
     52,
     Ends::crlf,
     {{1, "COM0:"},
      {2, "38400"},
      {18, "13560"},
      {19, "226"},
      {20, "GR"},
      {24, "0"},
      {33, "/sbbs/node1/"},
      {34, "/sbbs/data/"},
      {36, "JOHN SMITH"},
      {51, "0"}}},
    {"synchronet",
     [](RunOptions& o) { o.minutes_left = 1440; },
     "DOOR.SYS",
     52,
     Ends::crlf,
     {{18, "32767"}, {19, "1440"}}},
    {"synchronet",
     [](RunOptions& o) { o.door_sys_lines = 31; },
     "DOOR.SYS",
     52,
     Ends::crlf,
     {{31, "999999"}, {32, ""}, {36, ""}, {52, ""}}},
    {"synchronet",
     all_files,
     "DOOR32.SYS",
     11,
     Ends::crlf,
     {{1, "0"}, {2, "-1"}, {4, "Synchronet 3.20a"}, {9, "226"}, {10, "1"}}},
    {"synchronet",
     all_files,
     "DORINFO1.DEF",
     12,
     Ends::crlf,
     {{4, "COM0"}, {5, "38400 BAUD,N,8,1"}, {7, "JOHN"}, {8, "SMITH"}, {9, upper_credit}}},
    {"synchronet",
     [](RunOptions& o) { o.dorinfo = true, o.node = 12; },
     "DORINFOC.DEF",
     12,
     Ends::crlf,
     {}},
    {"synchronet",
     all_files,
     "CHAIN.TXT",
     30,
     Ends::crlf,
     {{15, "0"}, {16, "13560"}, {19, "node.log"}, {20, "38400"}, {21, "1"}}},
    {"synchronet-native", all_files, "DOOR.SYS", 52, Ends::lf, {{1, "COM0:"}}},
    {"synchronet-native",
     [](RunOptions& o) { o.door_sys_lines = 31; },
     "DOOR.SYS",
     52,
     Ends::lf,
     {{32, ""}}},
    {"synchronet-native", all_files, "DOOR32.SYS", 11, Ends::lf, {{2, "-1"}}},
    {"synchronet-native", all_files, "DORINFO1.DEF", 12, Ends::lf, {}},
    {"synchronet-native", all_files, "CHAIN.TXT", 30, Ends::lf, {}},
    // WWIV: lower case; LF but CR LF in dorinfo1.def and on chain.txt line 20.
    {"wwiv",
     all_files,
     "door.sys",
     52,
     Ends::lf,
     {{1, "COM0"},
      {5, "38400"},
      {7, "N"},
      {8, "N"},
      {9, "N"},
      {13, "JOHN SMITH"},
      {14, "X"},
      {18, "13560"},
      {23, "1,2,3"},
      {25, "12/31/99"},
      {27, "Y"},
      {30, "0"},
      {31, "0"},
      {37, "00:01"},
      {39, "N"},
      {40, "N"},
      {45, "00:01"},
      {46, "99"}}},
    {"wwiv",
     [](RunOptions& o) { o.ansi = false; },
     "door.sys",
     52,
     Ends::lf,
     {{20, "NG"}, {39, "Y"}}},
    {"wwiv", all_files, "door32.sys", 11, Ends::lf, {{1, "0"}, {9, "13560"}, {11, "1"}}},
    {"wwiv",
     [](RunOptions& o) { o.door32 = true, o.minutes_left = 60; },
     "door32.sys",
     11,
     Ends::lf,
     {{9, "3600"}}},
    {"wwiv",
     all_files,
     "dorinfo1.def",
     12,
     Ends::crlf,
     {{2, "SYSOP"},
      {3, ""},
      {4, "COM0"},
      {5, "0 BAUD,N,8,1"},
      {7, "JOHN SMITH"},
      {8, ""},
      {9, ""}}},
    {"wwiv",
     [](RunOptions& o) { o.dorinfo = true, o.node = 5; },
     "dorinfo1.def",
     12,
     Ends::crlf,
     {}},
    {"wwiv",
     all_files,
     "chain.txt",
     37,
     Ends::lf_but_line_20,
     {{7, "      0.00"},
      {15, "0"},
      {16, "   13560.00"},
      {20, "KB"},
      {33, "N"},
      {35, "N"},
      {37, "0"}}},
    // ENiGMA: fixed values where the caller's would go; a 12-hour clock.
    {"enigma",
     [](RunOptions& o) { o.ansi = false, o.minutes_left = 5; },
     "DOOR.SYS",
     52,
     Ends::crlf,
     {{1, "COM1:"},
      {2, "57600"},
      {5, "57600"},
      {12, "123-456-7890"},
      {14, "NOPE"},
      {17, "06/15/24"},
      {18, "15360"},
      {19, "256"},
      {20, "GR"},
      {44, "12:00"}}},
    {"enigma",
     all_but_chain,
     "door32.sys",
     11,
     Ends::crlf,
     {{1, "2"}, {2, "-1"}, {3, "115200"}, {9, "546"}, {10, "1"}}},
    {"enigma",
     all_but_chain,
     "DORINFO1.DEF",
     13,
     Ends::crlf,
     {{2, "SYSOP"},
      {3, "SYSOP"},
      {4, "COM1"},
      {5, "57600"},
      {7, "JOHN"},
      {8, "JOHN"},
      {10, "2"},
      {12, "546"},
      {13, "-1"}}},
    {"enigma",
     [](RunOptions& o) { o.dorinfo = true, o.node = 10; },
     "DORINFO0.DEF",
     13,
     Ends::crlf,
     {}},
    {"enigma",
     [](RunOptions& o) { o.dorinfo = true, o.node = 11; },
     "DORINFOa.DEF",
     13,
     Ends::crlf,
     {}},
    // Maximus NG: mixed-case names, LF; a Chain.Txt of its own.
    {"maximus",
     all_files,
     "Door.Sys",
     31,
     Ends::lf,
     {{1, "COM0:"}, {5, "N"}, {17, "01/01/90"}, {26, "0"}, {31, "999999"}}},
    {"maximus",
     all_files,
     "door32.sys",
     11,
     Ends::lf,
     {{1, "0"}, {2, "0"}, {5, "0"}, {6, "JOHN SMITH"}, {7, "JOHN SMITH"}, {10, "ANSI"}}},
    {"maximus",
     [](RunOptions& o) { o.door32 = true, o.ansi = false; },
     "door32.sys",
     11,
     Ends::lf,
     {{10, "ASCII"}}},
    {"maximus",
     all_files,
     "Dorinfo1.Def",
     13,
     Ends::lf,
     {{4, "COM0"}, {6, " 0"}, {7, "JOHN"}, {8, "SMITH"}, {13, "-1"}}},
    {"maximus",
     all_files,
     "Chain.Txt",
     29,
     Ends::lf,
     {{1, "1"},
      {2, "JOHN"},
      {3, "SMITH"},
      {5, "255"},
      {6, "226"},
      {7, "1"},
      {8, "1"},
      {9, "0"},
      {22, "13560"},
      {29, "0"}}},
    // Renegade: lower case, CR LF; no door32.sys.
    {"renegade",
     all_but_door32,
     "door.sys",
     52,
     Ends::crlf,
     {{1, "COM0:"},
      {2, "0"},
      {5, "0"},
      {12, "123 456-7890"},
      {13, "123 456-7890"},
      {14, "PASSWORD"},
      {24, "7"},
      {25, "12/31/99"},
      {27, "Z"},
      {33, "\\"},
      {34, "\\"},
      {41, "3"},
      {52, "10"}}},
    {"renegade", all_but_door32, "dorinfo1.def", 13, Ends::crlf, {{5, "0 BAUD,N,8,1"}, {13, "0"}}},
    {"renegade",
     all_but_door32,
     "chain.txt",
     30,
     Ends::crlf,
     {{16, "     13560"}, {19, "SYSOP.LOG"}, {20, "0"}}},
    // MagickaBBS: lower case, CR LF; dates MM-DD-YYYY.
    {"magicka",
     all_but_chain,
     "door.sys",
     52,
     Ends::crlf,
     {{1, "COM1:"},
      {2, "38400"},
      {12, "00-0000-0000"},
      {17, "01-01-1971"},
      {23, ""},
      {24, ""},
      {25, ""},
      {27, ""},
      {32, "01-01-1971"},
      {33, ""},
      {34, ""},
      {37, "none"},
      {43, "01-01-1971"}}},
    {"magicka",
     [](RunOptions& o) { o.door32 = true, o.ansi = false; },
     "door32.sys",
     11,
     Ends::crlf,
     {{1, "2"}, {3, "38400"}, {10, "1"}}},
    {"magicka",
     all_but_chain,
     "dorinfo1.def",
     13,
     Ends::crlf,
     {{4, "COM1"}, {5, "38400 BAUD,N,8,1"}, {10, "1"}, {13, "-1"}}},
    // GameSrv: lower case, CR LF between lines and none after the last.
    {"gamesrv",
     all_but_chain,
     "door.sys",
     52,
     Ends::crlf_none_after_last,
     {{1, "COM1:"}, {2, "57600"}, {17, "00/00/00"}, {23, ""}, {24, ""}, {26, "0"}}},
    {"gamesrv",
     all_but_chain,
     "door32.sys",
     11,
     Ends::crlf_none_after_last,
     {{1, "2"}, {3, "57600"}, {6, "JOHN SMITH"}, {7, "JOHN SMITH"}, {10, "1"}, {11, "1"}}},
    {"gamesrv",
     all_but_chain,
     "dorinfo.def",
     13,
     Ends::crlf_none_after_last,
     {{4, "COM1"}, {5, "57600 BAUD,N,8,1"}, {7, "JOHN SMITH"}, {8, ""}, {13, "1"}}},
    {"gamesrv", all_but_chain, "dorinfo1.def", 13, Ends::crlf_none_after_last, {}},
    {"gamesrv",
     [](RunOptions& o) { o.dorinfo = true, o.node = 7; },
     "dorinfo7.def",
     13,
     Ends::crlf_none_after_last,
     {}},
};

// Takes each row from options to bytes: the files are written to a fake disk, and the named one is
// read back and cut into lines. Reading the bytes, and not just the returned DropFile, is what
// puts the line ends to the test.
TEST(BoardProfilesTest, EachBoardWritesItsFilesAsItDoes) {
    for (const BoardCase& c : board_cases) {
        SCOPED_TRACE(std::string(c.board) + " " + c.file_name);
        RunOptions options;
        options.board = find_board_profile(c.board);
        // A null board is a valid setting, a run without a profile, and the last test uses it so.
        // A name that is not found would be tested as such a run, so the test stops here instead.
        ASSERT_NE(options.board, nullptr);
        c.change(options);
        // A new disk for each row, so that a file left by an earlier row cannot pass for this
        // one's.
        FakeFileSystem disk;
        OutputFiles files(disk);
        // The name goes in as lower case while the rows expect JOHN SMITH, so the change of case
        // has to happen on the way to the file.
        MainTexts texts{"john smith", {}, {}};
        const std::vector<DropFile> written = write_drop_files(files, FixedClock(), texts, options);
        // Ends the test when the file is absent, since everything below works on its content.
        ASSERT_TRUE(disk.exists(c.file_name));
        const std::vector<std::pair<Text, Text>> lines = lines_of(disk.content(c.file_name));
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(ends_of(lines), c.ends);
        for (const auto& [number, text] : c.quirks) {
            SCOPED_TRACE(number);
            // Must come before the index below is used: a file shorter than the row expects has to
            // fail, not be read past its end.
            ASSERT_LE(static_cast<std::size_t>(number), lines.size());
            EXPECT_EQ(lines[static_cast<std::size_t>(number - 1)].first, text);
        }
        // What the writer gives back is what is on the disk.
        for (const DropFile& file : written)
            EXPECT_EQ(drop_file_bytes(file), disk.content(file.file_name)) << file.file_name;
    }
}

// Only the files asked for, under the board's names; GameSrv's DORINFO three times over.
TEST(BoardProfilesTest, TheFilesAskedForUnderTheBoardsNames) {
    struct Case {
        const char* board;
        void (*change)(RunOptions&);
        // The whole vector is compared, so a name too many, too few or out of order fails.
        std::vector<Text> names;
    };
    // GameSrv's DORINFO comes as dorinfo.def, as dorinfo1.def and under the node's number. For
    // node 4 that makes three files; for the default node 1 the numbered name is dorinfo1.def
    // itself, so only two are expected.
    const Case cases[] = {
        {"synchronet", [](RunOptions&) {}, {"DOOR.SYS"}},
        {"synchronet", all_files, {"DOOR.SYS", "DOOR32.SYS", "DORINFO1.DEF", "CHAIN.TXT"}},
        {"wwiv", all_files, {"door.sys", "door32.sys", "dorinfo1.def", "chain.txt"}},
        {"enigma", all_but_chain, {"DOOR.SYS", "door32.sys", "DORINFO1.DEF"}},
        {"maximus", all_files, {"Door.Sys", "door32.sys", "Dorinfo1.Def", "Chain.Txt"}},
        {"renegade", all_but_door32, {"door.sys", "dorinfo1.def", "chain.txt"}},
        {"magicka", all_but_chain, {"door.sys", "door32.sys", "dorinfo1.def"}},
        {"gamesrv", all_but_chain, {"door.sys", "door32.sys", "dorinfo.def", "dorinfo1.def"}},
        {"gamesrv",
         [](RunOptions& o) { o.dorinfo = true, o.node = 4; },
         {"door.sys", "dorinfo.def", "dorinfo1.def", "dorinfo4.def"}},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.board = find_board_profile(c.board);
        c.change(options);
        EXPECT_EQ(drop_file_names(options), c.names) << c.board;
        FakeFileSystem disk;
        OutputFiles files(disk);
        MainTexts texts{"x", {}, {}};
        write_drop_files(files, FixedClock(), texts, options);
        // The names are worked out from the options alone; the count on the disk ties them to what
        // was really written and shows that no further file was made.
        EXPECT_EQ(disk.nodes.size(), c.names.size()) << c.board;
    }
}

// A board's line the door runner and the checker name by the board's own layout.
TEST(BoardProfilesTest, TheFieldsOfABoardsOwnLayoutAreItsOwn) {
    RunOptions options;
    options.board = find_board_profile("maximus");
    options.chain = true;
    // drop_files_for takes no clock, so the date is handed over as text.
    MainTexts texts{"john smith", {}, "06/15/24"};
    const std::vector<DropFile> files = drop_files_for(texts, options);
    // DOOR.SYS comes first and the chain file second. The size has to be right before files[1] is
    // used.
    ASSERT_EQ(files.size(), 2u);
    // Addresses are compared: the file must point at the shared chain_txt format itself, even
    // though Maximus lays out its lines differently.
    EXPECT_EQ(files[1].format, &drop_format(DropFormatId::chain_txt));
    EXPECT_EQ(find_drop_line(files[1].layout, 6)->field, "minutes left");
    EXPECT_EQ(find_drop_line(files[1].format->lines, 6)->field, "sex");
}

// Whatever a run writes, each of its lines but a board's padding has a field to be named by, so
// that a door's changes to any line can be told by name.
TEST(BoardProfilesTest, EveryLineWrittenHasItsFieldsName) {
    // The null entry is the run with no board. The others come from board_profiles(), so a profile
    // added there is covered without a change here.
    std::vector<const BoardProfile*> boards{nullptr};
    // The pointers are used after this loop, so the profiles behind board_profiles() must outlive
    // it.
    for (const BoardProfile& board : board_profiles()) boards.push_back(&board);
    for (const BoardProfile* board : boards) {
        // The length asked for is varied because a board may pad or keep a length of its own, and
        // padding is what the check below has to let through.
        for (const int door_sys_lines : {0, 31, 52}) {
            RunOptions options;
            options.board = board;
            options.door_sys_lines = door_sys_lines;
            // All three are asked of each board, also where the table above has no such file, as
            // with Renegade's door32.sys. The loop below judges whatever files come back.
            options.door32 = options.dorinfo = options.chain = true;
            MainTexts texts{"john smith", {}, "06/15/24"};
            for (const DropFile& file : drop_files_for(texts, options)) {
                SCOPED_TRACE(file.file_name);
                // n counts from 1, as find_drop_line does, so the matching entry of lines is n -
                // 1.
                for (std::size_t n = 1; n <= file.lines.size(); ++n) {
                    const DropLine* line = find_drop_line(file.layout, static_cast<int>(n));
                    // A line without a name is allowed only as padding, so its text must be empty.
                    // A board that gains a line with content needs an entry for it in its layout.
                    if (line == nullptr) {
                        EXPECT_EQ(file.lines[n - 1].text, "") << "line " << n << " unnamed";
                    } else {
                        EXPECT_FALSE(line->field.empty());
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace briskelm
