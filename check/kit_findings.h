// What each kit will read from a file, where it differs from what the file means.
#pragma once

#include <string_view>
#include <vector>

#include "app/drop_formats.h"
#include "check/file_lines.h"
#include "check/findings.h"

namespace briskelm {

// The kits' readings of a file of the format, by the rules of kit_rules.h: a kit with no rule
// for a line is not judged on it. lines are the file's lines as the format means them.
std::vector<Finding> kit_findings(const DropFormat& format, std::string_view bytes,
                                  const std::vector<FileLine>& lines);

}  // namespace briskelm
