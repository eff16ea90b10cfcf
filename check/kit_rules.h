// What each kit reads from each drop-file format, as measured: one row per rule. Where a kit's
// reading of a line is not known it has no row, and that line is not judged for it.
#pragma once

#include <span>
#include <string_view>

#include "app/drop_formats.h"
#include "check/findings.h"
#include "check/kit_reads.h"
#include "check/kits.h"

namespace briskelm {

// What a door runs by, as a kit takes it from the file.
enum class Quantity { connection, user_name, alias, location, security, minutes_left, ansi, node };

// How a kit (or the format itself) turns the text of a line into a quantity.
enum class Parse {
    // The format's own meaning.
    meant_number,          // digits only
    meant_port,            // COMn: or COMn: 0 local, else that port
    meant_comm_type,       // 0 local, 1 serial, 2 telnet
    meant_graphics_word,   // GR ANSI; RIP (with ANSI) ANSI; NG, 7E no ANSI
    meant_emulation,       // 0 no ANSI; 1 to 4 ANSI, or its fallback to ANSI
    meant_graphics_digit,  // 0 no ANSI; 1 ANSI; 2 ANSI colour or AVATAR: ANSI either way
    meant_seconds,         // a time left in seconds, blanks before it and a fraction allowed
    meant_text,
    // C: atoi, fgets.
    c_number,                // atoi: blanks skipped, digits up to the first other byte, else 0
    c_port_fourth_char,      // port = 4th character - '1': -1 is local
    c_graphics_first_g,      // upper-cased; first byte G: ANSI; the RIP compare keeps the LF
    c_emulation,             // atoi: 0 no ANSI, any other number ANSI
    c_graphics_first_not_0,  // first byte 0: no ANSI; anything else, empty included, ANSI
    c_name_35,               // LF then CR taken off, cut to 35 characters, re-cased
    c_text_25,               // cut to 25 characters
    c_seconds_to_minutes,    // atoi of a count of seconds, divided by 60
    // Pascal: StrToIntDef over the line as ReadLn gives it.
    pascal_number,            // an integer, or 0: a blank before or after it gives 0
    pascal_seconds,           // seconds, shown here as whole minutes
    pascal_port_to_last,      // characters 4 up to the one before the last, as a number
    pascal_port_from_fourth,  // characters 4 to the end, as a number: COM1: gives 0
    pascal_graphics_gr,       // upper case GR: ANSI, anything else (RIP included) no ANSI
    pascal_emulation,         // 0: no ANSI; any other text, words and empty included, ANSI
    pascal_graphics_only_1,   // 1: ANSI; 0 and 2 no ANSI; empty ANSI
    pascal_comm_type,         // 0 local, 1 serial, 2 telnet; empty or not a number 0
    pascal_text,
    // Go: strconv.Atoi: anything but an integer stops the door.
    go_number,
    go_text,
    // Rust: trimmed, then parsed: anything but an integer panics.
    rust_number,
    rust_comm_type,  // 0 local, 1 serial, 2 telnet, anything else local
    rust_text,
    // NotoriousPTY.
    python_graphics_from_expert,  // the graphics mode taken from the expert-mode line
    python_text_right_trimmed,    // trailing blanks taken off
};

struct KitRule {
    Kit kit;
    DropFormatId format;
    int line;  // the read (1-based) the kit takes the quantity from
    Quantity quantity;
    Parse parse;
    Severity severity;  // how much a reading that differs from the file's meaning matters
};

// Which field of the format holds a quantity, by the format's own name for it.
struct FormatMeaning {
    DropFormatId format;
    Quantity quantity;
    std::string_view field;
    Parse parse;
};

// A kit's reader needs this many lines; with fewer it does what says tells. only_when_line_1
// limits the row to files whose first line is that text.
struct KitMinimum {
    Kit kit;
    DropFormatId format;
    int lines;
    std::string_view only_when_line_1;
    std::string_view says;
};

// What sets a trap off: any text, one text (its line end taken off), or a text that the C
// kit's atoi reads as 0.
enum class TrapWhen { always, text_is, reads_as_0 };

// A value on which a kit does something of its own: says, with {} for the value as shown.
struct KitTrap {
    Kit kit;
    DropFormatId format;
    int line;
    TrapWhen when;
    std::string_view value;  // for text_is
    std::string_view only_when_line_1;
    Severity severity;
    std::string_view says;
};

// The name under which a kit finds the file in a folder on Linux, where case counts; a '#'
// stands for the node, a digit as it is or a letter in upper case (A for node 10). says tells
// what the kit does with a file of another name, {} standing for that name.
struct KitFolderName {
    Kit kit;
    DropFormatId format;
    std::string_view name;
    std::string_view says;
};

struct KitBuffer {
    Kit kit;
    DropFormatId format;
    ReadBuffer buffer;
};

std::span<const KitRule> kit_rules();
std::span<const FormatMeaning> format_meanings();
std::span<const KitMinimum> kit_minimums();
std::span<const KitTrap> kit_traps();
std::span<const KitFolderName> kit_folder_names();
std::span<const KitBuffer> kit_buffers();

}  // namespace briskelm
