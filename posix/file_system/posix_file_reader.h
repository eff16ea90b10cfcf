// Reading a whole file on POSIX, for the files --check is given.
#pragma once

#include "core/file_reader.h"

namespace briskelm {

// Opens without following the user's terminal into becoming the process's controlling one and
// without waiting on a FIFO, and reads only regular files: a device or a pipe named by mistake
// (/dev/zero, /dev/tty) is refused rather than read for ever.
class PosixFileReader : public FileReader {
public:
    ReadFileResult read_whole_file(std::string_view path, std::size_t most_bytes) override;
};

}  // namespace briskelm
