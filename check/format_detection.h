// Which drop-file format a file is: by its name, and by its content where the name says nothing.
#pragma once

#include <string_view>
#include <vector>

#include "app/drop_formats.h"
#include "check/file_lines.h"

namespace briskelm {

struct DetectedFormat {
    const DropFormat* format = nullptr;  // none: not a format the checker knows
    bool by_name = false;                // the name said it; else the content did
};

// The file's own name, without the folders in front of it.
std::string_view base_name(std::string_view path);

DetectedFormat detect_format(std::string_view path, const std::vector<FileLine>& lines);

}  // namespace briskelm
