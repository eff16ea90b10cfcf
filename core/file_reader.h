// Reading a whole file that the program is asked to look at (a drop file given to --check). The
// file is only read: nothing is created, changed or locked, and a failure comes back as a
// ReadStatus in the program's own terms, so that the layers above never see an errno.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace briskelm {

enum class ReadStatus {
    ok,
    not_found,      // no such file, or a directory on the way is missing
    access_denied,  // the file or a directory on the way may not be read
    is_directory,
    not_regular,   // a device, a pipe or a socket: reading it could wait for ever
    too_large,     // more bytes than the reader was allowed to read
    device_error,  // an input/output error, and anything not named above
};

struct ReadFileResult {
    ReadStatus status = ReadStatus::ok;
    std::string bytes;  // the whole file, when status is ok
};

class FileReader {
public:
    virtual ~FileReader() = default;

    // Reads the regular file at path (relative to the current directory unless it starts with
    // a separator) whole. A file of more than most_bytes bytes is too_large, and its bytes are
    // not kept.
    virtual ReadFileResult read_whole_file(std::string_view path, std::size_t most_bytes) = 0;
};

}  // namespace briskelm
