#include "posix/file_system/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "posix/interrupted_call.h"

namespace briskelm {

std::optional<std::string> read_whole_file(const std::string& path) {
    const int fd = retry_interrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return std::nullopt;
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got =
            retry_interrupted([&] { return ::read(fd, buffer.data(), buffer.size()); });
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

}  // namespace briskelm
