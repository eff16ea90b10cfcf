// The report's exact bytes, the form of the call site, and when the key prompt is due.
#include "runtime/report.h"

#include <gtest/gtest.h>

namespace briskelm {
namespace {

// Pins down the text of an ending and the choice made after it. report_text sets a CR LF before
// and after the message and adds module and call site, which it leaves out for a start-up failure.
// call_site_text forms the address, and key_prompt_due decides from the key and the two
// redirections whether a key is awaited.
TEST(Report, OrdinaryErrorNamesModuleAndCallSite) {
    EXPECT_EQ(report_text(error::permission_denied, CallSite{0x1F3A, 0x00A4}),
              "\r\nPermission denied in module BRISKELM at address 1F3A:00A4\r\n");
}

// A run that writes several files names the one that failed, behind the call site.
TEST(Report, TheFileThatFailedIsNamedLast) {
    EXPECT_EQ(
        report_text(error::path_file_access_error, CallSite{0x1F3A, 0x0084}, "door32.sys"),
        "\r\nPath/File access error in module BRISKELM at address 1F3A:0084 (door32.sys)\r\n");
    // The longest file name with the longest file error still fits a line of 80 columns.
    EXPECT_LE(report_text(error::path_file_access_error, CallSite{}, "DORINFOA.DEF").size(),
              80u + 4);
}

// String space corrupt (class 90h), the one run-time failure of the table: raised by nothing
// here, but a key of its class is still reported with its location.
constexpr ErrorKey string_space_corrupt = 0x9000;

TEST(Report, ClassOfARunTimeFailureHasALocationToo) {
    EXPECT_EQ(report_text(string_space_corrupt, CallSite{0x1F3A, 0x0012}),
              "\r\nString space corrupt in module BRISKELM at address 1F3A:0012\r\n");
}

TEST(Report, StartUpFailureIsTheMessageAlone) {
    EXPECT_EQ(report_text(error::first_start_up_failure, CallSite{0x1F3A, 0x0012}),
              "\r\nRequires DOS 2.10 or later\r\n");
}

TEST(Report, LineLengths) {
    struct Case {
        ErrorKey key;
        std::size_t length;  // of the line between the two line ends
    };
    const Case cases[] = {
        {error::permission_denied, 57},
        {0x0010, 66},  // String formula too complex, the longest: never wraps on 80 columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(report_text(c.key, CallSite{}).size(), c.length + 4);
    }
}

// Small numbers must keep their leading zeros, since the line lengths above count on a fixed
// width.
TEST(CallSiteText, FourUpperCaseHexDigitsEachSide) {
    struct Case {
        CallSite site;
        const char* text;
    };
    const Case cases[] = {
        {{0x0000, 0x0000}, "0000:0000"},
        {{0x1F3A, 0x00EF}, "1F3A:00EF"},
        {{0xABCD, 0xFFFF}, "ABCD:FFFF"},
        {{0x0001, 0x1000}, "0001:1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(call_site_text(c.site), c.text);
    }
}

TEST(KeyPrompt, DueOnlyAfterAnErrorOrBreakWithBothHandlesOnTheTerminal) {
    struct Case {
        const char* name;
        ErrorKey key;
        bool input_redirected;
        bool output_redirected;
        bool due;
    };
    const Case cases[] = {
        {"error at the terminal", error::disk_full, false, false, true},
        {"break at the terminal", error::break_key, false, false, true},
        {"run-time failure at the terminal", string_space_corrupt, false, false, true},
        {"highest key before start-up failures", 0x97FF, false, false, true},
        {"normal end", 0, false, false, false},
        {"start-up failure", error::first_start_up_failure, false, false, false},
        {"error, input redirected", error::disk_full, true, false, false},
        {"error, output redirected", error::disk_full, false, true, false},
        {"error, both redirected", error::disk_full, true, true, false},
        {"break, input redirected", error::break_key, true, false, false},
        {"break, output redirected", error::break_key, false, true, false},
        {"normal end, both redirected", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key_prompt_due(c.key, c.input_redirected, c.output_redirected), c.due);
    }
}

}  // namespace
}  // namespace briskelm
