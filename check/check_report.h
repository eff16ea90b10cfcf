// The checker's findings as people read them, and as scripts read them (JSON).
#pragma once

#include <span>
#include <string>

#include "check/findings.h"

namespace briskelm {

// For people: a head line with the format and the count of findings, the findings worst first,
// then every line with its field and value. Colour (red problems, yellow notes) only when
// asked for: on a terminal, and never with NO_COLOR.
std::string check_report_text(const FileCheck& check, bool colour);

// For scripts: a JSON array with one object per file, in the order given.
std::string check_report_json(std::span<const FileCheck> checks);

}  // namespace briskelm
