// The door kits whose reading of a drop file the checker knows, and how each splits a file into
// the lines it reads.
#pragma once

#include <array>
#include <string_view>

namespace briskelm {

enum class Kit { open_doors, rm_door, godoors, doorlib, notorious_pty };

inline constexpr std::array<Kit, 5> every_kit = {Kit::open_doors, Kit::rm_door, Kit::godoors,
                                                 Kit::doorlib, Kit::notorious_pty};

// The kit's name as its users know it: "OpenDoors", "RMDoor", "godoors", "doorlib",
// "NotoriousPTY".
std::string_view kit_name(Kit kit);

// How a kit cuts a file into lines on Linux.
enum class LineSplit {
    c_text_mode,      // fgets: a line ends at LF only; a CR stays on the line
    pascal_read_ln,   // ReadLn: CR LF, LF and a CR alone each end a line
    go_scan_lines,    // bufio.ScanLines: a line ends at LF, one CR before it dropped
    rust_lines_trim,  // str::lines, then trim: ends at LF or CR LF, blanks off both ends
    not_known,        // the kit's splitting was not measured: no judgement rests on it
};

LineSplit line_split_of(Kit kit);

// Whether the kit reads a line past the end of a short file as an empty one, and goes on with
// its defaults, rather than failing.
bool reads_missing_lines_as_empty(Kit kit);

}  // namespace briskelm
