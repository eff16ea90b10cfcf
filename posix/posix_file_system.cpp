#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

OpenResult open_for_writing(const Text& path, int extra_flags, Call call) {
    // O_NONBLOCK only for the open itself, so that a FIFO without a reader is refused (ENXIO)
    // instead of hanging the run; the handle then writes in the ordinary blocking way.
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return {status_from_errno(errno, call), -1};
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {FileStatus::ok, fd};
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
    return open_for_writing(path, 0, Call::open_existing);
}

OpenResult PosixFileSystem::create(char drive, const Text& path) {
    if (drive != posix_drive) return {FileStatus::unavailable, -1};
    // Without O_TRUNC: a file that appeared in the meantime keeps its content until the first
    // write-out, as one opened by open_existing does.
    return open_for_writing(path, O_CREAT, Call::create);
}

WriteResult PosixFileSystem::write(FileHandle handle, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(handle, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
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
    int r;
    do {
        r = ::ftruncate(handle, 0);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? status_from_errno(errno, Call::other) : FileStatus::ok;
}

FileStatus PosixFileSystem::seek_to_end(FileHandle handle) {
    return ::lseek(handle, 0, SEEK_END) < 0 ? status_from_errno(errno, Call::other)
                                            : FileStatus::ok;
}

FileStatus PosixFileSystem::close(FileHandle handle) {
    // On Linux the handle is released even when close reports EINTR; retrying could close a
    // handle that another open has reused.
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
