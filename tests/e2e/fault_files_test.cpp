// A DOOR.SYS that cannot be written, made for real: a file-size limit, a DOOR.SYS that is a
// directory, a read-only DOOR.SYS and a directory the user may not enter (as an unprivileged
// user), a full and a read-only file system (a tmpfs in a mount namespace of the run's own).
// Each is reported below the progress message, the run ends with the error's number as its
// exit status, and DOOR.SYS holds what the failure allows and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/child_process.h"
#include "e2e/expected_drop_file.h"
#include "e2e/process_run.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view old_door_sys = "OLD CONTENT\r\n";

// The output of a redirected run that failed at DOOR.SYS: the progress message, then the
// report of the error on a line of its own, and nothing after it.
::testing::AssertionResult reports_after_progress(const std::string& out,
                                                  const std::string& message) {
    const std::regex report("[\\s\\S]*\r\nMaking DOOR\\.SYS file\\.\\.\\.\r\n" + message +
                            " in module BRISKELM at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
    if (std::regex_match(out, report)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no report of " << message << " in:\n" << out;
}

// One way for DOOR.SYS to fail. The run's script has "$0" for the program and runs in the
// run's directory; door_sys is where DOOR.SYS can be read afterwards.
struct Case {
    const char* name;
    std::function<void(const fs::path& run_dir)> prepare;
    std::string script;
    std::string message;
    int status;  // the error's number
    std::function<void(const fs::path& door_sys)> check;
};

void run_case(const Case& c, const fs::path& run_dir, const fs::path& door_sys) {
    SCOPED_TRACE(c.name);
    c.prepare(run_dir);
    const RunResult run =
        run_redirected({{"/bin/sh", "-c", c.script, briskelm_binary.string()}, run_dir, {}},
                       RedirectedInput::piped("John Smith\r"), 10s);
    EXPECT_EQ(run.status, ExitStatus::exited(c.status)) << run.err;
    EXPECT_TRUE(reports_after_progress(run.out, c.message));
    EXPECT_EQ(run.out.find(done), std::string::npos);
    c.check(door_sys);
}

void old_door_sys_in(const fs::path& run_dir) {
    write_file(run_dir / "DOOR.SYS", old_door_sys);
}

void holds_old_content(const fs::path& door_sys) {
    EXPECT_EQ(read_file(door_sys), old_door_sys);
}

TEST(FaultFilesTest, SizeLimitAndADirectoryNamedDoorSys) {
    const Case cases[] = {
        {"a file-size limit of 0 (EFBIG): the old content cut, nothing new accepted",
         old_door_sys_in, "ulimit -f 0; exec \"$0\"", "Disk full", 61,
         [](const fs::path& door_sys) { EXPECT_EQ(read_file(door_sys), ""); }},
        {"DOOR.SYS is a directory",
         [](const fs::path& run_dir) { fs::create_directory(run_dir / "DOOR.SYS"); }, "exec \"$0\"",
         "Path/File access error", 75,
         [](const fs::path& door_sys) {
             EXPECT_TRUE(fs::is_directory(door_sys));
             EXPECT_TRUE(fs::is_empty(door_sys));
         }},
    };
    for (const Case& c : cases) {
        TempDir run_dir;
        run_case(c, run_dir.path(), run_dir / "DOOR.SYS");
    }
}

// door32.sys fails as DOOR.SYS does, at the same step, once DOOR.SYS is whole and closed; the
// report names it.
TEST(FaultFilesTest, ADirectoryNamedDoor32SysLeavesDoorSysWhole) {
    TempDir run_dir;
    fs::create_directory(run_dir / "door32.sys");
    const RunDates dates;
    const RunResult run =
        run_redirected({{briskelm_binary.string(), "--door32"}, run_dir.path(), {}},
                       RedirectedInput::piped("John Smith\r"), 10s);
    EXPECT_EQ(run.status, ExitStatus::exited(75)) << run.err;
    EXPECT_TRUE(
        run.out.ends_with("\r\nMaking DOOR.SYS file...\r\n"
                          "Path/File access error in module BRISKELM at address 1F3A:0084"
                          " (door32.sys)\r\n"))
        << ::testing::PrintToString(run.out);
    EXPECT_TRUE(dates.is_drop_file(read_file(run_dir / "DOOR.SYS"), "JOHN SMITH"));
    EXPECT_TRUE(fs::is_directory(run_dir / "door32.sys"));
    EXPECT_TRUE(fs::is_empty(run_dir / "door32.sys"));
}

// Root may write anywhere, so these run the program as the user nobody.
constexpr const char* as_nobody =
    "exec setpriv --reuid=nobody --regid=nogroup --clear-groups \"$0\"";

// Why the program cannot be run as nobody here, or nothing when it can.
std::optional<std::string> why_nobody_cannot_run() {
    if (geteuid() != 0) return "needs root to run the program as nobody";
    const RunResult probe = run_redirected(
        {{"/bin/sh", "-c",
          "exec setpriv --reuid=nobody --regid=nogroup --clear-groups test -x \"$0\"",
          briskelm_binary.string()},
         {},
         {}},
        RedirectedInput::dev_null(), 10s);
    if (probe.status == ExitStatus::exited(0)) return std::nullopt;
    return "setpriv is missing or nobody cannot run " + briskelm_binary.string() + ": " + probe.err;
}

TEST(FaultFilesTest, AsAUserWhoMayNotWriteDoorSys) {
    if (const auto why = why_nobody_cannot_run()) GTEST_SKIP() << *why;
    const Case cases[] = {
        {"a DOOR.SYS of root's, read-only for nobody",
         [](const fs::path& run_dir) {
             old_door_sys_in(run_dir);
             fs::permissions(run_dir, fs::perms(0755));
             fs::permissions(run_dir / "DOOR.SYS", fs::perms(0644));
         },
         as_nobody, "Path/File access error", 75, holds_old_content},
        {"a current directory that nobody may not enter",
         [](const fs::path& run_dir) {
             old_door_sys_in(run_dir);
             fs::permissions(run_dir, fs::perms(0700));
         },
         as_nobody, "Path/File access error", 75, holds_old_content},
    };
    for (const Case& c : cases) {
        TempDir run_dir;
        run_case(c, run_dir.path(), run_dir / "DOOR.SYS");
    }
}

// A directory that other users share, /tmp's kind: sticky and writable by everyone. A link that
// a stranger planted there as DOOR.SYS is not followed, whoever runs the program; the
// directory's owner's links and the user's own are.
constexpr uid_t stranger = 1234;
constexpr uid_t nobody_uid = 65534;

void share(const fs::path& run_dir) {
    fs::permissions(run_dir, fs::perms(01777));
}

// DOOR.SYS as a link to IMPORTANT beside it, which holds the old content and which everyone may
// write (so that only the link can stop a run).
void link_to_important(const fs::path& run_dir, uid_t owner, bool important_exists = true) {
    share(run_dir);
    if (important_exists) {
        write_file(run_dir / "IMPORTANT", old_door_sys);
        fs::permissions(run_dir / "IMPORTANT", fs::perms(0666));
    }
    fs::create_symlink("IMPORTANT", run_dir / "DOOR.SYS");
    ASSERT_EQ(lchown((run_dir / "DOOR.SYS").c_str(), owner, owner), 0);
}

void important_not_made(const fs::path& door_sys) {
    EXPECT_TRUE(fs::is_symlink(door_sys));
    EXPECT_FALSE(fs::exists(door_sys)) << "the link's target was made";
}

TEST(FaultFilesTest, AStrangersLinkInASharedDirectoryIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a link owned by another user";
    std::vector<Case> cases = {
        {"run by root: a stranger's link to a file",
         [](const fs::path& run_dir) { link_to_important(run_dir, stranger); }, "exec \"$0\"",
         "Path/File access error", 75, holds_old_content},
        {"run by root: a stranger's link to a file that does not exist yet",
         [](const fs::path& run_dir) { link_to_important(run_dir, stranger, false); },
         "exec \"$0\"", "Path/File access error", 75, important_not_made},
        {"run by root: a DOOR.SYS that nobody may write",
         [](const fs::path& run_dir) {
             old_door_sys_in(run_dir);
             fs::permissions(run_dir / "DOOR.SYS", fs::perms(0444));
         },
         "exec \"$0\"", "Path/File access error", 75, holds_old_content},
    };
    const auto why_not = why_nobody_cannot_run();
    if (!why_not) {
        cases.push_back({"run by nobody: root's directory, a stranger's link",
                         [](const fs::path& run_dir) { link_to_important(run_dir, stranger); },
                         as_nobody, "Path/File access error", 75, holds_old_content});
    }
    for (const Case& c : cases) {
        TempDir run_dir;
        run_case(c, run_dir.path(), run_dir / "DOOR.SYS");
    }
    if (why_not) GTEST_SKIP() << "the run by nobody: " << *why_not;
}

TEST(FaultFilesTest, TrustedLinksInASharedDirectoryAreFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a link owned by another user";
    struct Trusted {
        const char* name;
        uid_t link_owner;
        std::string script;
    };
    std::vector<Trusted> cases = {{"run by root: root's own link", 0, "exec \"$0\""}};
    const auto why_not = why_nobody_cannot_run();
    if (!why_not) {
        cases.push_back({"run by nobody: nobody's own link", nobody_uid, as_nobody});
        cases.push_back({"run by nobody: the directory owner's link", 0, as_nobody});
    }
    for (const Trusted& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        link_to_important(run_dir.path(), c.link_owner);
        const RunResult run = run_redirected(
            {{"/bin/sh", "-c", c.script, briskelm_binary.string()}, run_dir.path(), {}},
            RedirectedInput::piped("John Smith\r"), 10s);
        EXPECT_EQ(run.status, ExitStatus::exited(0)) << run.err;
        EXPECT_NE(run.out.find(done), std::string::npos) << run.out;
        EXPECT_TRUE(fs::is_symlink(run_dir / "DOOR.SYS"));
        EXPECT_EQ(read_file(run_dir / "IMPORTANT").value_or("").substr(0, 7), "COM0:\r\n");
    }
    if (why_not) GTEST_SKIP() << "the runs by nobody: " << *why_not;
}

// A small tmpfs over the run's directory, in a mount namespace of the run's own; the script
// goes on in it, and DOOR.SYS is copied out to `copy` once the program has ended. A shell that
// cannot make the file system says "no tmpfs" on standard error.
std::string on_own_tmpfs(const std::string& setup, const fs::path& copy) {
    const std::string inner =
        "mount -t tmpfs -o size=8k tmpfs \"$PWD\" || { echo no tmpfs >&2;"
        " exit 99; }; cd \"$PWD\" && " +
        setup + " && \"$0\"; rc=$?; cp -p DOOR.SYS '" + copy.string() + "' 2>/dev/null; exit $rc";
    return "exec unshare -m /bin/sh -c '" + std::regex_replace(inner, std::regex("'"), "'\\''") +
           "' \"$0\" || { echo no tmpfs >&2; exit 99; }";
}

TEST(FaultFilesTest, OnAFullAndOnAReadOnlyFileSystem) {
    TempDir probe_dir;
    TempDir probe_copy;
    const RunResult probe = run_redirected(
        {{"/bin/sh", "-c", on_own_tmpfs("true", probe_copy / "DOOR.SYS"), "/bin/true"},
         probe_dir.path(),
         {}},
        RedirectedInput::dev_null(), 10s);
    if (probe.status != ExitStatus::exited(0)) {
        GTEST_SKIP() << "no tmpfs in a mount namespace of its own here (needs root or "
                        "CAP_SYS_ADMIN): "
                     << probe.err;
    }
    struct FileSystemCase {
        const char* name;
        std::string setup;  // on the fresh tmpfs, before the program runs
        std::string message;
        int status;
        std::function<void(const fs::path& door_sys)> check;
    };
    const FileSystemCase cases[] = {
        // No old DOOR.SYS: the page it held would be freed by the cut and take the new one.
        {"a full file system (ENOSPC): DOOR.SYS made, nothing accepted",
         "dd if=/dev/zero of=fill bs=4k count=4 2>/dev/null; true", "Disk full", 61,
         [](const fs::path& door_sys) { EXPECT_EQ(read_file(door_sys), ""); }},
        {"a read-only file system (EROFS)",
         "printf 'OLD CONTENT\\r\\n' > DOOR.SYS && mount -o remount,ro \"$PWD\"",
         "Permission denied", 70, holds_old_content},
    };
    for (const auto& fc : cases) {
        TempDir run_dir;
        TempDir copy;
        const Case c{fc.name,
                     [](const fs::path&) {},
                     on_own_tmpfs(fc.setup, copy / "DOOR.SYS"),
                     fc.message,
                     fc.status,
                     fc.check};
        run_case(c, run_dir.path(), copy / "DOOR.SYS");
    }
}

TEST(FaultFilesTest, DiskFullOnATerminalShowsTheKeyPromptAndHandsTheTerminalBack) {
    TempDir dir;
    write_file(dir / "DOOR.SYS", old_door_sys);
    RunRecord record;
    PtySession s(recorded_briskelm_in(dir.path(), record, "ulimit -f 0; exec \"$0\""));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    ASSERT_TRUE(wait_for_question(s));
    s.send("John Smith\r");

    ASSERT_TRUE(wait_for_row(s, 13, key_prompt));
    EXPECT_TRUE(row_is(s, 10, text_row(progress)));
    EXPECT_TRUE(row_is(
        s, 11, text_matching("Disk full in module BRISKELM at address [0-9A-F]{4}:[0-9A-F]{4}")));
    EXPECT_EQ(press_keys_until_the_end(s), ExitStatus::exited(61));
    EXPECT_EQ(read_file(dir / "DOOR.SYS"), "");
    expect_terminal_put_back(s, *slave);
}

}  // namespace
}  // namespace briskelm::e2e

namespace briskelm::e2e {
namespace {

// What a process is asleep in (/proc's wchan: "pipe_write" or a kernel's variant of it for a
// write to a full FIFO), empty when it is not or is gone.
std::string waiting_in(pid_t pid) {
    return read_file("/proc/" + std::to_string(pid) + "/wchan").value_or("");
}

// Whether sig waits to be delivered to the process (/proc's SigPnd and ShdPnd).
bool signal_pending(pid_t pid, int sig) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long bit = 1ULL << (sig - 1);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
            if ((std::stoull(line.substr(7), nullptr, 16) & bit) != 0) return true;
        }
    }
    return false;
}

// DOOR.SYS a FIFO whose reader is slow: the FIFO is full when the run opens it, and the test
// reads it only once the run waits to write (and, in one case, the window was resized
// meanwhile). The run waits for as long as it takes and the reader gets the whole file.
TEST(FaultFilesTest, AFifoWhoseReaderIsSlowGetsTheWholeFile) {
    struct Case {
        const char* name;
        int signal_while_waiting;  // 0: none
    };
    const Case cases[] = {
        {"the reader starts late", 0},
        {"the window is resized while the write waits", SIGWINCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunDates dates;
        TempDir dir;
        TempDir outside;
        const fs::path fifo = dir / "DOOR.SYS";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const std::string block(4096, 'f');
        std::size_t filled = 0;
        for (ssize_t n; (n = ::write(reader, block.data(), block.size())) > 0;) {
            filled += static_cast<std::size_t>(n);
        }
        write_file(outside / "name", "John Smith\r");
        const int input = ::open((outside / "name").c_str(), O_RDONLY | O_CLOEXEC);
        const int output = ::open((outside / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(input, 0);
        ASSERT_GE(output, 0);

        std::string read_back;
        std::optional<ExitStatus> status;
        {
            Child child(
                briskelm_in(dir.path()), [] { return fork(); },
                [&] {
                    setsid();
                    dup2(input, 0);
                    dup2(output, 1);
                    dup2(output, 2);
                });
            const auto deadline = Clock::now() + 10s;
            // Until the run waits in its write to the full FIFO, or has ended without waiting.
            while (!waiting_in(child.pid()).ends_with("pipe_write") &&
                   !(status = child.try_reap()) && Clock::now() < deadline) {
                usleep(10'000);  // the state of another process: nothing to poll on
            }
            if (!status && c.signal_while_waiting != 0) {
                child.send_signal(c.signal_while_waiting);
                // Taken, and the write waiting again (or the run ended), before the reader
                // makes room: room first would let the write go on without seeing the signal.
                while ((signal_pending(child.pid(), c.signal_while_waiting) ||
                        !waiting_in(child.pid()).ends_with("pipe_write")) &&
                       !(status = child.try_reap()) && Clock::now() < deadline) {
                    usleep(10'000);  // the state of another process: nothing to poll on
                }
            }
            char buffer[4096];
            while (!status && Clock::now() < deadline) {
                pollfd ready{reader, POLLIN, 0};
                ::poll(&ready, 1, 10);
                for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
                    read_back.append(buffer, static_cast<std::size_t>(n));
                }
                status = child.try_reap();
            }
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
                read_back.append(buffer, static_cast<std::size_t>(n));
            }
        }
        ::close(reader);
        ::close(input);
        ::close(output);
        EXPECT_EQ(status, ExitStatus::exited(0)) << read_file(outside / "out").value_or("");
        ASSERT_GE(read_back.size(), filled);
        EXPECT_TRUE(dates.is_drop_file(read_back.substr(filled), "JOHN SMITH"));
    }
}

}  // namespace
}  // namespace briskelm::e2e
