#include "posix/file_system/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "posix/interrupted_call.h"

namespace briskelm {
namespace {

constexpr char posix_drive = 'C';

enum class Call { open_existing, create, other };

// The one place where errno becomes the program's outcome.
FileStatus status_from_errno(int err, Call call) {
    switch (err) {
        case ENOENT:
            // Creating cannot miss the file itself, only a directory on the way.
            return call == Call::create ? FileStatus::path_not_found : FileStatus::not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return FileStatus::path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
            return FileStatus::access_denied;
        case ETXTBSY:
        case EBUSY:
        // An open that would wait for another program to give up its lease on the file.
        case EAGAIN:
            return FileStatus::sharing_conflict;
        case EROFS:
            return FileStatus::write_protected;
        case EMFILE:
        case ENFILE:
            return FileStatus::no_handle;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileStatus::no_room;
        case ENOMEDIUM:
            return FileStatus::not_ready;
        case EMEDIUMTYPE:
            return FileStatus::wrong_media;
        case ENXIO:
        case ENODEV:
            return FileStatus::unavailable;
        default:
            return FileStatus::device_error;
    }
}

// A descriptor that is closed when it goes out of scope, unless it is handed on.
class HeldDescriptor {
public:
    explicit HeldDescriptor(int fd) : fd_(fd) {}
    ~HeldDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

OpenResult failed(int err, Call call) {
    return {status_from_errno(err, call), -1};
}

constexpr OpenResult refused{FileStatus::access_denied, -1};

// A path split where the system looks up its last part: the directory and the entry in it.
struct DirectoryEntry {
    Text directory;
    Text entry;
};

DirectoryEntry split_path(const Text& path) {
    DirectoryEntry split{".", path};
    const auto slash = path.rfind('/');
    if (slash != Text::npos) {
        split.directory.assign(path, 0, slash == 0 ? 1 : slash);
        split.entry.assign(path, slash + 1);
    }
    // "DIR/" names the directory itself. A character appended, not a literal assigned, for
    // g++ 12's false -Wrestrict at -O3 (GCC bug 105329, as in file_name.cpp).
    if (split.entry.empty()) split.entry.push_back('.');
    return split;
}

// A sticky directory that everyone may write, /tmp's kind: anyone can plant a name in it, and
// only the name's owner (or the directory's) can take it away again.
bool shared_directory(const struct stat& directory) {
    return (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
}

// A link in a shared directory is followed only when the directory's owner or the user running
// the program made it: one that another user planted could point anywhere, /etc included, and a
// run by root would write there.
bool may_follow(const struct stat& link, const struct stat& directory) {
    return link.st_uid == directory.st_uid || link.st_uid == ::geteuid();
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Root's writes pass every permission check, so a DOOR.SYS that nobody may write would be
// written all the same; it is refused by its mode instead.
bool read_only(const struct stat& file) {
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// An entry of a shared directory as it was before the opening.
struct Look {
    bool present = false;
    struct stat entry {};

    bool link() const { return present && S_ISLNK(entry.st_mode); }
};

// Whether what was opened is what was looked at. A followed link is looked at again: it must be
// the same link of the same owner. Anything else was opened without following a link and must
// be the file that was there; a name that was missing may have been made by anyone since, but
// it is not a link.
bool opened_what_was_looked_at(int directory, const Text& entry, const Look& look,
                               const struct stat& opened) {
    if (look.link()) {
        struct stat again {};
        return ::fstatat(directory, entry.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISLNK(again.st_mode) && same_file(again, look.entry) &&
               again.st_uid == look.entry.st_uid;
    }
    return !look.present || same_file(opened, look.entry);
}

// The entry is opened through its directory, held open, so that what was looked at and what is
// opened are found in the same place. In a shared directory the entry is looked at first, and
// unless it is a link that may be followed, it is opened with O_NOFOLLOW: a link planted after
// the look makes the opening fail (ELOOP), which is the same refusal.
OpenResult open_for_writing(const Text& path, int extra_flags, Call call,
                            const std::function<void(const Text&)>& between_look_and_open) {
    const DirectoryEntry where = split_path(path);
    // O_PATH: the directory is only looked in, which needs no permission to read it. Failing
    // to find it is a missing directory on the way, whichever call is made.
    const HeldDescriptor directory(retry_interrupted(
        [&] { return ::open(where.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
    if (directory.get() < 0) return failed(errno, Call::create);
    struct stat directory_status {};
    if (::fstat(directory.get(), &directory_status) < 0) return failed(errno, Call::other);

    const bool shared = shared_directory(directory_status);
    Look look;
    if (shared) {
        if (::fstatat(directory.get(), where.entry.c_str(), &look.entry, AT_SYMLINK_NOFOLLOW) ==
            0) {
            look.present = true;
        } else if (errno != ENOENT) {
            return failed(errno, call);
        }
        if (look.link() && !may_follow(look.entry, directory_status)) return refused;
        if (between_look_and_open) between_look_and_open(path);
    }
    const bool no_follow = shared && !look.link();

    // O_NONBLOCK only for the open itself, so that a FIFO without a reader is refused (ENXIO)
    // and a device that waits for a carrier does not hang the run; the handle then writes in
    // the ordinary blocking way.
    const int flags =
        O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags | (no_follow ? O_NOFOLLOW : 0);
    HeldDescriptor file(retry_interrupted(
        [&] { return ::openat(directory.get(), where.entry.c_str(), flags, 0666); }));
    if (file.get() < 0) {
        if (errno == ELOOP && no_follow) return refused;
        return failed(errno, call);
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) < 0) return failed(errno, Call::other);
    if (shared && !opened_what_was_looked_at(directory.get(), where.entry, look, opened)) {
        return refused;
    }
    // Checked on what was opened, not on the name: opening for writing without O_TRUNC leaves
    // the content as it was. A file just made under a umask that takes every write bit is
    // read-only too, for root as for anyone.
    if (read_only(opened)) return refused;

    const int status_flags = ::fcntl(file.get(), F_GETFL);
    if (status_flags >= 0) ::fcntl(file.get(), F_SETFL, status_flags & ~O_NONBLOCK);
    return {FileStatus::ok, file.release()};
}

}  // namespace

char PosixFileSystem::current_drive() const {
    return posix_drive;
}

std::optional<Text> PosixFileSystem::current_directory(char drive) const {
    if (drive != posix_drive) return std::nullopt;
    // The allocating form has no length limit of its own.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) return std::nullopt;
    Text directory(cwd);
    std::free(cwd);
    return directory;
}

OpenResult PosixFileSystem::open_existing(char drive, const Text& path) {
    if (drive != posix_drive) return {FileStatus::unavailable, -1};
    return open_for_writing(path, 0, Call::open_existing, between_look_and_open_);
}

OpenResult PosixFileSystem::create(char drive, const Text& path) {
    if (drive != posix_drive) return {FileStatus::unavailable, -1};
    // Without O_TRUNC: a file that appeared in the meantime keeps its content until the first
    // write-out, as one opened by open_existing does.
    return open_for_writing(path, O_CREAT, Call::create, between_look_and_open_);
}

WriteResult PosixFileSystem::write(FileHandle handle, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A device or FIFO that keeps the write waiting may see it cut by any signal (a resize);
        // the write goes on, so that DOOR.SYS is finished whatever comes meanwhile.
        const ssize_t n = retry_interrupted(
            [&] { return ::write(handle, bytes.data() + written, bytes.size() - written); });
        if (n < 0) {
            FileStatus status = status_from_errno(errno, Call::other);
            // A full disk is a short write, however much of the bytes it took.
            if (status == FileStatus::no_room) return {FileStatus::ok, written};
            return {status, written};
        }
        if (n == 0) break;
        written += static_cast<std::size_t>(n);
    }
    return {FileStatus::ok, written};
}

FileStatus PosixFileSystem::truncate(FileHandle handle) {
    const int r = retry_interrupted([&] { return ::ftruncate(handle, 0); });
    return r < 0 ? status_from_errno(errno, Call::other) : FileStatus::ok;
}

FileStatus PosixFileSystem::seek_to_end(FileHandle handle) {
    return ::lseek(handle, 0, SEEK_END) < 0 ? status_from_errno(errno, Call::other)
                                            : FileStatus::ok;
}

FileStatus PosixFileSystem::close(FileHandle handle) {
    // Not made again on EINTR: on Linux the handle is released even when close reports it, and
    // a second close could close a handle that another open has reused.
    if (::close(handle) < 0 && errno != EINTR) return status_from_errno(errno, Call::other);
    return FileStatus::ok;
}

DeviceInfo PosixFileSystem::device_info(FileHandle handle) {
    struct stat st {};
    if (::fstat(handle, &st) < 0) return {};
    // Only a regular file can be buffered, cut and sought in; a character device, a FIFO or a
    // socket is written byte by byte like a DOS device.
    if (S_ISREG(st.st_mode)) return {};
    return {true, ::isatty(handle) == 1};
}

}  // namespace briskelm
