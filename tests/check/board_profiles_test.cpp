// The files of each board profile (--as=BOARD), judged: exactly the problems that board's files
// give the kits, no more, no fewer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/drop_file.h"
#include "check/check_drop_file.h"

namespace briskelm {
namespace {

// For each file of a board: a piece of the text of each problem it must give.
using Problems = std::map<std::string, std::vector<std::string>>;

// Shared by the synchronet and synchronet-native entries below, so a change here moves the
// expectation of both boards. Each string needs only to be a piece of the problem's text, as the
// test looks for it with find.
const std::vector<std::string> synchronet_door32 = {
    "OpenDoors: does not find DOOR32.SYS in a folder",
    "godoors: never finds DOOR32.SYS",
    "OpenDoors: quits: \"Unable to use provided serial port handle.\"",
};
const std::vector<std::string> synchronet_chain = {
    "OpenDoors: does not find CHAIN.TXT in a folder"};

// The outer key is the board's name, the inner key the file name exactly as the board writes it,
// case included: `Door.Sys` for maximus, `DOOR.SYS` for synchronet. An empty list says that the
// file gives no counted problem; notes may still be there, since the test leaves them out.
const std::map<std::string, Problems> known_misreadings = {
    {"synchronet",
     {{"DOOR.SYS", {}},
      {"DOOR32.SYS", synchronet_door32},
      {"DORINFO1.DEF", {}},
      {"CHAIN.TXT", synchronet_chain}}},
    {"synchronet-native",
     {{"DOOR.SYS", {}},
      {"DOOR32.SYS", synchronet_door32},
      {"DORINFO1.DEF", {}},
      {"CHAIN.TXT", synchronet_chain}}},
    {"wwiv",
     {{"door.sys",
       {"line 1 (communications port): `COM0` without its colon",
        "OpenDoors: takes this for a DoorWay file: user `Com0`, 1 minute"}},
      {"door32.sys", {"line 9 (minutes left): 13560 minutes is more than a day"}},
      {"dorinfo1.def", {}},
      {"chain.txt", {"OpenDoors: sends no output and reads no key (line 20, the baud rate"}}}},
    {"enigma",
     {{"DOOR.SYS", {}},
      {"door32.sys", {"OpenDoors: takes socket -1: everything it writes goes nowhere"}},
      {"DORINFO1.DEF", {"RMDoor: ASCII (line 10 is `2`)"}}}},
    {"maximus",
     {{"Door.Sys", {"OpenDoors: does not find Door.Sys in a folder"}},
      {"door32.sys",
       {"line 10 (emulation): `ANSI` is a word where a number belongs",
        "OpenDoors: ASCII (line 10 is `ANSI`)", "RMDoor: ANSI (line 10 is `ANSI`)",
        "godoors: stops (line 10 is not a number", "doorlib: panics (line 10 is not a number"}},
      {"Dorinfo1.Def", {"OpenDoors: does not find Dorinfo1.Def in a folder"}},
      // A layout of its own, read by OpenDoors as WWIV's: too short, and wrong where it would be.
      {"Chain.Txt",
       {"29 lines: short, chain.txt has at least 30",
        "OpenDoors: does not find Chain.Txt in a folder", "OpenDoors: no drop file",
        "line 11 (security level): `BRISKELM` is a word", "line 14 (ANSI): `` is empty",
        "line 16 (seconds left): `N` is not a number"}}}},
    {"renegade",
     {{"door.sys", {}},
      {"dorinfo1.def", {}},
      {"chain.txt", {"OpenDoors: sends no output and reads no key (line 20, the baud rate"}}}},
    {"magicka", {{"door.sys", {}}, {"door32.sys", {}}, {"dorinfo1.def", {}}}},
    {"gamesrv", {{"door.sys", {}}, {"door32.sys", {}}, {"dorinfo.def", {}}, {"dorinfo1.def", {}}}},
};

std::string problem_text(const Finding& finding) {
    if (finding.kit) return std::string(kit_name(*finding.kit)) + ": " + finding.text;
    if (finding.line == 0) return finding.text;
    return "line " + std::to_string(finding.line) + " (" + finding.field + "): " + finding.text;
}

TEST(BoardProfilesTest, EachBoardsFilesGiveExactlyItsKnownMisreadings) {
    // With the lookup by name in the loop, this makes a board added on only one side fail.
    ASSERT_EQ(board_profiles().size(), known_misreadings.size());
    for (const BoardProfile& board : board_profiles()) {
        SCOPED_TRACE(std::string(board.name));
        const auto expected = known_misreadings.find(std::string(board.name));
        ASSERT_NE(expected, known_misreadings.end());
        RunOptions options;
        options.board = &board;
        // Asks for every optional format. A board may still write fewer: enigma has no chain.txt
        // entry, and one written for it would fail the lookup below.
        options.door32 = options.dorinfo = options.chain = true;
        const MainTexts texts{"john smith", "12-30-2026", "12/30/26"};
        // Keyed by file name, to be compared with the table after the loop, which by itself
        // notices only files that are written.
        std::map<std::string, bool> seen;
        for (const DropFile& file : drop_files_for(texts, options)) {
            SCOPED_TRACE(file.file_name);
            const auto problems = expected->second.find(file.file_name);
            // Must be an ASSERT, as the iterator is dereferenced below. A file name that differs
            // only in case from the table's stops the test here.
            ASSERT_NE(problems, expected->second.end());
            seen[file.file_name] = true;
            // The name goes in with the bytes because some problems come from it alone, such as
            // `does not find Door.Sys in a folder`.
            const FileCheck check = check_drop_file(file.file_name, drop_file_bytes(file));
            std::vector<std::string> found;
            for (const Finding& finding : check.findings) {
                if (finding.severity == Severity::counted) found.push_back(problem_text(finding));
            }
            std::string listed;
            for (const std::string& text : found) listed += "  " + text + "\n";
            // The count catches a problem that the table does not list; the loop below catches a
            // listed one that is gone. The listing shows what was really found.
            EXPECT_EQ(found.size(), problems->second.size()) << listed;
            for (const std::string& piece : problems->second) {
                EXPECT_TRUE(std::any_of(
                    found.begin(), found.end(),
                    [&](const std::string& text) { return text.find(piece) != std::string::npos; }))
                    << "missing: " << piece << "\n"
                    << listed;
            }
        }
        // Every name in seen is also in the table, by the lookup above, so equal sizes mean that
        // each expected file was written.
        EXPECT_EQ(seen.size(), expected->second.size());
    }
}

// Synchronet's 31-line DOOR.SYS padded to 52 lines is read right by every kit: a note, no problem.
TEST(BoardProfilesTest, SynchronetsPaddedDoorSysIsANote) {
    RunOptions options;
    options.board = find_board_profile("synchronet");
    // Asks for the 31-line layout; the note expected below shows that the file still runs to 52
    // lines, with 32 to 52 empty.
    options.door_sys_lines = 31;
    const std::vector<DropFile> files =
        drop_files_for({"john smith", "12-30-2026", "12/30/26"}, options);
    // No other format is switched on, so DOOR.SYS is the only file. The ASSERT keeps files[0]
    // within the vector.
    ASSERT_EQ(files.size(), 1u);
    const FileCheck check = check_drop_file(files[0].file_name, drop_file_bytes(files[0]));
    // A note leaves the status at 0; only with the search below is it shown that the note was
    // given.
    EXPECT_EQ(check_status(check), 0);
    EXPECT_TRUE(std::any_of(check.findings.begin(), check.findings.end(), [](const Finding& f) {
        // The whole text is compared here, not a piece of it, so a change of wording in the
        // checker fails this test.
        return f.text == "lines 32 to 52 are empty: a 31-line file padded";
    }));
}

}  // namespace
}  // namespace briskelm
