// briskelm --check: every file given read through the FileReader and judged, and the answer
// for standard output and standard error with the exit status.
#pragma once

#include <span>
#include <string>

#include "core/file_reader.h"

namespace briskelm {

struct CheckAnswer {
    std::string standard_output;
    std::string standard_error;
    int exit_status = 0;  // the highest of the files': 0 clean, 1 a problem, 2 not read
};

struct CheckStyle {
    bool json = false;
    bool colour = false;  // only for people's output
};

// No file is more than this: a larger one is no drop file, and is not read whole.
inline constexpr std::size_t most_drop_file_bytes = 65536;

CheckAnswer run_check(std::span<const std::string> paths, FileReader& reader, CheckStyle style);

}  // namespace briskelm
