// The program's arguments: --help, --version, and the refusal of every other one.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace briskelm {
namespace {

CommandLine read(std::vector<std::string_view> arguments) {
    return read_command_line(arguments, "9.8.7");
}

TEST(CommandLine, NoArgumentsRun) {
    const CommandLine none = read({});
    EXPECT_TRUE(none.run);
    EXPECT_EQ(none.standard_output, "");
    EXPECT_EQ(none.standard_error, "");
    EXPECT_TRUE(read({"--"}).run);
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string starts;
    };
    const Case cases[] = {
        {{"-h"}, "Usage: briskelm [OPTION]\n"},
        {{"--help"}, "Usage: briskelm [OPTION]\n"},
        {{"--help", "--bogus"}, "Usage: briskelm [OPTION]\n"},  // the first argument decides
        {{"-V"}, "briskelm 9.8.7\n"},
        {{"--version"}, "briskelm 9.8.7\n"},
        {{"--", "-h"}, ""},  // after "--" an argument is an operand: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        if (c.starts.empty()) continue;
        EXPECT_TRUE(answer.standard_output.starts_with(c.starts)) << answer.standard_output;
        EXPECT_EQ(answer.standard_error, "");
        EXPECT_EQ(answer.exit_status, 0);
    }
    EXPECT_EQ(read({"-V"}).standard_output, "briskelm 9.8.7\n");
    EXPECT_NE(read({"-h"}).standard_output.find("man briskelm"), std::string::npos);
}

TEST(CommandLine, EveryOtherArgumentIsRefusedOnStandardError) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string shown;
    };
    const Case cases[] = {
        {{"-x"}, "-x"},
        {{"--helpme"}, "--helpme"},
        {{"--he"}, "--he"},  // no abbreviations
        {{"-hV"}, "-hV"},
        {{"DOOR.SYS"}, "DOOR.SYS"},
        {{""}, ""},
        {{"-"}, "-"},
        {{"--", "name"}, "name"},
        {{"name", "--help"}, "name"},
        {{"a\x1b[2Jb\x7f"}, "a\\x1B[2Jb\\x7F"},  // no terminal command reaches the screen
        {{"J\xc3\xb6rg"}, "J\xc3\xb6rg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        EXPECT_EQ(answer.exit_status, 2);
        EXPECT_EQ(answer.standard_output, "");
        EXPECT_EQ(answer.standard_error,
                  "briskelm: unrecognized argument '" + c.shown + "'\nTry 'briskelm --help'.\n");
    }
}

}  // namespace
}  // namespace briskelm
