// Output files on the real file system, in a directory of each test's own: what reaches the
// disk, and the run-time errors of the failures that can be made for real here.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/endings.h"
#include "files/output_files.h"
#include "posix/file_system/posix_file_system.h"

namespace briskelm {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

Text read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Text(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const Text& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a forked child reported: the run-time error it raised (0 for none), or that the
// situation could not be arranged.
struct ChildOutcome {
    bool arranged = true;
    int key = 0;
};

constexpr int not_arranged = 254;
constexpr int unexpected_exception = 253;

// Runs arrange and then body in a forked child, which ends with the key body returns, so that
// privileges, limits and mounts stay there. arrange returns false when the situation cannot be made
// on this machine.
ChildOutcome in_child(const std::function<bool()>& arrange, const std::function<ErrorKey()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (!arrange()) ::_exit(not_arranged);
        try {
            ::_exit(body() & 0xFF);
        } catch (...) {
            ::_exit(unexpected_exception);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return {true, -1};
    if (WEXITSTATUS(status) == not_arranged) return {false, 0};
    return {true, WEXITSTATUS(status)};
}

// Root may write any file; the refusals need an ordinary user.
bool become_unprivileged() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nogroup) == 0 && ::setuid(nobody) == 0 &&
           ::geteuid() == nobody;
}

// An empty mount of its own on the current directory (root in a mount namespace only).
bool mount_tmpfs_here(const char* options) {
    char* here = ::getcwd(nullptr, 0);
    bool ok = here != nullptr && ::unshare(CLONE_NEWNS) == 0 &&
              ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
              ::mount("tmpfs", here, "tmpfs", 0, options) == 0 && ::chdir(here) == 0;
    ::free(here);
    return ok;
}

class PosixOutputFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/briskelm-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_directory_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_directory_);
        fs::remove_all(dir_);
    }
    // Lets an unprivileged child into the directory.
    void open_directory_to_all() { fs::permissions(dir_, fs::perms::all); }

    // Writes DOOR.SYS with the lines and closes it; the error raised, or 0.
    static ErrorKey write_drop(const std::vector<Text>& lines, const Text& name = "DOOR.SYS") {
        PosixFileSystem system;
        OutputFiles files(system);
        try {
            files.open_for_output(name, 1);
            for (const Text& line : lines) files.write_line(1, line);
            files.close_file({1});
        } catch (const RunTimeError& e) {
            return e.key();
        }
        return 0;
    }

    fs::path dir_;
    fs::path old_directory_;
};

// The system is handed the name in the case given: door kits on Linux look for a lower-case
// door32.sys, and the program's upper-case DOOR.SYS stays upper case.
TEST_F(PosixOutputFilesTest, CreatesANewFileUnderTheNameInTheCaseGiven) {
    EXPECT_EQ(write_drop({"COM0:", "", "J\x81RGEN"}, "door32.sys"), 0);
    EXPECT_EQ(write_drop({"x"}, "DOOR.SYS"), 0);
    std::vector<Text> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Text>{"DOOR.SYS", "door32.sys"}));
    EXPECT_EQ(read_file("door32.sys"), "COM0:\r\n\r\nJ\x81RGEN\r\n");
}

TEST_F(PosixOutputFilesTest, ReplacesALongerFileExactly) {
    write_file("DOOR.SYS", Text(5000, 'o'));
    EXPECT_EQ(write_drop({"new"}), 0);
    EXPECT_EQ(read_file("DOOR.SYS"), "new\r\n");
}

TEST_F(PosixOutputFilesTest, TheOldContentStaysUntilTheFirstWriteOut) {
    write_file("DOOR.SYS", Text(2000, 'o'));
    PosixFileSystem system;
    OutputFiles files(system);
    files.open_for_output("DOOR.SYS", 1);
    files.write_line(1, Text(100, 'x'));
    EXPECT_EQ(read_file("DOOR.SYS"), Text(2000, 'o'));
    files.write_line(1, Text(496, 'x'));  // 600 bytes in all
    EXPECT_EQ(read_file("DOOR.SYS"), Text(100, 'x') + "\r\n" + Text(410, 'x'));
    files.close_file({1});
    EXPECT_EQ(fs::file_size("DOOR.SYS"), 600u);
}

TEST_F(PosixOutputFilesTest, ARefusedOpenLeavesTheFileAlone) {
    write_file("DOOR.SYS", "old drop file\r\n");
    fs::permissions("DOOR.SYS",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    open_directory_to_all();
    ChildOutcome outcome = in_child(become_unprivileged, [] { return write_drop({"new"}); });
    if (!outcome.arranged) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(outcome.key, error::path_file_access_error);
    EXPECT_EQ(read_file("DOOR.SYS"), "old drop file\r\n");
}

TEST_F(PosixOutputFilesTest, ADirectoryThatMayNotBeWrittenIsAnAccessError) {
    fs::create_directory("RO");
    fs::permissions("RO", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions("RO", fs::perms::owner_write, fs::perm_options::remove);
    open_directory_to_all();
    ChildOutcome outcome = in_child([] { return become_unprivileged() && ::chdir("RO") == 0; },
                                    [] { return write_drop({"new"}); });
    if (!outcome.arranged) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(outcome.key, error::path_file_access_error);
    EXPECT_FALSE(fs::exists("RO/DOOR.SYS"));
}

TEST_F(PosixOutputFilesTest, NamesTheSystemCannotOpen) {
    fs::create_directory("DOOR.SYS");
    fs::create_directory("DIR");
    struct Case {
        const char* name;
        ErrorKey error;
    };
    const Case cases[] = {
        {"DOOR.SYS", error::path_file_access_error},  // a directory of that name
        {"NODIR\\DOOR.SYS", error::path_not_found},   // a missing directory
        {"DIR.TXT\\X", error::path_not_found},        // a file used as a directory
        {"DIR", error::path_file_access_error},       // any directory
        {"D:DOOR.SYS", error::device_unavailable},    // no other drive
        {"D:\\DOOR.SYS", error::device_unavailable},
        {"PIPE.SYS", error::device_unavailable},  // a FIFO that nobody reads: no hang
    };
    write_file("DIR.TXT", "");
    ASSERT_EQ(::mkfifo("PIPE.SYS", 0666), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write_drop({"x"}, c.name), c.error);
    }
    EXPECT_TRUE(fs::is_directory("DOOR.SYS"));
}

TEST_F(PosixOutputFilesTest, AFullDiskIsDiskFullWithWhatTheSystemTook) {
    struct Case {
        const char* label;
        rlim_t limit;
        std::size_t line;  // one line of this length, so line + 2 bytes in all
        std::size_t left;  // bytes on disk afterwards
        ErrorKey error;
    };
    const Case cases[] = {
        {"limit 0", 0, 598, 0, error::disk_full},
        {"first write-out cut short", 100, 598, 100, error::disk_full},
        {"last write-out cut short", 599, 598, 599, error::disk_full},
        {"just enough", 600, 598, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_file("DOOR.SYS", "old");
        ChildOutcome outcome = in_child(
            [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit = {c.limit, c.limit};
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            },
            [&] { return write_drop({Text(c.line, 'x')}); });
        ASSERT_TRUE(outcome.arranged);
        EXPECT_EQ(outcome.key, c.error);
        EXPECT_EQ(read_file("DOOR.SYS"), (Text(c.line, 'x') + "\r\n").substr(0, c.left));
    }
}

TEST_F(PosixOutputFilesTest, NoHandleLeftIsTooManyFiles) {
    ChildOutcome outcome = in_child(
        [] {
            struct rlimit limit = {0, 0};
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        },
        [] { return write_drop({"x"}); });
    ASSERT_TRUE(outcome.arranged);
    EXPECT_EQ(outcome.key, error::too_many_files);
}

// Full and read-only file systems of their own, mounted in a child's mount namespace.
TEST_F(PosixOutputFilesTest, FileSystemsThatRefuseWrites) {
    struct Case {
        const char* label;
        std::function<bool()> arrange;  // in the mounted directory
        ErrorKey error;
    };
    auto fill = [] {
        std::ofstream("FILL", std::ios::binary) << Text(8192, 'f');
        return true;
    };
    auto make_read_only = [] {
        char* here = ::getcwd(nullptr, 0);
        bool ok = ::mount(nullptr, here, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        ::free(here);
        return ok;
    };
    const Case cases[] = {
        {"no space left", fill, error::disk_full},
        {"read-only, new file", make_read_only, error::permission_denied},
        {"read-only, existing file",
         [&] {
             std::ofstream("DOOR.SYS") << "old";
             return make_read_only();
         },
         error::permission_denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChildOutcome outcome = in_child([&] { return mount_tmpfs_here("size=8k") && c.arrange(); },
                                        [] { return write_drop({Text(598, 'x')}); });
        if (!outcome.arranged) GTEST_SKIP() << "cannot mount a file system of its own here";
        EXPECT_EQ(outcome.key, c.error);
    }
}

TEST_F(PosixOutputFilesTest, ACharacterDeviceIsWrittenAsADevice) {
    fs::create_symlink("/dev/null", "NUL");
    PosixFileSystem system;
    OutputFiles files(system);
    files.open_for_output("NUL", 1);
    files.open_for_output("NUL", 2);  // devices take no part in the already-open test
    files.write_line(1, Text(600, 'x'));
    files.close_file({});
    EXPECT_TRUE(fs::is_character_file("NUL"));
}

TEST_F(PosixOutputFilesTest, ALongCurrentDirectoryWithAnyNamesIsNoObstacle) {
    fs::path deep = dir_;
    for (const char* part : {"Some Directory With Blanks", "lower.case.and.long.names",
                             "caf\xc3\xa9 \x82t\x82", "x.y.z.w"}) {
        for (int i = 0; i < 3; ++i) deep /= Text(part) + std::to_string(i);
    }
    fs::create_directories(deep);
    ASSERT_GT(deep.native().size(), 129u);
    fs::current_path(deep);
    EXPECT_EQ(write_drop({"COM0:"}), 0);
    EXPECT_EQ(read_file(deep / "DOOR.SYS"), "COM0:\r\n");
    EXPECT_EQ(write_drop({"up"}, "..\\DOOR.SYS"), 0);
    EXPECT_EQ(read_file(deep.parent_path() / "DOOR.SYS"), "up\r\n");
}

TEST(PosixFileSystemTest, TellsDevicesAndTerminalsFromFiles) {
    PosixFileSystem system;
    struct Case {
        const char* label;
        std::function<int()> open;
        DeviceInfo expected;
    };
    const Case cases[] = {
        {"regular file", [] { return ::open("/proc/self/exe", O_RDONLY); }, {false, false}},
        {"/dev/null", [] { return ::open("/dev/null", O_WRONLY); }, {true, false}},
        {"terminal",
         [] {
             int master = ::posix_openpt(O_RDWR | O_NOCTTY);
             if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
             return ::open(::ptsname(master), O_WRONLY | O_NOCTTY);
         },
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int fd = c.open();
        ASSERT_GE(fd, 0);
        DeviceInfo info = system.device_info(fd);
        EXPECT_EQ(info.is_device, c.expected.is_device);
        EXPECT_EQ(info.console_output, c.expected.console_output);
        ::close(fd);
    }
}

TEST(PosixFileSystemTest, OnlyDriveCHasTheCurrentDirectory) {
    PosixFileSystem system;
    EXPECT_EQ(system.current_drive(), 'C');
    EXPECT_EQ(system.current_directory('C'), fs::current_path().native());
    EXPECT_EQ(system.current_directory('D'), std::nullopt);
}

}  // namespace
}  // namespace briskelm
