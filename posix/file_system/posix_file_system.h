// The file services on POSIX. There are no drives: the current directory belongs to drive C,
// and every other drive letter names a drive that cannot be read.
//
// DOOR.SYS is written in directories that other users may share (/tmp and the like), so the
// opening keeps two rules of its own, whatever the kernel's settings: in a sticky directory that
// everyone may write, a symbolic link is followed only when it belongs to the directory's owner
// or to the user running the program; and a file without any write permission bit is
// read-only, for root too. Both refusals are access_denied, and nothing is written anywhere.
#pragma once

#include <functional>
#include <utility>

#include "core/file_system.h"

namespace briskelm {

class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem() = default;
    // For tests only: between_look_and_open runs with the path after a shared directory's
    // entry has been looked at and before it is opened, the moment another user could swap it.
    explicit PosixFileSystem(std::function<void(const Text& path)> between_look_and_open)
        : between_look_and_open_(std::move(between_look_and_open)) {}

    char current_drive() const override;
    std::optional<Text> current_directory(char drive) const override;
    OpenResult open_existing(char drive, const Text& path) override;
    OpenResult create(char drive, const Text& path) override;
    WriteResult write(FileHandle handle, std::string_view bytes) override;
    FileStatus truncate(FileHandle handle) override;
    FileStatus seek_to_end(FileHandle handle) override;
    FileStatus close(FileHandle handle) override;
    DeviceInfo device_info(FileHandle handle) override;

private:
    std::function<void(const Text& path)> between_look_and_open_;
};

}  // namespace briskelm
