// Every file this program writes, with every option, passes the checker with no problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drop_file.h"
#include "check/check_drop_file.h"
#include "tests/support/run_options_with.h"

namespace briskelm {
namespace {

using test::options_with;

std::vector<RunOptions> every_option() {
    // Every format written, with the one option changed.
    const auto door32_and = [](auto change) {
        return options_with([&](RunOptions& o) {
            o.door32 = o.dorinfo = o.chain = true;
            change(o);
        });
    };
    return {
        RunOptions{},
        door32_and([](RunOptions&) {}),
        door32_and([](RunOptions& o) { o.minutes_left = 0; }),
        door32_and([](RunOptions& o) { o.minutes_left = 1; }),
        door32_and([](RunOptions& o) { o.minutes_left = 1440; }),
        door32_and([](RunOptions& o) { o.security_level = 0; }),
        door32_and([](RunOptions& o) { o.security_level = 255; }),  // chain.txt's highest
        door32_and([](RunOptions& o) { o.node = 10; }),
        door32_and([](RunOptions& o) { o.node = 255; }),
        door32_and([](RunOptions& o) { o.ansi = false; }),
        door32_and([](RunOptions& o) { o.door_sys_lines = 31; }),
        door32_and([](RunOptions& o) { o.door_sys_lines = 52; }),
    };
}

// Names as the line editor gives them: plain, empty, code page 437 letters, the longest that
// every kit reads in both files (32 bytes: a C kit's door32.sys buffer takes no more).
std::vector<Text> names() {
    return {"john smith", "", "J\x82r\x93me \x99zil", std::string(32, 'a')};
}

TEST(OwnFilesTest, NoProblemInAnyFileWritten) {
    for (const Text& name : names()) {
        for (const RunOptions& options : every_option()) {
            const MainTexts texts{name, "12-30-2026", "12/30/26"};
            for (const DropFile& file : drop_files_for(texts, options)) {
                SCOPED_TRACE(file.file_name + " for '" + name + "'");
                const FileCheck check = check_drop_file(file.file_name, drop_file_bytes(file));
                EXPECT_EQ(check_status(check), 0);
                for (const Finding& finding : check.findings) {
                    EXPECT_EQ(finding.severity, Severity::note) << finding.text;
                }
                EXPECT_EQ(check.format, file.format->name);
                EXPECT_TRUE(check.format_by_name);
            }
        }
    }
}

}  // namespace
}  // namespace briskelm
