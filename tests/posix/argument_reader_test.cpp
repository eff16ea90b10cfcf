// The command line read by getopt_long's conventions: every argument in its place, the forms of
// a value, groups of short options, "--", and what is refused without a word printed.
#include "posix/inputs/argument_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/read_arguments.h"

namespace briskelm {
namespace {

using test::operand;
using test::option;
using test::unrecognized;

using Kind = ReadArgument::Kind;

}  // namespace

// A failing case shows what was read.
void PrintTo(const ReadArgument& a, std::ostream* out) {
    *out << "{kind " << static_cast<int>(a.kind) << ", option " << static_cast<int>(a.option)
         << ", '" << a.text << "'}";
}

namespace {

// The list is taken by value because the reading needs writable char* strings with the program's
// name in front; the table's row stays as it was. For {"-h"} the reader gets a count of 2 and an
// array of three pointers: "briskelm", "-h" and the null that ends it.
std::vector<ReadArgument> read(std::vector<std::string> arguments) {
    // This must come before the pointers are gathered: an insertion can move the strings, and
    // pointers taken earlier would dangle.
    arguments.insert(arguments.begin(), "briskelm");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // As in main's argv, a null pointer follows the last argument and is not counted, so the count
    // comes from arguments and not from argv.
    argv.push_back(nullptr);
    return read_arguments(static_cast<int>(arguments.size()), argv.data());
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<ReadArgument> read;
};

// Results need not match arguments one for one: "-hV" gives two, "--node" and "7" give one, and a
// "--" ahead of the operands gives none. A refused group still yields its known letters: "-xhyx"
// is reported whole at the first x, then h is read as help, and the later y and x add nothing.
const Case cases[] = {
    {"nothing", {}, {}},
    {"each option",
     {"--door32", "--time-left=5", "--security", "10", "--node=3", "--ascii"},
     {option(Option::door32), option(Option::time_left, "5"), option(Option::security, "10"),
      option(Option::node, "3"), option(Option::ascii)}},
    {"help and version, long and short",
     {"-h", "--help", "-V", "--version"},
     {option(Option::help), option(Option::help), option(Option::version),
      option(Option::version)}},
    {"a group of short options", {"-hV"}, {option(Option::help), option(Option::version)}},
    {"an unknown letter in a group", {"-hx"}, {option(Option::help), unrecognized("-hx")}},
    {"a group with several unknown letters is refused once",
     {"-xhyx", "-zz"},
     {unrecognized("-xhyx"), option(Option::help), unrecognized("-zz")}},
    // The first operand starts the door's words: the options after it are the door's.
    {"options after the first operand are operands",
     {"--ascii", "./door", "--door32", "-D", "{doorsys}", "--", "-h"},
     {option(Option::ascii), operand("./door"), operand("--door32"), operand("-D"),
      operand("{doorsys}"), operand("--"), operand("-h")}},
    {"after -- every argument is an operand",
     {"--ascii", "--", "-h", "--door32"},
     {option(Option::ascii), operand("-h"), operand("--door32")}},
    {"a lone - and an empty argument are operands", {"-", ""}, {operand("-"), operand("")}},
    {"repeated options, each read",
     {"--node=2", "--node", "7"},
     {option(Option::node, "2"), option(Option::node, "7")}},
    {"an empty value", {"--node="}, {option(Option::node, "")}},
    {"a value that looks like an option is the value",
     {"--node", "--door32"},
     {option(Option::node, "--door32")}},
    {"a value with = in it", {"--security==5"}, {option(Option::security, "=5")}},
    {"a missing value",
     {"--door32", "--time-left"},
     {option(Option::door32), {Kind::missing_value, Option::time_left, {}}}},
    {"a value for an option that takes none",
     {"--ascii=yes", "--help=x"},
     {{Kind::unwanted_value, Option::ascii, {}}, {Kind::unwanted_value, Option::help, {}}}},
    {"unknown long and short options",
     {"--securityX", "--bogus=1", "-x"},
     {unrecognized("--securityX"), unrecognized("--bogus=1"), unrecognized("-x")}},
    // getopt_long takes a unique prefix for the option; here an option is spelled in full.
    {"abbreviations",
     {"--sec=5", "--no", "3", "--d", "--h", "--time"},
     {unrecognized("--sec=5"), unrecognized("--no"), unrecognized("--d"), unrecognized("--h"),
      unrecognized("--time")}},
    {"short forms of long-only options do not exist",
     {"-n", "5"},
     {unrecognized("-n"), operand("5")}},
    {"the door's own options",
     {"-q", "--utf8", "--quiet"},
     {option(Option::quiet), option(Option::utf8), option(Option::quiet)}},
};

TEST(ArgumentReaderTest, ReadsEveryArgumentInItsPlace) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.arguments), c.read);
    }
}

TEST(ArgumentReaderTest, EachReadingStartsAfreshAndPrintsNothing) {
    // A reading that stopped inside a group or at an error leaves nothing behind for the next.
    testing::internal::CaptureStderr();
    // Three results: help and the refused group from "-hx", then the refused "--bogus".
    EXPECT_EQ(read({"-hx", "--bogus"}).size(), 3u);
    EXPECT_EQ(read({"--node=4"}), std::vector<ReadArgument>{option(Option::node, "4")});
    EXPECT_EQ(read({"-V"}), std::vector<ReadArgument>{option(Option::version)});
    // The capture began before the first reading, so this covers both refusals, where getopt_long
    // itself would print a message unless opterr is 0.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// GNU getopt_long moves operands behind the options unless POSIXLY_CORRECT is set, when it stops
// at the first operand. Here both passes must give the same: "--door32" after "name" stays an
// operand.
TEST(ArgumentReaderTest, OptionsAfterAnOperandAreTheDoorsWhateverPosixlyCorrectSays) {
    for (const bool posixly_correct : {false, true}) {
        if (posixly_correct) setenv("POSIXLY_CORRECT", "1", 1);
        // The result is kept so that the variable can be removed before the comparison and does
        // not reach later tests.
        const auto read_then = read({"--ascii", "name", "--door32"});
        unsetenv("POSIXLY_CORRECT");
        // The outer parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ(read_then, (std::vector<ReadArgument>{option(Option::ascii), operand("name"),
                                                        operand("--door32")}));
    }
}

}  // namespace
}  // namespace briskelm
