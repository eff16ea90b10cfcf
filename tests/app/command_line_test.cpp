// What the arguments ask for: the run's options (the last of a repeated one winning), --help
// and --version, and the refusal of any argument that is wrong, wherever it stands.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/format_options.h"
#include "support/read_arguments.h"
#include "support/run_options_with.h"

namespace briskelm {
namespace {

using test::operand;
using test::option;
using test::unrecognized;

using Kind = ReadArgument::Kind;
using test::options_with;

// The arguments arrive already sorted into options, operands and unrecognized ones, so these tests
// begin after the spelling has been read. The version is fixed here, and the version tests look
// for it in the answer.
CommandLine read(const std::vector<ReadArgument>& arguments) {
    return read_command_line(arguments, "9.8.7");
}

// The whole of standard error for a refusal, so comparing with it also rules out extra text.
// refusal("--utf8 needs a door") gives "briskelm: --utf8 needs a door" and then the line that
// points to --help.
std::string refusal(const std::string& message) {
    return "briskelm: " + message + "\nTry 'briskelm --help'.\n";
}

TEST(CommandLine, NoArgumentsRunWithTheDefaultCaller) {
    const CommandLine none = read({});
    EXPECT_TRUE(none.run);
    // The values are also spelled out below, because this comparison alone would follow any change
    // to the defaults in RunOptions.
    EXPECT_EQ(none.options, RunOptions{});
    EXPECT_FALSE(none.options.door32);
    // Unset is not the same as 0: --time-left 0 is accepted and stored as 0.
    EXPECT_EQ(none.options.minutes_left, std::nullopt);
    EXPECT_EQ(none.options.security_level, 255);
    EXPECT_EQ(none.options.node, 1);
    EXPECT_TRUE(none.options.ansi);
    EXPECT_EQ(none.standard_output, "");
    EXPECT_EQ(none.standard_error, "");
}

TEST(CommandLine, EachOptionSetsItsValueAndTheLastOfARepeatedOneWins) {
    struct Case {
        const char* name;
        std::vector<ReadArgument> arguments;
        // The complete options, not just the changed one, so an option that disturbs another's
        // value fails its case.
        RunOptions options;
    };
    // The last case fills RunOptions by position, so it depends on the order of the first members:
    // door32, minutes_left, security_level, node, ansi. In the repeated case the node is 9 and
    // then 3, the time 1440 and then 5, which leaves 3 and 5. Node 1 is also the default, so that
    // case shows only that the lowest value is accepted.
    const Case cases[] = {
        {"--door32", {option(Option::door32)}, options_with([](auto& o) { o.door32 = true; })},
        {"--ascii", {option(Option::ascii)}, options_with([](auto& o) { o.ansi = false; })},
        {"--time-left lowest", {option(Option::time_left, "0")}, options_with([](auto& o) {
             o.minutes_left = 0;
         })},
        {"--time-left highest", {option(Option::time_left, "1440")}, options_with([](auto& o) {
             o.minutes_left = 1440;
         })},
        {"--security lowest", {option(Option::security, "0")}, options_with([](auto& o) {
             o.security_level = 0;
         })},
        {"--security highest", {option(Option::security, "65535")}, options_with([](auto& o) {
             o.security_level = 65535;
         })},
        {"--node lowest", {option(Option::node, "1")}, options_with([](auto& o) { o.node = 1; })},
        {"--node highest", {option(Option::node, "255")}, options_with([](auto& o) {
             o.node = 255;
         })},
        {"leading zeros", {option(Option::node, "007")}, options_with([](auto& o) { o.node = 7; })},
        {"repeated: the last wins",
         {option(Option::node, "9"), option(Option::time_left, "1440"),
          option(Option::security, "1"), option(Option::node, "3"), option(Option::time_left, "5")},
         options_with([](auto& o) {
             o.minutes_left = 5;
             o.security_level = 1;
             o.node = 3;
         })},
        {"all of them",
         {option(Option::door32), option(Option::time_left, "5"), option(Option::security, "10"),
          option(Option::node, "2"), option(Option::ascii)},
         {true, 5, 10, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine answer = read(c.arguments);
        EXPECT_TRUE(answer.run);
        EXPECT_EQ(answer.options, c.options);
        EXPECT_EQ(answer.standard_error, "");
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    struct Case {
        const char* name;
        std::vector<ReadArgument> arguments;
        // Only the start is compared, as the help is long and has a test of its own.
        std::string starts;
    };
    // With both given, the one that stands first is answered. An ordinary option before --help
    // does not prevent the answer.
    const Case cases[] = {
        {"help", {option(Option::help)}, "Usage: briskelm [OPTION]... [--] [DOOR [ARGUMENT]...]\n"},
        {"version", {option(Option::version)}, "briskelm 9.8.7\n"},
        {"the first of the two",
         {option(Option::version), option(Option::help)},
         "briskelm 9.8.7\n"},
        {"among options", {option(Option::node, "4"), option(Option::help)}, "Usage: briskelm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        EXPECT_TRUE(answer.standard_output.starts_with(c.starts)) << answer.standard_output;
        EXPECT_EQ(answer.standard_error, "");
        EXPECT_EQ(answer.exit_status, 0);
    }
    // The loop checks only how an answer starts; this shows that nothing follows the version line.
    EXPECT_EQ(read({option(Option::version)}).standard_output, "briskelm 9.8.7\n");
}

TEST(CommandLine, TheHelpListsEveryOptionAndItsRange) {
    const std::string help = read({option(Option::help)}).standard_output;
    // Walks the option table itself, so an option added there without a mention in the help fails
    // here.
    for (const OptionSpelling& spelling : option_table) {
        SCOPED_TRACE(spelling.long_name);
        EXPECT_NE(help.find(std::string("--") + spelling.long_name), std::string::npos);
        if (spelling.takes_value && !is_format_option(spelling.option) &&
            spelling.option != Option::comm) {  // comm: a word
            // For --node the text looked for is "1 to 255", the same form the refusals use, so the
            // help and the messages both have to agree with the table.
            const std::string range =
                std::to_string(spelling.lowest) + " to " + std::to_string(spelling.highest);
            EXPECT_NE(help.find(range), std::string::npos) << range;
        }
    }
    EXPECT_NE(help.find("man briskelm"), std::string::npos);
    // Each pass takes one line, and start moves to just past its newline. This counts on the help
    // ending in a newline.
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = help.find('\n', start);
        // Counted in bytes without the newline, so a line of exactly 80 still passes.
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
        start = end + 1;
    }
}

TEST(CommandLine, AWrongArgumentAnywhereIsRefusedOnStandardError) {
    struct Case {
        const char* name;
        std::vector<ReadArgument> arguments;
        // Without the program's name and the hint, which refusal() adds.
        std::string message;
    };
    // A wrong argument beats --help, before or after it, and of two wrong ones the first is
    // reported. Control bytes are shown as text: ESC comes out as \x1B and DEL as \x7F, while the
    // UTF-8 bytes of a letter pass unchanged. Placeholder names are matched by case, so {DOORSYS}
    // is unknown though {doorsys} is not. An overridden value is still checked: --node 0 is
    // refused even though the later --node 5 would have won.
    const Case cases[] = {
        {"an unknown option", {unrecognized("--bogus")}, "unrecognized argument '--bogus'"},
        {"an empty argument", {unrecognized("")}, "unrecognized argument ''"},
        {"no terminal command reaches the screen",
         {unrecognized("a\x1b[2Jb\x7f")},
         "unrecognized argument 'a\\x1B[2Jb\\x7F'"},
        {"UTF-8 as it is", {unrecognized("J\xc3\xb6rg")}, "unrecognized argument 'J\xc3\xb6rg'"},
        {"after help",
         {option(Option::help), unrecognized("--bogus")},
         "unrecognized argument '--bogus'"},
        {"after a good option",
         {option(Option::ascii), unrecognized("x")},
         "unrecognized argument 'x'"},
        {"the first of two",
         {unrecognized("-a"), unrecognized("-b")},
         "unrecognized argument '-a'"},
        {"an unknown placeholder of the door",
         {operand("./door"), operand("-D{doorsys}{bogus}")},
         "unknown placeholder '{bogus}' for the door ({doorsys} {door32} {dorinfo} {chain} {dir} "
         "{node} {handle})"},
        {"an unknown placeholder even after help",
         {option(Option::help), operand("./door"), operand("{DOORSYS}")},
         "unknown placeholder '{DOORSYS}' for the door ({doorsys} {door32} {dorinfo} {chain} {dir} "
         "{node} {handle})"},
        {"door32.sys not written",
         {operand("./door"), operand("{door32}")},
         "{door32} needs --door32"},
        {"--utf8 without a door", {option(Option::utf8)}, "--utf8 needs a door"},
        {"--quiet without a door", {option(Option::quiet)}, "--quiet needs a door"},
        {"a missing value",
         {{Kind::missing_value, Option::node, {}}},
         "missing value for --node (1 to 255)"},
        {"an unwanted value",
         {{Kind::unwanted_value, Option::door32, {}}},
         "--door32 takes no value"},
        {"a repeated option whose first value is wrong",
         {option(Option::node, "0"), option(Option::node, "5")},
         "invalid value '0' for --node (1 to 255)"},
        {"a bad value shown safely",
         {option(Option::security, "\x1b")},
         "invalid value '\\x1B' for --security (0 to 65535)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        EXPECT_EQ(answer.exit_status, 2);
        // Holds also for the cases that ask for help: an error is not mixed with the help text.
        EXPECT_EQ(answer.standard_output, "");
        EXPECT_EQ(answer.standard_error, refusal(c.message));
    }
}

// The door's words are kept as given: --help among them is not answered, and {door32} is not
// filled in at this stage. It is accepted because --door32 is asked for as well. {not a word}
// passes too, unlike {bogus} in the test above, so not everything in braces is taken for a
// placeholder.
TEST(CommandLine, TheFirstOperandAndEverythingAfterItAreTheDoorsWords) {
    const CommandLine answer =
        read({option(Option::door32), option(Option::quiet), operand("./door"), operand("--help"),
              operand("-D"), operand("{door32}"), operand("{not a word}")});
    EXPECT_TRUE(answer.run);
    EXPECT_TRUE(answer.options.door32);
    // By position: the words, then utf8, then quiet. The --utf8 request below has the two flags
    // the other way round, so mixing them up would show.
    EXPECT_EQ(answer.door,
              (DoorRequest{{"./door", "--help", "-D", "{door32}", "{not a word}"}, false, true}));
    EXPECT_EQ(answer.standard_output, "");
    EXPECT_EQ(answer.standard_error, "");
    const CommandLine utf8 = read({option(Option::utf8), operand("door")});
    EXPECT_EQ(utf8.door, (DoorRequest{{"door"}, true, false}));
    // Without an operand the request equals a default one, which is how a run with no door looks.
    EXPECT_EQ(read({}).door, DoorRequest{});
}

TEST(CommandLine, AValueMustBeADecimalNumberInTheOptionsRange) {
    struct Case {
        Option option;
        const char* value;
    };
    // The values just outside the ranges are here, such as 1441, 65536, 0 and 256 for the node;
    // the accepted ends are tested further up. Others are forms that a lenient number reader might
    // take: a plus sign, a space on either side, a hex prefix, a unit or a fraction after the
    // digits. The long row of nines does not fit in 64 bits and must be refused, not wrapped into
    // the range.
    const Case cases[] = {
        {Option::time_left, "1441"}, {Option::time_left, "-1"},
        {Option::time_left, ""},     {Option::time_left, "5m"},
        {Option::security, "65536"}, {Option::security, "+5"},
        {Option::security, " 5"},    {Option::security, "5 "},
        {Option::security, "0x10"},  {Option::security, "99999999999999999999999"},
        {Option::node, "0"},         {Option::node, "256"},
        {Option::node, "1.5"},       {Option::node, "\xd9\xa3"},  // an Arabic-Indic three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each option used in the cases needs its entry in option_table, since the result of the
        // search is dereferenced at once.
        const OptionSpelling& spelling =
            *std::find_if(option_table.begin(), option_table.end(),
                          [&](const OptionSpelling& s) { return s.option == c.option; });
        const CommandLine answer = read({option(c.option, c.value)});
        EXPECT_FALSE(answer.run);
        EXPECT_EQ(answer.exit_status, 2);
        // For the first case this is "invalid value '1441' for --time-left (0 to 1440)". The value
        // can be quoted just as it was given, spaces included, because no case here holds a
        // control byte.
        EXPECT_EQ(answer.standard_error,
                  refusal(std::string("invalid value '") + c.value + "' for --" +
                          spelling.long_name + " (" + std::to_string(spelling.lowest) + " to " +
                          std::to_string(spelling.highest) + ")"));
    }
}

}  // namespace
}  // namespace briskelm

namespace briskelm {
namespace {

// briskelm --check [--json] FILE...: the operands are the files, in order; nothing is run.
TEST(CheckCommandLine, TheOperandsAreTheFilesToJudge) {
    struct Case {
        const char* name;
        std::vector<ReadArgument> arguments;
        // The files in their order, then whether --json was given.
        CheckRequest request;
    };
    // --check changes what operands mean wherever it stands: in the second case "a" comes before
    // it and is still a file, not a door. A lone "-" is kept in the list like a name, and
    // repeating --check adds nothing.
    const Case cases[] = {
        {"one file", {option(Option::check), operand("DOOR.SYS")}, {{"DOOR.SYS"}, false}},
        {"files before and after, and --json anywhere",
         {operand("a"), option(Option::json), option(Option::check), operand("b"), operand("-")},
         {{"a", "b", "-"}, true}},
        {"repeated", {option(Option::check), option(Option::check), operand("a")}, {{"a"}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine answer = read(c.arguments);
        // A check is not a run: run stays false and the request travels in check. So run being
        // false does not by itself mean a refusal; check has to be looked at too.
        EXPECT_FALSE(answer.run);
        // Has to hold before the optional is dereferenced below.
        ASSERT_TRUE(answer.check.has_value());
        EXPECT_EQ(*answer.check, c.request);
        EXPECT_EQ(answer.standard_output + answer.standard_error, "");
    }
}

TEST(CheckCommandLine, RefusalsHelpAndVersion) {
    struct Case {
        const char* name;
        std::vector<ReadArgument> arguments;
        std::string message;  // empty: the help is answered
    };
    // An option of a run is refused for being there at all, ahead of any complaint about its
    // value: --time-left without one is told that it does not go with --check, not that its value
    // is missing. The help case names no file and is still answered, so the need for a FILE does
    // not stand in the way of --help.
    const Case cases[] = {
        {"no file", {option(Option::check)}, "--check needs at least one FILE"},
        {"--json alone", {option(Option::json), operand("a")}, "--json goes only with --check"},
        {"a run's option",
         {option(Option::check), option(Option::node, "3"), operand("a")},
         "--node does not go with --check"},
        {"a run's option without its value",
         {option(Option::check), {Kind::missing_value, Option::time_left, {}}},
         "--time-left does not go with --check"},
        {"an unknown option",
         {option(Option::check), unrecognized("--bogus"), operand("a")},
         "unrecognized argument '--bogus'"},
        {"--check given a value",
         {{Kind::unwanted_value, Option::check, {}}, operand("a")},
         "--check takes no value"},
        {"help", {option(Option::check), option(Option::help)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        // Neither a refusal nor the help may leave a request behind, or a caller that looks at
        // check would go on to judge files.
        EXPECT_FALSE(answer.check.has_value());
        if (c.message.empty()) {
            EXPECT_EQ(answer.exit_status, 0);
            // The help has to show the form with --check too, since the same text answers in both
            // modes.
            EXPECT_NE(answer.standard_output.find("--check FILE..."), std::string::npos);
        } else {
            EXPECT_EQ(answer.exit_status, 2);
            EXPECT_EQ(answer.standard_error, refusal(c.message));
        }
    }
}

}  // namespace
}  // namespace briskelm
