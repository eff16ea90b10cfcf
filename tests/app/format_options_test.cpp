// The drop-format options on the command line: their values, the list of boards, and the
// combinations refused before anything is drawn or written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drop_formats.h"
#include "support/read_arguments.h"
#include "support/run_options_with.h"

namespace briskelm {
namespace {

using test::option;
using test::options_with;

// No expectation below contains the text 9.8.7, so it is fixed here and the tests pass their
// arguments alone.
CommandLine read(const std::vector<ReadArgument>& arguments) {
    return read_command_line(arguments, "9.8.7");
}

// Each case compares the complete options with the defaults plus one change, so an argument that
// sets its own member but also disturbs another one fails too.
TEST(FormatOptions, EachSetsItsValueAndTheLastOfARepeatedOneWins) {
    struct Case {
        const char* name;
        std::vector<ReadArgument> arguments;
        RunOptions options;
    };
    const BoardProfile* wwiv = find_board_profile("wwiv");
    const BoardProfile* gamesrv = find_board_profile("gamesrv");
    // This pointer becomes part of the expected options below. The test stops here if the name is
    // unknown, since a comparison against a null board would say nothing about the option.
    ASSERT_NE(wwiv, nullptr);
    // The lambda given to options_with changes only the member under test. The lambdas for boards
    // capture the pointers looked up above. In the last case gamesrv must replace wwiv, because a
    // repeated option keeps its last value.
    const Case cases[] = {
        {"--dorinfo", {option(Option::dorinfo)}, options_with([](auto& o) { o.dorinfo = true; })},
        {"--chain", {option(Option::chain)}, options_with([](auto& o) { o.chain = true; })},
        {"--doorsys=31", {option(Option::doorsys, "31")}, options_with([](auto& o) {
             o.door_sys_lines = 31;
         })},
        {"--doorsys=32", {option(Option::doorsys, "32")}, options_with([](auto& o) {
             o.door_sys_lines = 32;
         })},
        {"--doorsys=52", {option(Option::doorsys, "52")}, options_with([](auto& o) {
             o.door_sys_lines = 52;
         })},
        {"--as=wwiv", {option(Option::as_board, "wwiv")}, options_with([&](auto& o) {
             o.board = wwiv;
         })},
        {"--as twice",
         {option(Option::as_board, "wwiv"), option(Option::as_board, "gamesrv")},
         options_with([&](auto& o) { o.board = gamesrv; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine answer = read(c.arguments);
        // The refusal text is printed on failure, which tells why a case that should run did not.
        EXPECT_TRUE(answer.run) << answer.standard_error;
        EXPECT_EQ(answer.options, c.options);
    }
}

TEST(FormatOptions, EveryBoardIsTakenByItsName) {
    for (const BoardProfile& board : board_profiles()) {
        SCOPED_TRACE(std::string(board.name));
        const CommandLine answer = read({option(Option::as_board, std::string(board.name))});
        EXPECT_TRUE(answer.run);
        // The options hold a pointer to the entry in the table of boards, so the address is
        // compared and not just the name.
        EXPECT_EQ(answer.options.board, &board);
    }
    // A board added to the table fails here on purpose of the count. The refusal tests below spell
    // out the same eight names in their message, so both places change together.
    EXPECT_EQ(board_profiles().size(), 8u);
}

TEST(FormatOptions, AsHelpListsTheBoardsAndEndsTheRun) {
    // The list is an answer and not an error: nothing runs, yet the status is 0 and standard error
    // stays empty, even with another valid option before it.
    const CommandLine answer = read({option(Option::node, "3"), option(Option::as_board, "help")});
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.exit_status, 0);
    EXPECT_EQ(answer.standard_error, "");
    for (const BoardProfile& board : board_profiles()) {
        // The name must fill a line of its own after two blanks. With the line ends in the search
        // text, synchronet cannot be found merely as the start of synchronet-native.
        EXPECT_NE(answer.standard_output.find("\n  " + std::string(board.name) + "\n"),
                  std::string::npos)
            << board.name;
    }
    const std::string& list = answer.standard_output;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\n', start);
        // The width is taken without the newline, so a line of 80 characters passes and one of 81
        // fails.
        EXPECT_LE(end - start, 80u) << list.substr(start, end - start);
        start = end + 1;
    }
    // A wrong argument anywhere still refuses the whole line; --help first answers first.
    EXPECT_EQ(read({option(Option::as_board, "help"), option(Option::node, "0")}).exit_status, 2);
    // Here help comes before the list of boards, and the usage text is what gets printed.
    EXPECT_TRUE(read({option(Option::help), option(Option::as_board, "help")})
                    .standard_output.starts_with("Usage: briskelm"));
}

TEST(FormatOptions, WrongValuesAndCombinationsAreRefused) {
    struct Case {
        std::vector<ReadArgument> arguments;
        std::string message;
    };
    // Three refusals below share this ending. It names the boards in a fixed order, so a new or
    // renamed board changes this text as well.
    const std::string boards =
        "(synchronet, synchronet-native, wwiv, enigma, maximus, renegade, magicka, gamesrv, or "
        "help for the list)";
    const auto as = [](const char* board) { return option(Option::as_board, board); };
    // Values are taken only as spelled: 052 is refused although it equals 52, and WWIV although
    // wwiv is a board. The node cases sit one past the last node that works. For Synchronet, node
    // 16 is written in hexadecimal as 10, which makes DORINFO10 nine characters long where a DOS
    // name allows eight. GameSrv writes decimal and reaches the same length at node 10.
    const Case cases[] = {
        {{option(Option::doorsys, "40")}, "invalid value '40' for --doorsys (31, 32 or 52)"},
        {{option(Option::doorsys, "052")}, "invalid value '052' for --doorsys (31, 32 or 52)"},
        {{option(Option::doorsys, "")}, "invalid value '' for --doorsys (31, 32 or 52)"},
        {{as("pcboard")}, "invalid value 'pcboard' for --as " + boards},
        {{as("WWIV")}, "invalid value 'WWIV' for --as " + boards},
        {{as("")}, "invalid value '' for --as " + boards},
        {{option(Option::chain), option(Option::security, "256")},
         "--security=256 does not fit chain.txt line 11 (0 to 255)"},
        {{as("enigma"), option(Option::chain)}, "--as=enigma writes no chain.txt"},
        {{as("magicka"), option(Option::chain)}, "--as=magicka writes no chain.txt"},
        {{as("gamesrv"), option(Option::chain)}, "--as=gamesrv writes no chain.txt"},
        {{as("renegade"), option(Option::door32)}, "--as=renegade writes no door32.sys"},
        {{as("wwiv"), option(Option::doorsys, "31")}, "--as=wwiv writes no 31-line DOOR.SYS"},
        {{as("synchronet"), option(Option::doorsys, "32")},
         "--as=synchronet writes no 32-line DOOR.SYS"},
        {{as("maximus"), option(Option::doorsys, "52")}, "--as=maximus writes no 52-line DOOR.SYS"},
        {{as("enigma"), option(Option::dorinfo), option(Option::node, "37")},
         "--as=enigma has no DORINFO1.DEF name for --node=37"},
        {{as("gamesrv"), option(Option::dorinfo), option(Option::node, "10")},
         "--as=gamesrv names a file dorinfo10.def for --node=10, which is no DOS file name (8.3)"},
        {{as("synchronet"), option(Option::dorinfo), option(Option::node, "16")},
         "--as=synchronet names a file DORINFO10.DEF for --node=16, which is no DOS file name "
         "(8.3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        EXPECT_EQ(answer.exit_status, 2);
        EXPECT_EQ(answer.standard_output, "");
        // The whole text is compared, with the program's name in front and the hint behind, so any
        // change of wording has to be made here too.
        EXPECT_EQ(answer.standard_error, "briskelm: " + c.message + "\nTry 'briskelm --help'.\n");
    }
}

// What a board writes in its own way is no refusal: its fields take the caller's values.
TEST(FormatOptions, TheCombinationsBoardsWriteAreRun) {
    const auto as = [](const char* board) { return option(Option::as_board, board); };
    // Most of these stand right beside a refused case: nodes 15, 36 and 9 are the last that
    // Synchronet, ENiGMA and GameSrv can name a file for. Security 300 is over the 255 that a
    // plain chain.txt allows, but passes under Maximus. The last run has no board and asks for the
    // four formats together at node 255.
    const std::vector<ReadArgument> runs[] = {
        {as("maximus"), option(Option::chain), option(Option::security, "300")},
        {as("synchronet"), option(Option::doorsys, "31")},
        {as("synchronet"), option(Option::dorinfo), option(Option::node, "15")},
        {as("enigma"), option(Option::dorinfo), option(Option::node, "36")},
        {as("gamesrv"), option(Option::dorinfo), option(Option::node, "9")},
        {option(Option::dorinfo), option(Option::chain), option(Option::door32),
         option(Option::doorsys, "52"), option(Option::node, "255")},
    };
    for (const std::vector<ReadArgument>& arguments : runs) {
        const CommandLine answer = read(arguments);
        // Only the acceptance is checked here; the lines that result are not looked at.
        EXPECT_TRUE(answer.run) << answer.standard_error;
    }
}

}  // namespace
}  // namespace briskelm
