// A small file read whole, as the report of a door's changes compares them.
#pragma once

#include <optional>
#include <string>

namespace briskelm {

// The file's bytes; none when it cannot be read (gone, a directory, no access).
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace briskelm
