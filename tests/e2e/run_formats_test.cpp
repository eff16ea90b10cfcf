// Whole runs that write the other drop files: the four formats at once, byte for byte, and a
// board's files under its names; what the run shows stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/process_run.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

using namespace std::chrono_literals;

// The names of the files in the folder.
std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // The iterator's order is unspecified, so the names go into a set, which compares the same in
    // whatever order they come. Subfolders are listed by name but not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(RunFormatsTest, DorinfoChainAnd52LinesWriteFourFilesForTheSameCaller) {
    TempDir dir;
    const RunDates dates;
    Command command = briskelm_in(dir.path());
    command.argv.insert(command.argv.end(),
                        {"--dorinfo", "--chain", "--doorsys=52", "--door32", "--node=2"});
    const RunResult run = run_redirected(command, RedirectedInput::piped("John Smith\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(0)) << run.out;
    EXPECT_TRUE(run.out.ends_with("Making DOOR.SYS file... Done...\r\n"));
    // The whole folder is compared, so a stray extra file fails as a missing one does. The 2 in
    // dorinfo2.def follows --node=2; a run without that option uses dorinfo1.def, as the last test
    // shows.
    EXPECT_EQ(files_in(dir.path()),
              (std::set<std::string>{"DOOR.SYS", "door32.sys", "dorinfo2.def", "chain.txt"}));
    EXPECT_TRUE(dates.holds(read_file(dir / "DOOR.SYS"), [](std::string_view date) {
        std::string file = test::expected_door_sys_52("JOHN SMITH", date);
        // The expected text comes with node 1, and the first line holding only 1 is the one
        // changed. Were there no such line, find would give npos and replace would throw, so the
        // test cannot pass by skipping the change.
        file.replace(file.find("\r\n1\r\n"), 5, "\r\n2\r\n");  // line 4, the node
        return file;
    }));
    EXPECT_EQ(read_file(dir / "door32.sys"),
              test::expected_door32_file("JOHN SMITH", {.node = "2"}));
    EXPECT_EQ(read_file(dir / "dorinfo2.def"), test::expected_dorinfo_file("JOHN", "SMITH"));
    EXPECT_TRUE(dates.holds(read_file(dir / "chain.txt"), [](std::string_view date) {
        return test::expected_chain_file("JOHN SMITH", date);
    }));
}

TEST(RunFormatsTest, AsWwivWritesTheFilesUnderItsNamesWithItsLineEnds) {
    TempDir dir;
    Command command = briskelm_in(dir.path());
    command.argv.insert(command.argv.end(), {"--as=wwiv", "--door32", "--time-left=60"});
    const RunResult run = run_redirected(command, RedirectedInput::piped("John Smith\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(0)) << run.out;
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"door.sys", "door32.sys"}));
    const std::optional<std::string> door_sys = read_file(dir / "door.sys");
    // Stops here when the file is missing, since the lines below dereference the optional.
    ASSERT_TRUE(door_sys);
    EXPECT_TRUE(door_sys->starts_with("COM0\n0\n8\n1\n38400\n"));
    EXPECT_EQ(door_sys->find('\r'), std::string::npos);
    // The ninth line is the time left in seconds: --time-left=60 is in minutes, and 60 * 60 =
    // 3600.
    EXPECT_EQ(read_file(dir / "door32.sys"),
              "0\n0\n38400\nWWIV\n1\nJOHN SMITH\nJOHN SMITH\n255\n3600\n1\n1\n");
}

// A refused combination touches nothing and says why.
TEST(RunFormatsTest, ARefusedCombinationWritesNothing) {
    TempDir dir;
    Command command = briskelm_in(dir.path());
    command.argv.insert(command.argv.end(), {"--as=enigma", "--chain"});
    // The name is piped all the same, so a run that went on despite the refusal would have its
    // input and leave files for the last check to find.
    const RunResult run = run_redirected(command, RedirectedInput::piped("John Smith\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(2));
    // Not even the title block goes out: the refusal comes before anything is drawn.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "briskelm: --as=enigma writes no chain.txt\nTry 'briskelm --help'.\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// With several files, the report names the one that failed; those before it are whole.
TEST(RunFormatsTest, TheReportNamesAFailedDorinfo) {
    TempDir dir;
    // A directory under the file's name cannot be opened for writing, whatever the user's
    // permissions, so this file fails every time.
    std::filesystem::create_directory(dir / "dorinfo1.def");
    const RunDates dates;
    Command command = briskelm_in(dir.path());
    command.argv.push_back("--dorinfo");
    const RunResult run = run_redirected(command, RedirectedInput::piped("John Smith\r"), 5s);
    EXPECT_EQ(run.status, ExitStatus::exited(75));
    // The progress line ends without Done..., and no key prompt follows the report, as standard
    // output is no terminal here.
    EXPECT_TRUE(
        run.out.ends_with("Making DOOR.SYS file...\r\n"
                          "Path/File access error in module BRISKELM at address 1F3A:0084"
                          " (dorinfo1.def)\r\n"))
        << ::testing::PrintToString(run.out);
    EXPECT_TRUE(dates.is_drop_file(read_file(dir / "DOOR.SYS"), "JOHN SMITH"));
}

}  // namespace
}  // namespace briskelm::e2e
