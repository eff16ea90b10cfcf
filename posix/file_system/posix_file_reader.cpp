/*
 * Reads a regular file into memory through a single descriptor, chunk by chunk, up to a byte
 * limit. The type is checked on the open descriptor and not on the path, so a name replaced after
 * the open cannot change what is read. A failure at any step returns its status with empty bytes,
 * so a caller never gets part of a file.
 */
#include "posix/file_system/posix_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "posix/interrupted_call.h"

namespace briskelm {
namespace {

// The one place where errno becomes the reader's outcome.
ReadStatus status_from_errno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ReadStatus::not_found;
        case EACCES:
        case EPERM:
            return ReadStatus::access_denied;
        case EISDIR:
            return ReadStatus::is_directory;
        default:
            return ReadStatus::device_error;
    }
}

ReadFileResult failed(int err) {
    return {status_from_errno(err), {}};
}

class ClosedAtEnd {
public:
    explicit ClosedAtEnd(int fd) : fd_(fd) {}
    ~ClosedAtEnd() { ::close(fd_); }  // not made again on EINTR: the descriptor is gone
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

private:
    int fd_;
};

}  // namespace

ReadFileResult PosixFileReader::read_whole_file(std::string_view path, std::size_t most_bytes) {
    const std::string name(path);
    // O_NONBLOCK: a FIFO with no writer would hold the open itself; it is refused below.
    const int fd = retry_interrupted(
        [&] { return ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) return failed(errno);
    // Every return below closes the descriptor; failed(errno) is evaluated before that close could
    // change errno.
    const ClosedAtEnd closed(fd);

    struct stat file {};
    if (::fstat(fd, &file) != 0) return failed(errno);
    if (S_ISDIR(file.st_mode)) return {ReadStatus::is_directory, {}};
    if (!S_ISREG(file.st_mode)) return {ReadStatus::not_regular, {}};

    ReadFileResult result;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t got =
            retry_interrupted([&] { return ::read(fd, chunk.data(), chunk.size()); });
        if (got < 0) return failed(errno);
        if (got == 0) break;
        // Checked before appending, so result never outgrows the limit, which itself is allowed:
        // with most_bytes 4096, a file of 4096 bytes is read whole, and one of 4097 gives
        // too_large at its second chunk.
        if (result.bytes.size() + static_cast<std::size_t>(got) > most_bytes)
            return {ReadStatus::too_large, {}};
        result.bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return result;
}

}  // namespace briskelm
