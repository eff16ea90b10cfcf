// The door started by BRISKELM itself, once the drop files are written: on a pseudo-terminal of
// its own with its code page 437 shown as UTF-8 (read back through libvterm and tmux), or on
// the run's redirected handles as they are; its status as the run's; the report of what it
// wrote back; and the endings, in which no door is left running and the terminal is put back.
// The door is the tests' own (fixtures/fixture_door.cpp).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/process_run.h"
#include "e2e/pty_session.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"
#include "e2e/tmux_session.h"

namespace briskelm::e2e {
namespace {

const std::string fixture_door = FIXTURE_DOOR;

// The door's box as a UTF-8 terminal must show it, and the bytes the door wrote for it.
constexpr std::string_view box_top = "\u2554\u2550\u2550\u2550\u2557";
constexpr std::string_view box_top_bytes = "\xC9\xCD\xCD\xCD\xBB";

// A shell line in the run's directory: BRISKELM ("$0") with the arguments, then what the shell
// saw: whether the terminal's modes are those it had before, and the status.
Command door_line(const std::filesystem::path& directory, const std::string& arguments) {
    return briskelm_in_script(directory, "before=$(stty -g); \"$0\" " + arguments +
                                             "; rc=$?; [ \"$(stty -g)\" = \"$before\" ] &&"
                                             " echo modes kept; echo \"status $rc\"");
}

std::string quoted(const std::string& word) {
    return "'" + word + "'";
}

// The screen's rows without their trailing blanks, each ended by a line feed.
template <class Session>
std::string trimmed_screen(const Session& s, int rows) {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += trimmed_row(s, row) + "\n";
    return text;
}

// The window of the runs on the door's own terminal: tall enough that the report does not push
// the door's first lines off the screen.
constexpr TerminalSize tall{50, 80};

bool shows(const PtySession& s, std::string_view text) {
    return trimmed_screen(s, s.size().rows).find(text) != std::string::npos;
}

// The number after "word " in the door's line "pid P parent Q term T".
std::optional<pid_t> told(const PtySession& s, std::string_view word) {
    const std::string screen = s.screen_text();
    const auto at = screen.find(std::string(word) + " ");
    if (at == std::string::npos) return std::nullopt;
    return static_cast<pid_t>(std::stoi(screen.substr(at + word.size() + 1)));
}

bool process_gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Answers the question with John and Enter, then waits for the door's line.
::testing::AssertionResult reach_the_door(PtySession& s, std::string_view door_line) {
    if (auto typed = type_john(s); !typed) return typed;
    s.send("\r");
    return s.wait_for([&] { return shows(s, door_line); }, 5s);
}

class DoorRunTest : public InTempDir {};

TEST_F(DoorRunTest, TheDoorsScreenIsUtf8ItsKeysCodePage437AndItsWindowTheUsers) {
    PtySession s(door_line(dir.path(), quoted(fixture_door) + " --keys --exit 3"), tall);
    ASSERT_TRUE(reach_the_door(s, "ready for keys"));
    EXPECT_TRUE(shows(s, box_top)) << s.screen_text();
    EXPECT_TRUE(shows(s, "\u2551 \u2591 \u2551"));
    EXPECT_TRUE(shows(s, "size 50x80"));
    // The door inherits its terminal and nothing else of BRISKELM's, and the user's TERM.
    EXPECT_TRUE(shows(s, "fds 0 1 2\n"));
    EXPECT_TRUE(shows(s, " term xterm-256color task 1\n"));
    EXPECT_EQ(s.received().find(box_top_bytes), std::string::npos) << "no code page 437 byte";

    // é is 82h in code page 437; Ctrl-C and Ctrl-Z are bytes to the door, as a caller's are; the
    // euro sign has no code page 437 form and is not sent.
    s.send("\xC3\xA9\x03\x1A\xE2\x82\xACz");
    ASSERT_TRUE(s.wait_for([&] { return shows(s, "key 7A"); }, 5s));
    EXPECT_TRUE(shows(s, "key 82\nkey 03\nkey 1A\nkey 7A")) << s.screen_text();

    s.resize({52, 90});
    ASSERT_TRUE(s.wait_for([&] { return shows(s, "size 52x90"); }, 5s));
    s.send("q");
    ASSERT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(shows(s, "door: exit status 3, ran "));
    EXPECT_TRUE(shows(s, "DOOR.SYS: unchanged\n"));
    EXPECT_TRUE(shows(s, "modes kept\nstatus 3\n")) << s.screen_text();
}

TEST_F(DoorRunTest, Utf8PassesTheDoorsBytesAsTheyAre) {
    PtySession s(door_line(dir.path(), "--utf8 " + quoted(fixture_door) + " --keys"), tall);
    ASSERT_TRUE(reach_the_door(s, "ready for keys"));
    EXPECT_NE(s.received().find(box_top_bytes), std::string::npos);
    s.send("\xC3\xA9q");
    ASSERT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(shows(s, "modes kept\nstatus 0\n")) << s.screen_text();
    EXPECT_TRUE(shows(s, "key C3\nkey A9\nkey 71")) << s.screen_text();
}

// Through tmux, a second terminal emulator, as a door author sees it: the box, and the report of
// what the door wrote back, field by field, once the terminal is put back.
TEST_F(DoorRunTest, TheReportTellsWhatTheDoorWroteBack) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession s(door_line(dir.path(), quoted(fixture_door) + " --drop {doorsys} --exit 4"),
                  {40, 100});
    ASSERT_TRUE(wait_for_question(s));
    s.send_literal("John");
    s.send_keys({"Enter"});
    const auto screen_has = [&](std::string_view text) {
        return trimmed_screen(s, 40).find(text) != std::string::npos;
    };
    ASSERT_TRUE(s.wait_for([&] { return screen_has("modes kept"); }, 5s));
    EXPECT_TRUE(screen_has(box_top));
    const std::string report =
        "DOOR.SYS: changed by the door\n"
        "  line count: 32 -> 31\n"
        "  line ends: CR LF -> 11 CR LF, 20 LF\n"
        "  line 11, calling from: BRISKELM drop maker, Briskelm Software -> BRISKELM drop maker, "
        "Bris\n"
        "  line 18, seconds left: 13581 -> 13560\n"
        "  line 32, birth date: removed (was 09/09/09)\n"
        "door: exit status 4, ran ";
    const std::string trimmed = trimmed_screen(s, 40);
    EXPECT_NE(trimmed.find(report), std::string::npos) << trimmed;
    EXPECT_TRUE(screen_has("modes kept\nstatus 4"));
}

TEST_F(DoorRunTest, TerminationHangsTheDoorUpAndPutsTheTerminalBack) {
    struct Case {
        int signo;
        std::string door_options;
        const char* door_ending;  // in the report
    };
    const Case cases[] = {
        // The door takes its hang-up, writes back its drop file and ends by it.
        {SIGTERM, "--drop {doorsys}", "door: ended by signal 1 (SIGHUP), status 129"},
        {SIGHUP, "--drop {doorsys}", "door: ended by signal 1 (SIGHUP), status 129"},
        // A door that ignores it is killed once its time is up.
        {SIGTERM, "--stay", "door: ended by signal 9 (SIGKILL), status 137"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signo)) + " " + c.door_options);
        TempDir run_dir;
        PtySession s(door_line(run_dir.path(), quoted(fixture_door) + " --keys " + c.door_options),
                     tall);
        ASSERT_TRUE(reach_the_door(s, "ready for keys"));
        const auto door = told(s, "pid");
        const auto briskelm = told(s, "parent");
        ASSERT_TRUE(door && briskelm) << s.screen_text();
        ASSERT_EQ(::kill(*briskelm, c.signo), 0);
        ASSERT_EQ(s.exit_status(10s), ExitStatus::exited(0));
        EXPECT_TRUE(shows(s, c.door_ending)) << s.screen_text();
        EXPECT_TRUE(shows(s, "modes kept\nstatus " + std::to_string(128 + c.signo)))
            << s.screen_text();
        EXPECT_TRUE(process_gone(*door));
        const bool took_hang_up = c.door_options != "--stay";
        EXPECT_EQ(std::filesystem::exists(run_dir / "HANGUP.TXT"), took_hang_up);
        if (took_hang_up) {
            EXPECT_TRUE(shows(s, "  line 18, seconds left: 13581 -> 13560"));
        }
    }
}

// Redirected: the door runs on the run's own handles, its bytes as they are.
TEST_F(DoorRunTest, RedirectedTheDoorRunsOnTheHandlesWithEveryPlaceholderFilled) {
    const std::filesystem::path directory = std::filesystem::canonical(dir.path());
    const RunResult run = run_redirected(
        {{briskelm_binary.string(), "--door32", "--dorinfo", "--chain", "--node=4", fixture_door,
          "{doorsys}", "-D{door32}", "{dorinfo}", "{chain}", "{dir}", "n{node}", "{not a word}"},
         directory,
         {{"TASK", "99"}}},
        RedirectedInput::piped("John\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(0));
    const std::string d = directory.string();
    EXPECT_NE(
        run.out.find("words [" + d + "/DOOR.SYS] [-D" + d + "/door32.sys] [" + d +
                     "/dorinfo4.def] [" + d + "/chain.txt] [" + d + "/] [n4] [{not a word}]\r\n"),
        std::string::npos)
        << run.out;
    // TASK is the node, as boards set it for OpenDoors, whatever it was before.
    EXPECT_NE(run.out.find(" task 4\r\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(box_top_bytes), std::string::npos);
    EXPECT_NE(run.out.find("size none\r\nfds 0 1 2\r\n"), std::string::npos) << run.out;
    EXPECT_TRUE(
        run.err.starts_with("DOOR.SYS: unchanged\ndoor32.sys: unchanged\n"
                            "dorinfo4.def: unchanged\nchain.txt: unchanged\n"
                            "door: exit status 0, ran "))
        << run.err;
}

TEST_F(DoorRunTest, TheDoorsEndingIsTheRunsStatus) {
    write_file(dir / "not_executable", "#!/bin/sh\n");
    write_file(dir / "no_format", "echo this is no program\n");
    ::chmod((dir / "no_format").c_str(), 0755);
    const std::filesystem::path fixture_folder = std::filesystem::path(fixture_door).parent_path();
    const std::string fixture_name = std::filesystem::path(fixture_door).filename().string();
    struct Case {
        std::vector<std::string> arguments;
        EnvironmentChanges environment;
        int status;
        std::string err_starts;
    };
    const Case cases[] = {
        {{fixture_door, "--exit", "5"}, {}, 5, "DOOR.SYS: unchanged\ndoor: exit status 5, ran "},
        {{fixture_door, "--signal", "9"},
         {},
         137,
         "DOOR.SYS: unchanged\ndoor: ended by signal 9 (SIGKILL), status 137, ran "},
        {{"-q", fixture_door, "--exit", "6"}, {}, 6, ""},
        // Looked up in PATH, as env does, where a relative entry does not count.
        {{fixture_name, "--exit", "7"},
         {{"PATH", ".:bin:" + fixture_folder.string()}},
         7,
         "DOOR.SYS: unchanged\n"},
        {{fixture_name},
         {{"PATH", "/nonexistent:."}},
         127,
         "briskelm: '" + fixture_name + "': No such file or directory\n"},
        {{"./no_such_door"}, {}, 127, "briskelm: './no_such_door': No such file or directory\n"},
        {{"./not_executable"}, {}, 126, "briskelm: './not_executable': Permission denied\n"},
        // No shell ever reads the door: a file that is no program is not run as a script.
        {{"./no_format"}, {}, 126, "briskelm: './no_format': Exec format error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + std::to_string(c.status));
        Command command{{briskelm_binary.string()}, dir.path(), c.environment};
        command.argv.insert(command.argv.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = run_redirected(command, RedirectedInput::piped("John\r"), 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(c.status));
        EXPECT_TRUE(run.err.starts_with(c.err_starts)) << run.err;
        if (c.err_starts.empty()) {
            EXPECT_EQ(run.err, "");
        }
        if (c.status == 126 || c.status == 127) {
            EXPECT_EQ(run.err, c.err_starts);
        }
    }
}

// After an error or a break, the door is not started and the status is BRISKELM's.
TEST_F(DoorRunTest, NoDoorAfterAnErrorOrABreak) {
    struct Case {
        const char* name;
        std::string input;
        bool drop_file_a_folder;
        int status;
    };
    const Case cases[] = {
        {"an error", "John\r", true, 75},
        {"a break", "Jo\x03", false, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        if (c.drop_file_a_folder) std::filesystem::create_directory(run_dir / "DOOR.SYS");
        const RunResult run = run_redirected(
            {{briskelm_binary.string(), fixture_door, "--drop", "{doorsys}"}, run_dir.path(), {}},
            RedirectedInput::piped(c.input), 5s);
        EXPECT_EQ(run.status, ExitStatus::exited(c.status));
        EXPECT_EQ(run.out.find("fds"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("door:"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace briskelm::e2e
