// The door's line on the command line (--comm, --baud, --hangup-after, {handle}) and in the drop
// files: what each sets, what is refused, and the lines of DOOR.SYS and door32.sys they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/door_arguments.h"
#include "app/door_plan.h"
#include "app/drop_file.h"
#include "support/read_arguments.h"

namespace briskelm {
namespace {

using test::operand;
using test::option;

// The second argument is the same for all tests here, since no expectation below depends on it.
CommandLine read(const std::vector<ReadArgument>& arguments) {
    return read_command_line(arguments, "1.0");
}

TEST(LineOptions, EachSetsItsValue) {
    // No door32 option is given, yet the socket run must end with door32 set. The operand {handle}
    // is accepted here because the door gets a socket; with a local line it is refused, as the
    // next test shows.
    const CommandLine socket = read({option(Option::comm, "socket"), option(Option::baud, "2400"),
                                     option(Option::hangup_after, "30"), operand("./door"),
                                     operand("-D"), operand("{door32}"), operand("{handle}")});
    ASSERT_TRUE(socket.run) << socket.standard_error;
    EXPECT_EQ(socket.options.comm, CommType::socket);
    EXPECT_TRUE(socket.options.door32) << "a socket is named on door32.sys";
    EXPECT_EQ(socket.options.baud, 2400);
    EXPECT_EQ(socket.door.hangup_after, 30);

    // The last --comm wins; the baud rate alone needs no door: the files say it.
    const CommandLine local = read({option(Option::comm, "telnet"), option(Option::comm, "local"),
                                    option(Option::baud, "115200")});
    ASSERT_TRUE(local.run) << local.standard_error;
    EXPECT_EQ(local.options.comm, CommType::local);
    // The telnet value that was replaced leaves nothing behind: door32 stays off, and the run
    // needs no door although telnet alone would demand one.
    EXPECT_FALSE(local.options.door32);
    EXPECT_EQ(local.options.baud, 115200);

    const CommandLine telnet = read({option(Option::comm, "telnet"), operand("door")});
    EXPECT_EQ(telnet.options.comm, CommType::telnet);
    // Without the option the hang-up time is empty, which differs from a time of zero; zero itself
    // is refused as a value.
    EXPECT_FALSE(telnet.door.hangup_after);
}

TEST(LineOptions, WrongValuesAndCombinationsAreRefused) {
    struct Case {
        std::vector<ReadArgument> arguments;
        const char* message;
    };
    // The numbers lie one step outside each range: 299 and 115201 for the rate, 0 and 86401 for
    // the seconds. In the last case the line is judged by the final --comm, which is local, and
    // the placeholder is noticed even inside a longer word.
    const Case cases[] = {
        {{option(Option::comm, "serial"), operand("door")},
         "invalid value 'serial' for --comm (local, socket or telnet)"},
        {{option(Option::comm, "Socket"), operand("door")},
         "invalid value 'Socket' for --comm (local, socket or telnet)"},
        {{option(Option::baud, "299")}, "invalid value '299' for --baud (300 to 115200)"},
        {{option(Option::baud, "115201")}, "invalid value '115201' for --baud (300 to 115200)"},
        {{option(Option::hangup_after, "0"), operand("door")},
         "invalid value '0' for --hangup-after (1 to 86400)"},
        {{option(Option::hangup_after, "86401"), operand("door")},
         "invalid value '86401' for --hangup-after (1 to 86400)"},
        {{option(Option::comm, "socket")}, "--comm=socket needs a door"},
        {{option(Option::comm, "telnet")}, "--comm=telnet needs a door"},
        {{option(Option::hangup_after, "5")}, "--hangup-after needs a door"},
        {{operand("door"), operand("{handle}")}, "{handle} needs --comm=socket or --comm=telnet"},
        {{option(Option::comm, "socket"), option(Option::comm, "local"), operand("door"),
          operand("-H{handle}")},
         "{handle} needs --comm=socket or --comm=telnet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandLine answer = read(c.arguments);
        EXPECT_FALSE(answer.run);
        EXPECT_EQ(answer.exit_status, 2);
        EXPECT_EQ(answer.standard_error,
                  "briskelm: " + std::string(c.message) + "\nTry 'briskelm --help'.\n");
    }
}

TEST(LineOptions, TheHandlePlaceholderIsTheSocketsNumber) {
    RunOptions options;
    // Both members are set by hand, because this test skips the command line, which would
    // otherwise turn door32 on for a socket.
    options.comm = CommType::socket;
    options.door32 = true;
    // The places are worked out once from the folder and the options, then put into the words. A
    // word without a placeholder passes through unchanged, and -H{handle} keeps its -H.
    const DoorPlaces places = door_places("/doors/x", options);
    const std::vector<std::string> words = {"-D", "{door32}", "-H{handle}"};
    EXPECT_EQ(with_places(words, places),
              (std::vector<std::string>{"-D", "/doors/x/door32.sys",
                                        "-H" + std::to_string(door_line_handle)}));
}

// The text of line n (1-based) of a file as a run writes it.
Text line(const DropFile& file, int n) {
    // A line number outside the file throws instead of reading past the end: 0 turns into a huge
    // index after the cast, which at() rejects as well.
    return file.lines.at(static_cast<std::size_t>(n - 1)).text;
}

TEST(LineOptions, TheDropFilesSayTheLine) {
    struct Case {
        const char* name;
        CommType comm;
        std::optional<int> baud;
        Text door_sys_rate;
        Text comm_type;
        Text handle;
        Text door32_baud;
    };
    // With no rate given the two files differ: DOOR.SYS says 0 while door32.sys says 38400. A
    // given rate goes into both. Socket and telnet write the same type, 2, and the same handle, so
    // door32.sys does not tell them apart; a local line has 0 for both.
    const Case cases[] = {
        {"local, no rate", CommType::local, std::nullopt, "0", "0", "0", "38400"},
        {"local at 2400", CommType::local, 2400, "2400", "0", "0", "2400"},
        {"socket", CommType::socket, std::nullopt, "0", "2", std::to_string(door_line_handle),
         "38400"},
        {"telnet at 9600", CommType::telnet, 9600, "9600", "2", std::to_string(door_line_handle),
         "9600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        // This asks for the second file; DOOR.SYS comes without being asked for.
        options.door32 = true;
        options.comm = c.comm;
        options.baud = c.baud;
        MainTexts texts{"john", {}, {}};
        const std::vector<DropFile> files = drop_files_for(texts, options);
        // The checks below use fixed positions, DOOR.SYS first and door32.sys second, so the count
        // is asserted before either is indexed.
        ASSERT_EQ(files.size(), 2U);
        // Boards hand a socket over through door32.sys alone: DOOR.SYS stays a local caller's.
        EXPECT_EQ(line(files[0], 1), "COM0:");
        EXPECT_EQ(line(files[0], 2), c.door_sys_rate);
        EXPECT_EQ(line(files[0], 5), "0") << "the DTE rate stays";
        EXPECT_EQ(line(files[1], 1), c.comm_type);
        EXPECT_EQ(line(files[1], 2), c.handle);
        EXPECT_EQ(line(files[1], 3), c.door32_baud);
    }
}

// A board of --as writes door32.sys for a local caller (Synchronet: handle -1; ENiGMA: 115200
// baud): the lines that hand the door its socket and its rate still say what the run gives it.
TEST(LineOptions, ABoardsWayDoesNotTakeTheSocketAway) {
    // These boards all write a door32.sys. One that writes none, such as renegade, could not be
    // used, since asking for the file is refused there.
    for (const char* board : {"synchronet", "enigma", "gamesrv"}) {
        SCOPED_TRACE(board);
        const CommandLine answer =
            read({option(Option::as_board, board), option(Option::comm, "socket"),
                  option(Option::baud, "2400"), operand("door"), operand("{door32}")});
        ASSERT_TRUE(answer.run) << answer.standard_error;
        MainTexts texts{"john", {}, {}};
        // The options come from the command line as read, so this covers the path from the
        // arguments to the written lines, with the board applied in between.
        const std::vector<DropFile> files = drop_files_for(texts, answer.options);
        // The file is found by its format and not by position, so the test does not depend on
        // which files a board writes or in what order.
        const auto door32 = std::find_if(files.begin(), files.end(), [](const DropFile& f) {
            return f.format->id == DropFormatId::door32_sys;
        });
        // This has to stop the test, because the lines below dereference the iterator.
        ASSERT_NE(door32, files.end());
        EXPECT_EQ(line(*door32, 1), "2");
        EXPECT_EQ(line(*door32, 2), std::to_string(door_line_handle));
        // The rate given for the run wins over the board's own, for ENiGMA 2400 instead of 115200,
        // just as the real handle replaces Synchronet's -1.
        EXPECT_EQ(line(*door32, 3), "2400");
    }
}

}  // namespace
}  // namespace briskelm
