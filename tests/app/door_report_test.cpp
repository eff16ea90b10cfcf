// The report of what a door wrote back: field by field, by the names of the table that writes
// the files, and how the door ended.
#include "app/door_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/drop_file_bytes.h"

namespace briskelm {
namespace {

const std::string written = test::expected_drop_file("JOHN SMITH", "01/01/27");

// DOOR.SYS as a run for John Smith on 1 January 2027 writes it.
DropFile door_sys() {
    MainTexts texts;
    texts.user_name = "John Smith";
    texts.drop_date = "01/01/27";
    return drop_files_for(texts, {}).front();
}

// The file as the C kit writes it back: 31 lines, the first 11 ended by CR LF and the rest by
// LF, line 11 cut to 25 characters, the seconds left of line 18 lowered.
std::string as_the_c_kit_writes_it() {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < written.size();) {
        const std::size_t end = written.find("\r\n", from);
        lines.push_back(written.substr(from, end - from));
        from = end + 2;
    }
    lines.resize(31);
    lines[10].resize(25);
    lines[17] = "13560";
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i < 11 ? "\r\n" : "\n");
    return bytes;
}

// The bytes compared are the file as the run writes it.
TEST(DoorReport, TheFileAsTheRunWroteItIsTheOneCompared) {
    ASSERT_EQ(drop_file_bytes(door_sys()), written);
}

TEST(DoorReport, WhatTheCKitWritesBackFieldByField) {
    EXPECT_EQ(drop_file_report(door_sys(), as_the_c_kit_writes_it()),
              "DOOR.SYS: changed by the door\n"
              "  line count: 32 -> 31\n"
              "  line ends: CR LF -> 11 CR LF, 20 LF\n"
              "  line 11, calling from: BRISKELM drop maker, Briskelm Software -> BRISKELM drop "
              "maker, Bris\n"
              "  line 18, seconds left: 13581 -> 13560\n"
              "  line 32, birth date: removed (was 09/09/09)\n");
}

TEST(DoorReport, UnchangedRemovedAddedAndUnsafeBytes) {
    struct Case {
        const char* name;
        std::optional<std::string> after;
        std::string report;
    };
    const Case cases[] = {
        {"unchanged", written, "DOOR.SYS: unchanged\n"},
        {"removed", std::nullopt, "DOOR.SYS: removed by the door\n"},
        {"a line added without a line end", written + "EXTRA",
         "DOOR.SYS: changed by the door\n"
         "  line count: 32 -> 33\n"
         "  line ends: CR LF -> 32 CR LF, 1 none\n"
         "  line 33, main directory: added: EXTRA\n"},
        {"only the line ends",
         [] {
             std::string lf;
             for (const char c : written) {
                 if (c != '\r') lf += c;
             }
             return lf;
         }(),
         "DOOR.SYS: changed by the door\n"
         "  line ends: CR LF -> LF\n"},
        {"a control byte is shown, not sent",
         [] {
             std::string changed = written;
             changed.replace(changed.find("JOHN SMITH"), 10, "JOHN\x1b[2J");
             return changed;
         }(),
         "DOOR.SYS: changed by the door\n"
         "  line 10, user's full name: JOHN SMITH -> JOHN\\x1B[2J\n"},
        {"emptied", std::string(),
         "DOOR.SYS: changed by the door\n"
         "  line count: 32 -> 0\n"
         "  line ends: CR LF -> no lines\n"
         "  line 1, communications port: removed (was COM0:)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = drop_file_report(door_sys(), c.after);
        if (std::string(c.name) == "emptied") {
            EXPECT_TRUE(report.starts_with(c.report)) << report;
            EXPECT_NE(report.find("  line 32, birth date: removed (was 09/09/09)\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(report, c.report);
        }
    }
}

TEST(DoorReport, TheDoorsEndingAndHowLongItRan) {
    EXPECT_EQ(door_ending_report({3, 0, {}, std::chrono::milliseconds(4249)}),
              "door: exit status 3, ran 4.2 s\n");
    EXPECT_EQ(door_ending_report({0, 0, {}, std::chrono::milliseconds(40)}),
              "door: exit status 0, ran 0.0 s\n");
    EXPECT_EQ(door_ending_report({143, 15, "TERM", std::chrono::milliseconds(125'960)}),
              "door: ended by signal 15 (SIGTERM), status 143, ran 126.0 s\n");
    EXPECT_EQ(door_ending_report({162, 34, {}, std::chrono::milliseconds(500)}),
              "door: ended by signal 34, status 162, ran 0.5 s\n");
}

}  // namespace
}  // namespace briskelm
