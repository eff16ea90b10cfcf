// The drop files as data: for each format its name, file number and lines, what each line
// holds (a field a person can name, of a kind a reader can check) and what this program writes
// there, and when a run writes it. The writer loops over these tables; whatever reads a drop
// file back (a door's changes, a check of a file) looks its lines up here by number.
#pragma once

#include <span>
#include <string_view>

#include "app/run_options.h"

namespace briskelm {

// The form of a field's text.
enum class FieldForm {
    number,   // digits only, within lowest to highest (a leading '-' when lowest is below 0)
    text,     // any bytes
    pattern,  // as pattern says: '#' one digit, '*' one or more, every other character itself
    word,     // one of words
};

struct FieldKind {
    FieldForm form = FieldForm::text;
    long long lowest = 0;  // number: the range, both ends included
    long long highest = 0;
    std::string_view pattern;  // pattern: "##/##/##", "COM*:"
    std::string_view words;    // word: the words allowed, separated by '|': "Y|N"
};

// Whether text is of the kind: a number in its range, a word of its list, the pattern's form.
bool field_holds(const FieldKind& kind, std::string_view text);

// What this program writes on a line: a fixed text, or one of the caller's values.
enum class LineValue {
    literal,           // text, as it is
    user_name,         // the name typed, in upper case
    drop_date,         // today, mm/dd/yy
    node,              // --node
    security_level,    // --security
    minutes_left,      // --time-left
    door_sys_seconds,  // 60 x --time-left; without it 13581, as DOOR.SYS has always said
    by_ansi,           // text is "ANSI|none": the first with ANSI, the second with --ascii
    // The door's line.
    comm_type,    // text for a local door; 2 on a socket (--comm=socket, telnet)
    comm_handle,  // text for a local door; the socket's descriptor number on a socket
    line_rate,    // --baud; text without it
};

struct DropLine {
    std::string_view field;  // the field's name as a person reads it: "minutes left"
    FieldKind kind;          // what the field may hold
    LineValue value = LineValue::literal;
    std::string_view text;  // the literal, or the two choices of by_ansi
};

enum class DropFormatId { door_sys, door32_sys };

struct DropFormat {
    DropFormatId id;
    std::string_view name;               // the format's name, as people write it: "DOOR.SYS"
    std::string_view file_name;          // the file a run writes, in the case it writes it
    int file_number;                     // the numbered output file it is written through
    std::span<const DropLine> lines;     // every line the format defines, in file order
    int lines_written;                   // how many of them a run writes, from the first
    bool (*written)(const RunOptions&);  // whether a run with these options writes it
};

// Every format, in the order a run writes them; DOOR.SYS first, always written.
std::span<const DropFormat> drop_formats();

const DropFormat& drop_format(DropFormatId id);

// The format whose name is name, compared without regard to case; nullptr for none.
const DropFormat* find_drop_format(std::string_view name);

// Line line_number (1-based) of the format; nullptr outside the lines it defines.
const DropLine* find_drop_line(const DropFormat& format, int line_number);

// The number (1-based) of the format's line whose field is named field; 0 for none. Each name
// stands once in a format.
int drop_line_number(const DropFormat& format, std::string_view field);

}  // namespace briskelm
