#include "posix/file_system/whole_file.h"

#include "posix/file_system/posix_file_reader.h"

namespace briskelm {

// Read as --check reads its files: a regular file only, and no larger than a drop file can
// sensibly be.
std::optional<std::string> read_whole_file(const std::string& path) {
    constexpr std::size_t most_bytes = 1 << 20;
    PosixFileReader reader;
    ReadFileResult read = reader.read_whole_file(path, most_bytes);
    if (read.status != ReadStatus::ok) return std::nullopt;
    return std::move(read.bytes);
}

}  // namespace briskelm
