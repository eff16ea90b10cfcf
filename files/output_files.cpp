#include "files/output_files.h"

#include <algorithm>
#include <new>

#include "files/file_name.h"

namespace briskelm {
namespace {

constexpr std::size_t default_capacity = 512;
constexpr int last_file_number = 255;
constexpr int longest_record = 32767;  // record lengths are 16-bit signed numbers
constexpr Byte end_of_file_mark = 0x1A;
constexpr Byte carriage_return = 0x0D;
constexpr Byte line_feed = 0x0A;

bool valid_file_number(int n) {
    return n >= 1 && n <= last_file_number;
}

// The run-time error for a file-system call that failed. A device (a terminal, a pipe, a
// printer) has no disk to be full or missing: whatever went wrong with it is a Device I/O error.
ErrorKey error_for(FileStatus status, bool device) {
    if (device) return error::device_io_error;
    switch (status) {
        case FileStatus::not_found:
            return error::file_not_found;
        case FileStatus::path_not_found:
            return error::path_not_found;
        case FileStatus::access_denied:
            return error::path_file_access_error;
        case FileStatus::sharing_conflict:
        case FileStatus::write_protected:
            return error::permission_denied;
        case FileStatus::no_handle:
            return error::too_many_files;
        case FileStatus::no_room:
            // A full disk reads as "Disk full" at any stage: on this system there is no fixed
            // directory whose lack of entries could be told apart from a lack of space.
            return error::disk_full;
        case FileStatus::not_ready:
            return error::disk_not_ready;
        case FileStatus::wrong_media:
            return error::disk_media_error;
        case FileStatus::unavailable:
            return error::device_unavailable;
        case FileStatus::ok:
        case FileStatus::device_error:
            break;
    }
    return error::device_io_error;
}

// Opening names a file, never yet a device: a failure is mapped as for a disk file.
void raise_for(FileStatus status) {
    if (status != FileStatus::ok) raise_error(error_for(status, false));
}

}  // namespace

OutputFiles::OutputFiles(FileSystem& file_system) : file_system_(file_system) {}

OutputFiles::~OutputFiles() {
    for (const OutputFile& file : files_) file_system_.close(file.handle);
}

OutputFile* OutputFiles::find(int file_number) {
    for (OutputFile& file : files_) {
        if (file.file_number == file_number) return &file;
    }
    return nullptr;
}

const OutputFile* OutputFiles::find(int file_number) const {
    return const_cast<OutputFiles*>(this)->find(file_number);
}

// The checks run in a fixed order and the first that fails decides the error: a call that is
// wrong in several ways reports the same error every time, the name's fault before the number's,
// the number's before the record length's. Nothing is opened until every check has passed.
void OutputFiles::open_for_output(const Text& name, int file_number, int record_length) {
    if (name.empty()) raise_error(error::bad_file_name_or_number);
    const bool device_name = is_device_name(name);
    NormalisedName normalised;
    if (!device_name) normalised = normalise_file_name(name, file_system_);
    if (!valid_file_number(file_number)) raise_error(error::bad_file_name_or_number);
    if (is_open(file_number)) raise_error(error::file_already_open);
    std::size_t capacity = default_capacity;
    if (record_length != -1) {
        if (record_length <= 0 || record_length > longest_record) {
            raise_error(error::illegal_function_call);
        }
        capacity = static_cast<std::size_t>(record_length);
    }
    if (device_name) raise_error(error::device_unavailable);
    if (disk_file_open_as(normalised.full_path)) raise_error(error::file_already_open);

    const FileHandle handle = open_handle(normalised.drive, normalised.system_path);
    OutputFile* file = nullptr;
    try {
        OutputFile opened;
        opened.file_number = file_number;
        opened.full_path = normalised.full_path;
        const auto after = std::find_if(files_.begin(), files_.end(), [&](const OutputFile& f) {
            return f.file_number > file_number;
        });
        file = &*files_.insert(after, std::move(opened));
    } catch (const std::bad_alloc&) {
        file_system_.close(handle);
        raise_error(error::out_of_memory);
    }
    file->handle = handle;
    const DeviceInfo info = file_system_.device_info(handle);
    if (info.is_device) {
        // Raw mode, which keeps DOS from cooking the bytes, has no counterpart here: a POSIX
        // handle passes bytes unchanged.
        file->is_device = true;
        file->console_output = info.console_output;
        file->capacity = 1;
    } else {
        file->truncate_pending = true;
        file->capacity = capacity;
    }
}

bool OutputFiles::disk_file_open_as(const Text& full_path) const {
    for (const OutputFile& file : files_) {
        if (!file.is_device && file.full_path == full_path) return true;
    }
    return false;
}

// Opens an existing file without touching its content; a missing one is created, closed and
// opened again the same way.
FileHandle OutputFiles::open_handle(char drive, const Text& system_path) {
    const OpenResult existing = file_system_.open_existing(drive, system_path);
    if (existing.status == FileStatus::ok) return existing.handle;
    if (existing.status != FileStatus::not_found) raise_for(existing.status);

    const OpenResult created = file_system_.create(drive, system_path);
    raise_for(created.status);
    raise_for(file_system_.close(created.handle));
    const OpenResult again = file_system_.open_existing(drive, system_path);
    raise_for(again.status);
    return again.handle;
}

void OutputFiles::write_line(int file_number, const Text& text) {
    OutputFile& file = open_file(file_number);
    for (char c : text) put_byte(file, static_cast<Byte>(c));
    put_byte(file, carriage_return);
    put_byte(file, line_feed);
    // A device gets every line when it is written; a disk file waits for a full buffer.
    if (file.is_device) flush_buffer(file, false);
}

void OutputFiles::write_text(int file_number, const Text& text) {
    OutputFile& file = open_file(file_number);
    for (char c : text) put_byte(file, static_cast<Byte>(c));
    if (file.is_device) flush_buffer(file, false);
}

OutputFile& OutputFiles::open_file(int file_number) {
    OutputFile* found = valid_file_number(file_number) ? find(file_number) : nullptr;
    if (found == nullptr) raise_error(error::bad_file_name_or_number);
    return *found;
}

void OutputFiles::put_byte(OutputFile& file, Byte b) {
    if (file.is_device && b == end_of_file_mark) return;
    if (file.buffer.size() == file.capacity) flush_buffer(file, false);
    file.buffer.push_back(static_cast<char>(b));
}

void OutputFiles::flush_buffer(OutputFile& file, bool closing) {
    if (file.truncate_pending) {
        file.truncate_pending = false;
        const FileStatus cut = file_system_.truncate(file.handle);
        if (cut != FileStatus::ok) write_failed(file, cut, closing);
    }
    if (file.buffer.empty()) return;
    const std::size_t asked = file.buffer.size();
    const WriteResult result = file_system_.write(file.handle, file.buffer);
    // The bytes are gone from the buffer whether the system took them or not.
    file.buffer.clear();
    if (result.status != FileStatus::ok) write_failed(file, result.status, closing);
    // A terminal may swallow one byte of what it is given.
    const std::size_t least = file.console_output ? asked - 1 : asked;
    if (result.written < least)
        close_and_raise(file, error_for(FileStatus::no_room, file.is_device));
}

void OutputFiles::write_failed(OutputFile& file, FileStatus status, bool closing) {
    const ErrorKey key = error_for(status, file.is_device);
    if (closing) close_and_raise(file, key);
    raise_error(key);
}

void OutputFiles::close_and_raise(OutputFile& file, ErrorKey key) {
    file_system_.close(file.handle);
    remove(file);
    raise_error(key);
}

void OutputFiles::close_file(const std::vector<int>& numbers) {
    if (numbers.empty()) {
        while (!files_.empty()) close_one(files_.front());
        return;
    }
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        if (OutputFile* found = find(*number)) close_one(*found);
    }
}

void OutputFiles::close_one(OutputFile& file) {
    if (!file.is_device) {
        // A cut still pending happens here, so a file closed with nothing written is empty.
        flush_buffer(file, true);
        // Closed before the error like every other failure of closing, so that the ending's
        // own close_file finds the number free and does not fail on it again.
        if (file_system_.seek_to_end(file.handle) != FileStatus::ok) {
            close_and_raise(file, error::bad_record_number);
        }
    }
    const FileStatus closed = file_system_.close(file.handle);
    const bool device = file.is_device;
    remove(file);
    if (closed != FileStatus::ok) raise_error(error_for(closed, device));
}

void OutputFiles::remove(OutputFile& file) {
    files_.erase(files_.begin() + (&file - files_.data()));
}

}  // namespace briskelm
