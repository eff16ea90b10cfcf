// What the checker says about one drop file: its format, its lines, and the findings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/kits.h"

namespace briskelm {

// Counted: the finding changes how a door runs (the file not found or not read, the
// connection, the user's name, the time left, the security level, the node, graphics, or a line
// count or line ends that move those). A note is shown but changes no exit status: a field cut
// that doors rarely show, a kit's own fault that hits every well-formed file alike, a name's
// case that the format's own convention allows.
enum class Severity { counted, note };

struct Finding {
    int line = 0;       // 1-based; 0 for the file as a whole
    std::string field;  // the line's field, empty for the file as a whole
    Severity severity = Severity::counted;
    std::optional<Kit> kit;  // the kit whose reading this is; none for the file itself
    std::string text;        // what is off, in a short line: "COM0 without its colon"
};

// One line of the file as the checker shows it.
struct CheckedLine {
    int number = 0;     // 1-based
    std::string field;  // the format's name of the field; empty past the format's lines
    std::string shown;  // the value as shown: code page 437 as UTF-8, control bytes as \xHH
};

enum class CheckOutcome {
    checked,   // read and judged: findings may follow
    not_read,  // not found, a directory, too large...: reason says why
};

struct FileCheck {
    std::string path;  // as given
    CheckOutcome outcome = CheckOutcome::checked;
    std::string reason;           // not_read: why, "no such file"
    std::string format;           // the format's name, "DOOR.SYS"; empty when not known
    bool format_by_name = false;  // the file's name told the format; else its content did
    std::string line_ends;        // "CR LF", "LF", "mixed (30 CR LF, 2 LF)", ...
    std::vector<CheckedLine> lines;
    std::vector<Finding> findings;  // the worst first: counted before notes, then by line

    bool counted() const;
};

// 0 when nothing counted was found, 1 when something was, 2 when the file could not be read.
int check_status(const FileCheck& check);

// The findings put in the order they are shown: counted ones first; within each, by line, the
// file as a whole first, and on a line the file's own finding before the kits' readings.
void order_findings(std::vector<Finding>& findings);

}  // namespace briskelm
