// The operating system's file services that the output files need: open an existing file for
// writing, create one, write, cut to zero length, move to the end, close, and ask whether a
// handle is a device. Every failure comes back as a FileStatus in the program's own terms, so
// the layers above never see an errno.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/text.h"

namespace briskelm {

using FileHandle = int;

enum class FileStatus {
    ok,
    not_found,         // the file itself does not exist
    path_not_found,    // a directory on the way is missing or is not a directory
    access_denied,     // the file or its directory may not be written, or the name is a directory
    sharing_conflict,  // another program holds the file
    write_protected,   // the medium or file system is read-only
    no_handle,         // the process or the system has no file handle left
    no_room,           // no space left, a quota or a file-size limit reached
    not_ready,         // no medium in the drive
    wrong_media,       // the medium is not one the system can read
    unavailable,       // no such drive or device unit
    device_error,      // an input/output error, and anything not named above
};

struct OpenResult {
    FileStatus status = FileStatus::ok;
    FileHandle handle = -1;  // valid only when status is ok
};

struct WriteResult {
    FileStatus status = FileStatus::ok;
    // Bytes the system took. With status ok it may be fewer than asked for: a full disk shows
    // as a short write, never as a failure.
    std::size_t written = 0;
};

struct DeviceInfo {
    bool is_device = false;       // not a disk file: writes go straight through, no cut, no seek
    bool console_output = false;  // with is_device: the device is a terminal
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The drive that names without a drive letter are on, an upper-case letter.
    virtual char current_drive() const = 0;
    // The current directory of a drive as an absolute path with its leading separator
    // ("/home/user" here, "\WORK" in DOS terms); no value when the drive cannot be read.
    virtual std::optional<Text> current_directory(char drive) const = 0;

    // Opens an existing file for writing only, leaving its content as it is; not_found when
    // it does not exist. A path without a leading separator is relative to the current
    // directory of the drive.
    virtual OpenResult open_existing(char drive, const Text& path) = 0;
    // Creates the file when it is missing (an empty normal file) and opens it for writing.
    virtual OpenResult create(char drive, const Text& path) = 0;

    virtual WriteResult write(FileHandle handle, std::string_view bytes) = 0;
    // Cuts the file to zero length; the file position is not moved.
    virtual FileStatus truncate(FileHandle handle) = 0;
    virtual FileStatus seek_to_end(FileHandle handle) = 0;
    // Releases the handle even when the result is a failure.
    virtual FileStatus close(FileHandle handle) = 0;
    virtual DeviceInfo device_info(FileHandle handle) = 0;
};

}  // namespace briskelm
