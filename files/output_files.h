// Numbered sequential output files: the open-file table, 512-byte buffers, the deferred cut of
// an existing file, and the run-time errors of opening, writing and closing.
#pragma once

#include <vector>

#include "platform/text.h"

namespace briskelm {

class FileSystem;

class OutputFiles {
public:
    explicit OutputFiles(FileSystem& file_system);
    ~OutputFiles();

    void open_for_output(const Text& name, int file_number, int record_length = -1);
    void write_line(int file_number, const Text& text);
    // Closes the listed files, last to first; an empty list closes every open file.
    void close_file(const std::vector<int>& numbers);
};

}  // namespace briskelm
