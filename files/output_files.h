// Numbered sequential output files: the open-file table, 512-byte buffers, the deferred cut of
// an existing file, and the run-time errors of opening, writing and closing.
#pragma once

#include <vector>

#include "core/endings.h"
#include "core/file_system.h"
#include "core/text.h"

namespace briskelm {

// One open file.
struct OutputFile {
    int file_number = 0;  // 1 to 255
    FileHandle handle = -1;
    bool is_device = false;
    bool console_output = false;  // with is_device: the device is the console
    // An existing file keeps its old content until the first write-out, which cuts it first.
    bool truncate_pending = false;
    std::size_t capacity = 0;  // 1 for a device
    int width = 255;           // unlimited: a line is never broken
    Text buffer;               // bytes not yet handed to the system; its size is the count
    Text full_path;            // the normalised name, for the already-open test
};

class OutputFiles {
public:
    explicit OutputFiles(FileSystem& file_system);
    // Releases the handles of files still open without writing their buffers out: the run's
    // ending closes every file with close_file first, where a failure can still be raised.
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // Opens the named file for writing under the number, creating it when it is missing; an
    // existing file is replaced at the first write-out. A record_length of -1 gives the
    // default buffer of 512 bytes.
    void open_for_output(const Text& name, int file_number, int record_length = -1);
    // Writes the text and a carriage return and line feed to the open file.
    void write_line(int file_number, const Text& text);
    // Writes the bytes of the text alone, with no line end, to the open file.
    void write_text(int file_number, const Text& text);
    // Closes the listed files, last to first; an empty list closes every open file. Numbers
    // that are not open are passed over.
    void close_file(const std::vector<int>& numbers);

    bool is_open(int file_number) const { return find(file_number) != nullptr; }

private:
    OutputFile* find(int file_number);
    // The open file of the number; error 52 for a number that is not open.
    OutputFile& open_file(int file_number);
    const OutputFile* find(int file_number) const;
    bool disk_file_open_as(const Text& full_path) const;
    FileHandle open_handle(char drive, const Text& system_path);
    void put_byte(OutputFile& file, Byte b);
    // Hands the buffer to the system, doing a pending cut first. Inside close_file a failure
    // also closes the file.
    void flush_buffer(OutputFile& file, bool closing);
    void write_failed(OutputFile& file, FileStatus status, bool closing);
    [[noreturn]] void close_and_raise(OutputFile& file, ErrorKey key);
    void close_one(OutputFile& file);
    void remove(OutputFile& file);

    FileSystem& file_system_;
    // The open-file table, in the order of the file numbers. At most 255 entries, so a plain
    // vector is all the table needs.
    std::vector<OutputFile> files_;
};

}  // namespace briskelm
