// The file's own faults, kit by kit aside: how many lines it has, and what each line holds
// against the kind of its field.
#pragma once

#include <vector>

#include "app/drop_formats.h"
#include "check/file_lines.h"
#include "check/findings.h"

namespace briskelm {

// Too few lines, more than the format has, or empty lines padding a shorter form.
void line_count_findings(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::vector<Finding>& out);

// Every line whose text is not of its field's kind (a word where a number belongs, COM0
// without its colon, a date in another form), and minutes that look like seconds. A fault in a
// field that a door runs by is counted; in any other field it is a note.
void line_value_findings(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::vector<Finding>& out);

// A line missing or one too many: from some line on, the lines fit the fields one line later
// (or earlier) far better than their own, as when a board leaves a line out and every field
// after it moves up one.
void line_shift_findings(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::vector<Finding>& out);

}  // namespace briskelm
