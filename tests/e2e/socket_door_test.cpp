// A door on a line of its own, started by BRISKELM on a real pseudo-terminal read back through
// libvterm: on a loopback socket it inherits (raw, and spoken to as a telnet caller's client),
// with its output paced at a line speed, and with its carrier lost. The doors are the tests'
// own: fixtures/line_door.cpp reads its line from door32.sys; fixtures/fixture_door.cpp takes a
// hang-up of its terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "e2e/pty_session.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

const std::string line_door = LINE_DOOR;
const std::string fixture_door = FIXTURE_DOOR;

// BRISKELM with the arguments in a shell that then says its status.
Command run_line(const std::filesystem::path& directory, const std::string& arguments) {
    return briskelm_in_script(directory, "\"$0\" " + arguments + "; echo \"status $?\"");
}

// Tall enough that the report leaves the door's first lines on the screen.
constexpr TerminalSize window{50, 80};

bool on_screen(const PtySession& s, std::string_view text) {
    std::string screen;
    for (int row = 1; row <= s.size().rows; ++row) screen += trimmed_row(s, row) + "\n";
    return screen.find(text) != std::string::npos;
}

::testing::AssertionResult wait_to_see(PtySession& s, std::string_view text,
                                       Duration timeout = 5s) {
    return s.wait_for([&] { return on_screen(s, text); }, timeout);
}

// The name typed and Enter; then the door's line that says it reads keys.
::testing::AssertionResult door_reads_keys(PtySession& s) {
    if (auto typed = type_john(s); !typed) return typed;
    s.send("\r");
    return wait_to_see(s, "ready for keys");
}

class SocketDoorTest : public InTempDir {};

TEST_F(SocketDoorTest, TheDoorGetsAConnectedTcpSocketAndNothingElseOfTheRuns) {
    PtySession s(run_line(dir.path(), "--comm=socket '" + line_door + "' {door32}"), window);
    ASSERT_TRUE(door_reads_keys(s)) << s.screen_text();
    EXPECT_TRUE(on_screen(s, "\u2554\u2550\u2550\u2550\u2557")) << s.screen_text();
    EXPECT_TRUE(on_screen(s, "comm 2 handle 3 baud 38400: tcp connected to 127.0.0.1"));
    EXPECT_TRUE(on_screen(s, "stdin null, stdout null, stderr null\nfds 0 1 2 3\n"))
        << s.screen_text();
    // Keys as code page 437 bytes, raw: é is 82h, Enter a bare CR.
    s.send("\xC3\xA9\r");
    ASSERT_TRUE(wait_to_see(s, "keys 82 0D"));
    s.send("q");
    ASSERT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(on_screen(s, "door32.sys: unchanged\ndoor: exit status 0, ran "))
        << s.screen_text();
    EXPECT_TRUE(on_screen(s, "status 0"));
}

TEST_F(SocketDoorTest, ATelnetDoorIsAnsweredAsByACommonClient) {
    PtySession s(run_line(dir.path(), "--comm=telnet '" + line_door + "' {door32} --telnet"),
                 window);
    ASSERT_TRUE(door_reads_keys(s)) << s.screen_text();
    // DO NAWS: WILL and the window; WILL ECHO and WILL SGA: DO; DO TTYPE: WILL, and the type.
    ASSERT_TRUE(wait_to_see(s, "ttype ANSI")) << s.screen_text();
    EXPECT_TRUE(on_screen(s, "will 31\nnaws 80x50\ndo 1\ndo 3\nwill 24\nttype ANSI\n"))
        << s.screen_text();
    // The door's doubled FFh is one no-break space on the screen; no command is shown.
    EXPECT_TRUE(on_screen(s, "no-break [\u00A0]")) << s.screen_text();
    s.resize({52, 90});
    ASSERT_TRUE(wait_to_see(s, "naws 90x52")) << s.screen_text();
    // The no-break space typed is FFh, sent doubled; Enter is CR NUL outside binary.
    s.send("\xC2\xA0\r");
    ASSERT_TRUE(wait_to_see(s, "keys FF 0D 00")) << s.screen_text();
    s.send("q");
    ASSERT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(on_screen(s, "status 0"));
}

TEST_F(SocketDoorTest, TheCarrierLostIsReportedWithHowTheDoorTookIt) {
    struct Case {
        const char* name;
        std::string arguments;
        const char* descriptors;  // the door's own list: nothing of BRISKELM's but its line
        const char* rewrite;      // in the report
        const char* ending;
        int status;
    };
    const Case cases[] = {
        // The socket closed: the door reads its end, adds a line to its file and exits 2.
        {"socket", "--comm=socket --hangup-after=1 '" + line_door + "' {door32} --drop {door32}",
         "fds 0 1 2 3\n",
         "door32.sys: changed by the door\n  line count: 11 -> 12\n  line 12: added: carrier "
         "lost\n",
         "door: exit status 2, ran ", 2},
        // The door's terminal hung up: SIGHUP to its session; it writes back and ends by it.
        {"local", "--hangup-after=1 '" + fixture_door + "' --keys --drop {doorsys}", "fds 0 1 2\n",
         "  line 18, seconds left: 13581 -> 13560\n",
         "door: ended by signal 1 (SIGHUP), status 129", 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        PtySession s(run_line(run_dir.path(), c.arguments), window);
        ASSERT_TRUE(door_reads_keys(s)) << s.screen_text();
        EXPECT_TRUE(on_screen(s, c.descriptors)) << s.screen_text();
        ASSERT_TRUE(wait_to_see(s, "status ", 10s)) << s.screen_text();
        EXPECT_TRUE(on_screen(s, "carrier lost after 1.0 s; the door ended 0.")) << s.screen_text();
        EXPECT_TRUE(on_screen(s, c.rewrite)) << s.screen_text();
        EXPECT_TRUE(on_screen(s, c.ending)) << s.screen_text();
        EXPECT_TRUE(on_screen(s, "status " + std::to_string(c.status))) << s.screen_text();
        EXPECT_TRUE(std::filesystem::exists(run_dir / "HANGUP.TXT"));
    }
}

// A hang-up of BRISKELM's own terminal drops the door's line as a carrier loss does.
TEST_F(SocketDoorTest, AHangUpOfTheRunClosesTheDoorsSocket) {
    PtySession s(run_line(dir.path(), "--comm=socket '" + line_door + "' {door32} --drop {door32}"),
                 window);
    ASSERT_TRUE(door_reads_keys(s)) << s.screen_text();
    const std::string screen = s.screen_text();
    const auto parent = screen.find("parent ");
    ASSERT_NE(parent, std::string::npos) << screen;
    ASSERT_EQ(::kill(std::stoi(screen.substr(parent + 7)), SIGHUP), 0);
    ASSERT_TRUE(wait_to_see(s, "status 129", 10s)) << s.screen_text();
    // The door read the end of its socket, wrote back and exited of itself.
    EXPECT_TRUE(on_screen(s,
                          "  line 12: added: carrier lost\ncarrier lost after 0.0 s (the run was "
                          "told to end); the door ended 0."))
        << s.screen_text();
    EXPECT_TRUE(on_screen(s, "door: exit status 2, ran ")) << s.screen_text();
    EXPECT_TRUE(std::filesystem::exists(dir / "HANGUP.TXT"));
}

// The pace itself is measured by the benchmark; here only that the output is paced at all: at
// 9600 baud, 960 bytes a second, 2000 bytes of output cannot be shown in under two seconds.
TEST_F(SocketDoorTest, AtALineSpeedTheOutputIsPaced) {
    PtySession s(
        run_line(dir.path(), "--comm=socket --baud=9600 '" + line_door + "' {door32} --flood 2000"),
        window);
    ASSERT_TRUE(type_john(s));
    s.send("\r");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_to_see(s, "flood done", 20s)) << s.screen_text();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(on_screen(s, "comm 2 handle 3 baud 9600"));
    s.send("q");
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(0));
}

}  // namespace
}  // namespace briskelm::e2e
