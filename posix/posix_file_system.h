// The file services on POSIX. There are no drives: the current directory belongs to drive C,
// and every other drive letter names a drive that cannot be read.
#pragma once

#include "core/file_system.h"

namespace briskelm {

class PosixFileSystem : public FileSystem {
public:
    char current_drive() const override;
    std::optional<Text> current_directory(char drive) const override;
    OpenResult open_existing(char drive, const Text& path) override;
    OpenResult create(char drive, const Text& path) override;
    WriteResult write(FileHandle handle, std::string_view bytes) override;
    FileStatus truncate(FileHandle handle) override;
    FileStatus seek_to_end(FileHandle handle) override;
    FileStatus close(FileHandle handle) override;
    DeviceInfo device_info(FileHandle handle) override;
};

}  // namespace briskelm
