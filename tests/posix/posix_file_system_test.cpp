// How DOOR.SYS is opened on the real file system where other users share the directory: links
// planted by another user in a sticky directory that everyone may write are not followed, even
// when the name is swapped between the look and the opening, and a file nobody may write is
// read-only for root too. Each rule is kept by both calls that open (existing and create).
#include "posix/file_system/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace briskelm {
namespace {

namespace fs = std::filesystem;

// Owners other than the user running the tests: the directory's owner, and a stranger who may
// plant names in a shared directory.
constexpr uid_t directory_owner = 1234;
constexpr uid_t stranger = 65534;

constexpr const char* old_content = "IMPORTANT\n";

Text read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Text(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const Text& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A symbolic link at `at` to `to`, owned by `owner` (lchown: root only).
void make_link(const fs::path& to, const fs::path& at, uid_t owner) {
    fs::create_symlink(to, at);
    ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0) << at;
}

// The two ways the output files open DOOR.SYS.
enum class Opening { existing, create };

const char* name_of(Opening opening) {
    return opening == Opening::existing ? "open existing" : "create";
}

OpenResult open_drop_file(PosixFileSystem& system, Opening opening) {
    return opening == Opening::existing ? system.open_existing('C', "DOOR.SYS")
                                        : system.create('C', "DOOR.SYS");
}

// The status of the opening; a handle that was given is written to and closed.
FileStatus open_and_write(PosixFileSystem& system, Opening opening, const Text& bytes) {
    const OpenResult result = open_drop_file(system, opening);
    if (result.status != FileStatus::ok) return result.status;
    EXPECT_EQ(system.write(result.handle, bytes).written, bytes.size());
    system.close(result.handle);
    return FileStatus::ok;
}

// The current directory is a directory of the test's own, with DOOR.SYS's target beside it,
// outside: where a link planted by a stranger would send the writes.
class PosixFileSystemOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/briskelm-open-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        dir_ = root_ / "shared";
        target_ = root_ / "important";
        fs::create_directory(dir_);
        old_directory_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_directory_);
        fs::remove_all(root_);
    }
    void share_directory(mode_t mode, uid_t owner) {
        ASSERT_EQ(::chown(dir_.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(dir_.c_str(), mode), 0);
    }
    // Puts the state of every test back, for the next row of a table.
    void clear_directory() {
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        fs::remove(target_);
    }

    fs::path root_;
    fs::path dir_;
    fs::path target_;
    fs::path old_directory_;
};

TEST_F(PosixFileSystemOpenTest, ALinkInASharedDirectoryIsFollowedOnlyWhenItsOwnerIsTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links owned by other users";
    const uid_t user = ::geteuid();
    struct Case {
        const char* label;
        mode_t directory_mode;
        uid_t link_owner;
        bool target_exists;
        bool followed;
    };
    const Case cases[] = {
        {"sticky, world-writable, a stranger's link", 01777, stranger, true, false},
        {"sticky, world-writable, a stranger's dangling link", 01777, stranger, false, false},
        {"sticky, world-writable, the user's own link", 01777, user, true, true},
        {"sticky, world-writable, the directory owner's link", 01777, directory_owner, true, true},
        {"sticky, world-writable, the directory owner's dangling link", 01777, directory_owner,
         false, true},
        {"world-writable, not sticky, a stranger's link", 0777, stranger, true, true},
        {"sticky, group-writable only, a stranger's link", 01775, stranger, true, true},
    };
    for (const Case& c : cases) {
        for (const Opening opening : {Opening::existing, Opening::create}) {
            SCOPED_TRACE(std::string(c.label) + ", " + name_of(opening));
            clear_directory();
            share_directory(c.directory_mode, directory_owner);
            if (c.target_exists) write_file(target_, old_content);
            make_link(target_, "DOOR.SYS", c.link_owner);
            PosixFileSystem system;
            const FileStatus status = open_and_write(system, opening, "new");

            if (!c.followed) {
                EXPECT_EQ(status, FileStatus::access_denied);
                if (c.target_exists) {
                    EXPECT_EQ(read_file(target_), old_content);
                } else {
                    EXPECT_FALSE(fs::exists(target_)) << "the link's target was made";
                }
            } else if (!c.target_exists && opening == Opening::existing) {
                EXPECT_EQ(status, FileStatus::not_found);  // the file code creates it next
            } else {
                EXPECT_EQ(status, FileStatus::ok);
                EXPECT_EQ(read_file(target_).substr(0, 3), "new");
            }
            EXPECT_TRUE(fs::is_symlink("DOOR.SYS"));
        }
    }
}

// What is in a shared directory apart from links opens as it does anywhere.
TEST_F(PosixFileSystemOpenTest, ASharedDirectoryOpensItsOwnEntriesAsUsual) {
    struct Case {
        const char* label;
        void (*make)();
        FileStatus existing;
        FileStatus create;
    };
    const Case cases[] = {
        {"no DOOR.SYS", [] {}, FileStatus::not_found, FileStatus::ok},
        {"a file", [] { write_file("DOOR.SYS", old_content); }, FileStatus::ok, FileStatus::ok},
        {"a directory", [] { fs::create_directory("DOOR.SYS"); }, FileStatus::access_denied,
         FileStatus::access_denied},
        {"a FIFO that nobody reads: no hang", [] { ASSERT_EQ(::mkfifo("DOOR.SYS", 0666), 0); },
         FileStatus::unavailable, FileStatus::unavailable},
    };
    for (const Case& c : cases) {
        for (const Opening opening : {Opening::existing, Opening::create}) {
            SCOPED_TRACE(std::string(c.label) + ", " + name_of(opening));
            clear_directory();
            share_directory(01777, ::geteuid());
            c.make();
            PosixFileSystem system;
            EXPECT_EQ(open_and_write(system, opening, "new"),
                      opening == Opening::existing ? c.existing : c.create);
        }
    }
}

// A program that holds a lease on DOOR.SYS would hold the opening up until the system breaks the
// lease (45 seconds by default); the run is told at once that another program holds the file.
TEST_F(PosixFileSystemOpenTest, AFileUnderAnotherProgramsLeaseDoesNotHoldTheRunUp) {
    write_file("DOOR.SYS", old_content);
    // The lease is the test's own; its holder is told of the break by SIGIO, which would end it.
    const auto old_handler = std::signal(SIGIO, SIG_IGN);
    for (const Opening opening : {Opening::existing, Opening::create}) {
        SCOPED_TRACE(name_of(opening));
        const int holder = ::open("DOOR.SYS", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (::fcntl(holder, F_SETLEASE, F_RDLCK) != 0) {
            ::close(holder);
            std::signal(SIGIO, old_handler);
            GTEST_SKIP() << "cannot take a lease here: " << std::strerror(errno);
        }
        PosixFileSystem system;
        EXPECT_EQ(open_and_write(system, opening, "new"), FileStatus::sharing_conflict);
        ::close(holder);
        EXPECT_EQ(read_file("DOOR.SYS"), old_content);
    }
    std::signal(SIGIO, old_handler);
}

// Another user swaps the name between the look and the opening; the opening notices, and
// nothing reaches the target.
TEST_F(PosixFileSystemOpenTest, ANameSwappedAfterTheLookIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links owned by other users";
    const fs::path target = target_;
    struct Case {
        const char* label;
        void (*before)(const fs::path& target);  // what the look sees
        void (*swap)(const fs::path& target);    // what the opening finds
    };
    const Case cases[] = {
        {"a file becomes a stranger's link", [](const fs::path&) { write_file("DOOR.SYS", ""); },
         [](const fs::path& target) {
             fs::remove("DOOR.SYS");
             make_link(target, "DOOR.SYS", stranger);
         }},
        {"a missing name becomes a stranger's dangling link", [](const fs::path&) {},
         [](const fs::path& target) {
             fs::remove(target);
             make_link(target, "DOOR.SYS", stranger);
         }},
        {"a file is replaced by another", [](const fs::path&) { write_file("DOOR.SYS", ""); },
         [](const fs::path&) {
             write_file("OTHER", old_content);
             fs::rename("OTHER", "DOOR.SYS");
         }},
        {"the user's link becomes a stranger's",
         [](const fs::path&) {
             write_file("MINE", "");
             make_link("MINE", "DOOR.SYS", ::geteuid());
         },
         [](const fs::path& target) {
             fs::remove("DOOR.SYS");
             make_link(target, "DOOR.SYS", stranger);
         }},
    };
    for (const Case& c : cases) {
        for (const Opening opening : {Opening::existing, Opening::create}) {
            SCOPED_TRACE(std::string(c.label) + ", " + name_of(opening));
            clear_directory();
            share_directory(01777, directory_owner);
            write_file(target_, old_content);
            c.before(target);
            int swaps = 0;
            PosixFileSystem system([&](const Text& path) {
                EXPECT_EQ(path, "DOOR.SYS");
                if (swaps++ == 0) c.swap(target);
            });
            EXPECT_EQ(open_and_write(system, opening, "new"), FileStatus::access_denied);
            EXPECT_EQ(swaps, 1);
            if (fs::exists(target_)) {
                EXPECT_EQ(read_file(target_), old_content);
            }
            if (fs::is_regular_file(fs::symlink_status("DOOR.SYS"))) {
                EXPECT_EQ(read_file("DOOR.SYS"), old_content) << "the swapped-in file written";
            }
        }
    }
}

// Root passes every permission check; a file without a write bit is still not written. For
// anyone else the usual check decides as well: the owner needs the owner's write bit.
TEST_F(PosixFileSystemOpenTest, AFileNobodyMayWriteIsReadOnlyForEveryUser) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* mode_label;
        mode_t mode;
        FileStatus as_root;
        FileStatus as_owner;
    };
    const Case cases[] = {
        {"0444", 0444, FileStatus::access_denied, FileStatus::access_denied},
        {"0400", 0400, FileStatus::access_denied, FileStatus::access_denied},
        {"0555", 0555, FileStatus::access_denied, FileStatus::access_denied},
        {"0000", 0000, FileStatus::access_denied, FileStatus::access_denied},
        {"0200", 0200, FileStatus::ok, FileStatus::ok},
        {"0644", 0644, FileStatus::ok, FileStatus::ok},
        {"0464", 0464, FileStatus::ok, FileStatus::access_denied},
        {"0446", 0446, FileStatus::ok, FileStatus::access_denied},
    };
    for (const Case& c : cases) {
        for (const Opening opening : {Opening::existing, Opening::create}) {
            SCOPED_TRACE(std::string(c.mode_label) + ", " + name_of(opening));
            clear_directory();
            write_file("DOOR.SYS", old_content);
            ASSERT_EQ(::chmod("DOOR.SYS", c.mode), 0);
            PosixFileSystem system;
            const FileStatus expected = root ? c.as_root : c.as_owner;
            EXPECT_EQ(open_and_write(system, opening, "new"), expected);
            if (expected != FileStatus::ok) {
                // Read back with the owner's read bit, which a mode such as 0000 withholds
                // from everyone but root; the owner may always give it.
                ASSERT_EQ(::chmod("DOOR.SYS", 0600), 0);
                EXPECT_EQ(read_file("DOOR.SYS"), old_content);
            }
        }
    }
}

}  // namespace
}  // namespace briskelm
