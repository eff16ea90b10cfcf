// briskelm --check with the real program: the files it writes itself judged clean, a board's
// file judged with what OpenDoors reads, the JSON read back by a JSON parser, colour only on a
// terminal and never with NO_COLOR, and nothing touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/process_run.h"
#include "e2e/pty_session.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

using namespace std::chrono_literals;

// WWIV's DOOR.SYS on Linux: COM0 without its colon, LF line ends, a lower-case name.
std::string wwiv_door_sys() {
    std::string bytes = "COM0\n38400\n8\n1\n38400\nY\nN\nN\nN\nJOHN SMITH\nSpringfield, IL\n";
    for (int line = 12; line <= 52; ++line)
        bytes += line == 19 ? "45\n" : line == 20 ? "GR\n" : "0\n";
    return bytes;
}

// Runs in directory, so the tests can give bare file names and find them again in the messages.
// The arguments follow --check in the order given.
RunResult check(const std::filesystem::path& directory, std::vector<std::string> arguments) {
    std::vector<std::string> argv = {briskelm_binary.string(), "--check"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_redirected({argv, directory, {}}, RedirectedInput::dev_null(), 10s);
}

class CheckFilesTest : public InTempDir {};

TEST_F(CheckFilesTest, TheFilesThisProgramWritesHaveNoProblem) {
    const RunResult written =
        run_redirected({{briskelm_binary.string(), "--door32", "--time-left=5"}, dir.path(), {}},
                       RedirectedInput::piped("John Smith\r"), 10s);
    // Stops here on failure: without a good first run there may be no files to check.
    ASSERT_EQ(written.status, ExitStatus::exited(0)) << written.err;
    const RunResult checked = check(dir.path(), {"DOOR.SYS", "door32.sys"});
    EXPECT_EQ(checked.status, ExitStatus::exited(0)) << checked.out;
    // No line end is asked for after "no problem" here, so more may follow on that line; the
    // door32.sys line below must end there.
    EXPECT_NE(checked.out.find("DOOR.SYS: DOOR.SYS, 32 lines, line ends CR LF: no problem"),
              std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find("door32.sys: door32.sys, 11 lines, line ends CR LF: no problem\n"),
              std::string::npos)
        << checked.out;
    // The colon matters: the summary lines themselves hold "no problem", and only a reported
    // problem has "problem:".
    EXPECT_EQ(checked.out.find("problem:"), std::string::npos) << checked.out;
    EXPECT_EQ(checked.err, "");
}

TEST_F(CheckFilesTest, AWwivFileSaysWhatOpenDoorsReadsAndEndsWithStatus1) {
    write_file(dir / "door.sys", wwiv_door_sys());
    const RunResult checked = check(dir.path(), {"door.sys"});
    EXPECT_EQ(checked.status, ExitStatus::exited(1));
    EXPECT_NE(checked.out.find("  problem: OpenDoors: takes this for a DoorWay file: user `Com0`, "
                               "1 minute"),
              std::string::npos)
        << checked.out;
    EXPECT_EQ(checked.out.find('\x1b'), std::string::npos);   // no colour into a pipe
    EXPECT_EQ(read_file(dir / "door.sys"), wwiv_door_sys());  // read, never written
}

TEST_F(CheckFilesTest, TheJsonParsesAndTheStatusIsTheHighest) {
    write_file(dir / "door.sys", wwiv_door_sys());
    // One file with a problem (1) and two names that cannot be read as files: the run ends with 2,
    // while the first entry keeps its own status 1.
    const RunResult checked = check(dir.path(), {"--json", "door.sys", "missing.sys", "."});
    EXPECT_EQ(checked.status, ExitStatus::exited(2));
    // With --json the errors are in the entries, not on the error output.
    EXPECT_EQ(checked.err, "");
    const nlohmann::json parsed = nlohmann::json::parse(checked.out);
    // Must hold before the indexing below, as operator[] on a const array does not check its
    // range.
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["format"], "DOOR.SYS");
    EXPECT_EQ(parsed[0]["status"], 1);
    EXPECT_EQ(parsed[1]["error"], "no such file");
    EXPECT_EQ(parsed[2]["error"], "a directory, not a file");
}

// A device named by mistake is refused, not read for ever.
TEST_F(CheckFilesTest, ADeviceIsNotRead) {
    const RunResult checked = check(dir.path(), {"/dev/zero"});
    EXPECT_EQ(checked.status, ExitStatus::exited(2));
    EXPECT_EQ(checked.err,
              "briskelm: /dev/zero: cannot be read: not a regular file (a device, a pipe or a "
              "socket)\n");
}

TEST_F(CheckFilesTest, ColourOnATerminalOnlyAndNeverWithNoColor) {
    write_file(dir / "door.sys", wwiv_door_sys());
    struct Case {
        const char* name;
        EnvironmentChanges environment;
        bool coloured;
    };
    // An empty NO_COLOR counts as none and keeps the colour; TERM=dumb loses it even on a
    // terminal.
    const Case cases[] = {
        {"a terminal", {{"NO_COLOR", std::nullopt}}, true},
        {"NO_COLOR=1", {{"NO_COLOR", "1"}}, false},
        {"NO_COLOR empty", {{"NO_COLOR", ""}}, true},
        {"TERM=dumb", {{"NO_COLOR", std::nullopt}, {"TERM", "dumb"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession s(
            {{briskelm_binary.string(), "--check", "door.sys"}, dir.path(), c.environment});
        // Asked for first, so the text searched below comes from a program that has ended.
        EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(1));
        // Bold red directly before the word; another escape sequence elsewhere does not count as
        // colour.
        const bool coloured = s.received().find("\x1b[1;31mproblem") != std::string::npos;
        EXPECT_EQ(coloured, c.coloured) << s.received();
        // Keeps a run that printed nothing from passing as uncoloured. The text starts after
        // "problem:", where colour codes cannot split it from the word before.
        EXPECT_NE(s.received().find("OpenDoors: takes this for a DoorWay file"), std::string::npos);
    }
}

}  // namespace
}  // namespace briskelm::e2e
