// The checker on drop files as boards write them: each must give the findings named, at their
// severity, and the exit status that follows; the files a board writes right give no problem.
#include "tests/check/board_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/check_drop_file.h"

namespace briskelm {
namespace {

using test::changed;
using test::first;
using test::joined;
using test::plain_chain;
using test::plain_door32;
using test::plain_door_sys;
using test::plain_dorinfo;
using test::without_line;

// A finding the file must give: its severity, whose reading it is (none: the file's own) and a
// piece of its text.
struct Expected {
    Severity severity;
    std::optional<Kit> kit;
    // Any part of the finding's text will do, but it must match letter for letter, including case
    // and backquotes.
    std::string text;
};

// These short names keep the rows of the table readable; a row gives severity, reader and text in
// that order.
constexpr Severity counted = Severity::counted;
constexpr Severity note = Severity::note;
// An empty kit is not a wildcard. It matches only findings that belong to no kit, so a kit's
// finding with the same text does not satisfy such a row.
constexpr std::optional<Kit> file = std::nullopt;

// The status must match exactly, while the findings are a minimum: the check may give more than
// those listed. An empty list therefore tests the status alone.
struct BoardCase {
    const char* name;
    // The name alone, without a folder. Its letter case is part of the case, because some kits
    // look for one spelling only, as the findings about files not found in a folder show.
    std::string path;
    std::string bytes;
    // In the table below, 1 goes with the cases that list a counted finding, and 0 with those that
    // list only notes or nothing.
    int status;
    std::vector<Expected> findings;
};

// The line end is part of what is checked. LF alone earns a note, and CR alone a counted finding.
const std::string crlf = "\r\n";
const std::string lf = "\n";

// The table is built anew on each call, so both tests start from the same unchanged cases. Longer
// variants get a name first; short ones are made in place from the plain files.
std::vector<BoardCase> board_cases() {
    const test::Lines wwiv_door_sys = changed(plain_door_sys(), {{1, "COM0"},
                                                                 {7, "N"},
                                                                 {8, "N"},
                                                                 {13, "John Smith"},
                                                                 {14, "X"},
                                                                 {23, "1,2,3"},
                                                                 {27, "Y"},
                                                                 {31, "0"},
                                                                 {37, "00:01"},
                                                                 {40, "N"},
                                                                 {45, "00:01"}});
    const test::Lines enigma_door_sys = changed(plain_door_sys(), {{1, "COM1:"},
                                                                   {2, "57600"},
                                                                   {5, "57600"},
                                                                   {14, "NOPE"},
                                                                   {18, "15360"},
                                                                   {19, "256"},
                                                                   {44, "01:30"}});
    const test::Lines gamesrv_door_sys = changed(plain_door_sys(), {{1, "COM1:"},
                                                                    {2, "57600"},
                                                                    {5, "57600"},
                                                                    {17, "00/00/00"},
                                                                    {23, ""},
                                                                    {24, ""},
                                                                    {26, "0"}});
    // Not const, because the lines are cut to 31 here and then lengthened in place.
    test::Lines padded = first(plain_door_sys(), 31);
    padded.resize(52);
    return {
        {"WWIV's DOOR.SYS: COM0 without its colon, LF",
         "door.sys",
         joined(wwiv_door_sys, lf),
         1,
         {{counted, file, "`COM0` without its colon"},
          {counted, Kit::open_doors, "takes this for a DoorWay file: user `Com0`, 1 minute"},
          {note, file, "LF line ends"}}},
        {"WWIV's door32.sys: the minutes in seconds",
         "door32.sys",
         joined(changed(plain_door32(), {{9, "2700"}}), lf),
         1,
         {{counted, file, "2700 minutes is more than a day"}}},
        {"Synchronet's native DOOR.SYS, LF alone",
         "DOOR.SYS",
         joined(plain_door_sys(), lf),
         0,
         {{note, file, "LF line ends"},
          {note, Kit::open_doors, "does not find DOOR.SYS in a folder"},
          {note, Kit::notorious_pty, "ASCII (taken from line 22, expert mode, `N`)"}}},
        {"Synchronet's 31-line DOOR.SYS padded with 21 empty lines",
         "DOOR.SYS",
         joined(padded, crlf),
         0,
         {{note, file, "lines 32 to 52 are empty: a 31-line file padded"}}},
        {"Synchronet's DOOR32.SYS for a stdio door",
         "DOOR32.SYS",
         joined(changed(plain_door32(), {{2, "-1"}}), crlf),
         1,
         {{counted, Kit::open_doors, "quits: \"Unable to use provided serial port handle.\""},
          {counted, Kit::open_doors, "does not find DOOR32.SYS in a folder"},
          {counted, Kit::godoors, "never finds DOOR32.SYS"}}},
        {"Synchronet's door32.sys for a socket door",
         "door32.sys",
         joined(changed(plain_door32(), {{1, "2"}, {2, "5"}}), lf),
         0,
         {{note, Kit::doorlib, "counts the minutes of line 9 as seconds: 45 s"}}},
        {"Maximus NG's Door.Sys: 31 lines, LF, line 5 N",
         "Door.Sys",
         joined(changed(first(plain_door_sys(), 31), {{5, "N"}, {17, "01/01/90"}}), lf),
         1,
         {{counted, Kit::open_doors, "does not find Door.Sys in a folder"},
          {note, file, "`N` is a word where a number belongs"}}},
        {"Maximus NG's door32.sys: the word ANSI for the emulation",
         "door32.sys",
         joined(changed(plain_door32(), {{10, "ANSI"}}), lf),
         1,
         {{counted, file, "`ANSI` is a word where a number belongs"},
          {counted, Kit::open_doors, "ASCII (line 10 is `ANSI`)"},
          {counted, Kit::rm_door, "ANSI (line 10 is `ANSI`)"},
          {counted, Kit::godoors, "stops (line 10 is not a number: `ANSI`)"},
          {counted, Kit::doorlib, "panics (line 10 is not a number: `ANSI`)"}}},
        {"ENiGMA's DOOR.SYS", "DOOR.SYS", joined(enigma_door_sys, crlf), 0, {}},
        {"GameSrv's door.sys: no line end after the last line",
         "door.sys",
         joined(gamesrv_door_sys, crlf, false),
         0,
         {{note, file, "the last line has no line end"},
          {note, file, "`` is empty, where a number belongs"}}},
        {"GameSrv's door32.sys for AUTODETECT: the emulation line left out",
         "door32.sys",
         joined(without_line(changed(plain_door32(), {{1, "2"}, {2, "5"}}), 10), crlf, false),
         1,
         {{counted, file, "10 lines: short, door32.sys has at least 11"},
          {counted, Kit::open_doors, "no drop file"},
          {counted, Kit::godoors, "stops: lines 9 to 11 are needed"},
          {counted, Kit::rm_door, "node 0 (line 11 is missing)"}}},
        {"ENiGMA's door32.sys: a telnet caller with no handle",
         "door32.sys",
         joined(changed(plain_door32(), {{1, "2"}, {2, "-1"}, {3, "115200"}, {9, "546"}}), crlf),
         1,
         {{counted, Kit::open_doors, "takes socket -1: everything it writes goes nowhere"},
          {note, Kit::doorlib, "counts the minutes of line 9 as seconds: 546 s"}}},
        {"icy_board's DOOR.SYS: 51 lines, the DTE rate left out",
         "DOOR.SYS",
         joined(without_line(changed(plain_door_sys(), {{1, "COM1:"}}), 5), crlf),
         1,
         {{counted, file, "each line holds the next line's field: a line is missing"},
          {counted, Kit::open_doors, "0 minutes (line 19 is `GR`)"},
          {counted, Kit::rm_door, "45 seconds (taken from line 18, seconds left, `45`)"}}},
        {"a 30-line DOOR.SYS",
         "DOOR.SYS",
         joined(first(plain_door_sys(), 30), crlf),
         1,
         {{counted, file, "30 lines: short, DOOR.SYS has at least 31"},
          {counted, Kit::open_doors,
           "no drop file: \"Unable to read door information (drop) file.\""}}},
        {"a DOOR.SYS with CR alone",
         "DOOR.SYS",
         joined(first(plain_door_sys(), 32), "\r"),
         1,
         {{counted, file, "CR alone ends 32 lines"}, {counted, Kit::open_doors, "no drop file"}}},
        {"a door32.sys with CR alone",
         "door32.sys",
         joined(plain_door32(), "\r"),
         1,
         {{counted, Kit::open_doors, "runs locally on its own defaults (60 minutes)"},
          {counted, Kit::godoors, "stops: lines 9 to 11 are needed"},
          {counted, Kit::doorlib, "panics: the file is short"}}},
        {"a door32.sys name of 33 bytes",
         "door32.sys",
         joined(changed(plain_door32(), {{6, std::string(33, 'A')}, {7, std::string(33, 'A')}}),
                crlf),
         1,
         {{counted, Kit::open_doors, "reads line 6 in pieces"},
          {counted, Kit::open_doors, "security 0"},
          {counted, Kit::open_doors, "100 minutes (it reads `100` as line 9)"}}},
        {"a DOOR.SYS with RIP graphics",
         "DOOR.SYS",
         joined(changed(plain_door_sys(), {{20, "RIP"}}), crlf),
         1,
         {{counted, Kit::open_doors, "ASCII (line 20 is `RIP`)"},
          {counted, Kit::rm_door, "ASCII (line 20 is `RIP`)"}}},
        {"ENiGMA's DORINFO1.DEF: graphics 2",
         "DORINFO1.DEF",
         joined(changed(plain_dorinfo(), {{4, "COM1"}, {5, "57600"}, {8, "JOHN"}, {10, "2"}}),
                crlf),
         1,
         {{counted, Kit::rm_door, "ASCII (line 10 is `2`)"},
          {note, Kit::open_doors, "does not find DORINFO1.DEF in a folder"},
          {note, file, "`57600` is not in the form n BAUD,N,8,1"}}},
        {"ENiGMA's DORINFO0.DEF for node 10",
         "DORINFO0.DEF",
         joined(plain_dorinfo(), crlf),
         1,
         {{counted, Kit::open_doors, "(the node in its name is none it looks for)"}}},
        {"Synchronet's DORINFOA.DEF for node 10, 12 lines",
         "DORINFOA.DEF",
         joined(first(plain_dorinfo(), 12), crlf),
         0,
         {{note, Kit::open_doors, "(it looks for dorinfoA.def)"}}},
        {"Maximus NG's Dorinfo1.Def: a blank before the network's 0",
         "Dorinfo1.Def",
         joined(changed(plain_dorinfo(), {{6, " 0"}}), lf),
         1,
         {{counted, Kit::open_doors, "does not find Dorinfo1.Def in a folder"},
          {note, file, "` 0` has a blank beside the number"}}},
        {"a DORINFO1.DEF of 11 lines",
         "dorinfo1.def",
         joined(first(plain_dorinfo(), 11), crlf),
         1,
         {{counted, file, "11 lines: short"},
          {counted, Kit::open_doors, "no drop file"},
          {counted, Kit::rm_door, "0 minutes (line 12 is missing)"}}},
        {"WWIV's chain.txt: KB for a local caller's baud rate",
         "chain.txt",
         joined(changed(plain_chain(), {{7, "      0.00"}, {16, "    2700.00"}, {20, "KB"}}), lf),
         1,
         {{counted, Kit::open_doors,
           "sends no output and reads no key (line 20, the baud rate, "
           "reads as 0: `KB`)"}}},
        {"Synchronet's CHAIN.TXT",
         "CHAIN.TXT",
         joined(first(plain_chain(), 30), crlf),
         1,
         {{counted, Kit::open_doors, "does not find CHAIN.TXT in a folder"}}},
        {"Maximus NG's Chain.Txt: 29 lines of a layout of its own",
         "Chain.Txt",
         joined(first(plain_chain(), 29), lf),
         1,
         {{counted, file, "29 lines: short, chain.txt has at least 30"},
          {counted, Kit::open_doors, "no drop file"}}},
        {"a door.sys in lower case and a plain door32.sys",
         "door.sys",
         joined(plain_door_sys(), crlf),
         0,
         {}},
    };
}

// Looks for one finding that meets all three conditions together. A right text at the wrong
// severity, or from another kit, does not count.
bool found(const FileCheck& check, const Expected& expected) {
    for (const Finding& finding : check.findings) {
        if (finding.severity == expected.severity && finding.kit == expected.kit &&
            finding.text.find(expected.text) != std::string::npos)
            return true;
    }
    return false;
}

// Writes out all findings for a failure message, one to a line, so that a mismatch can be
// understood without running the checker by hand.
std::string listed(const FileCheck& check) {
    std::string text;
    for (const Finding& finding : check.findings) {
        text += finding.severity == Severity::counted ? "  counted " : "  note ";
        // The kit is read only when there is one. A finding of the file's own gets no prefix,
        // which is how the two are told apart in the list.
        text += finding.kit ? std::string(kit_name(*finding.kit)) + ": " : std::string();
        text += finding.text + "\n";
    }
    return text;
}

// The checks do not stop at the first failure, so one run reports every wrong status and every
// missing finding over all the boards. A finding that is not listed goes unnoticed unless it
// changes the status.
TEST(BoardFilesTest, EachGivesItsFindingsAndItsStatus) {
    for (const BoardCase& c : board_cases()) {
        SCOPED_TRACE(c.name);
        // The folder is only part of the path text: the bytes are handed over directly and the
        // test writes no file there.
        const FileCheck check = check_drop_file("/bbs/node1/" + c.path, c.bytes);
        // The status is worked out from the finished check, so a finding whose severity changes
        // can fail here as well as in the search below.
        EXPECT_EQ(check_status(check), c.status) << listed(check);
        for (const Expected& expected : c.findings) {
            EXPECT_TRUE(found(check, expected)) << "missing: " << expected.text << "\n"
                                                << listed(check);
        }
    }
}

// The worst first: every counted finding before every note.
TEST(BoardFilesTest, ProblemsComeBeforeNotes) {
    for (const BoardCase& c : board_cases()) {
        SCOPED_TRACE(c.name);
        // The name is passed without a folder this time. The order must hold for whatever findings
        // come out, so the expected ones are not consulted.
        const FileCheck check = check_drop_file(c.path, c.bytes);
        // With no note among the findings this is the end, the range below is empty and the case
        // passes.
        const auto first_note =
            std::find_if(check.findings.begin(), check.findings.end(),
                         [](const Finding& f) { return f.severity == Severity::note; });
        // From the first note onward nothing may be counted: counted, note, note passes, while
        // counted, note, counted fails. The order inside each group is left open.
        EXPECT_TRUE(std::none_of(first_note, check.findings.end(), [](const Finding& f) {
            return f.severity == Severity::counted;
        })) << listed(check);
    }
}

}  // namespace
}  // namespace briskelm
