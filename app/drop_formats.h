// The drop files as data: for each format its name, file number and lines, what each line
// holds (a field a person can name, of a kind a reader can check) and what this program writes
// there, and when a run writes it; and for each board it can write as (--as), how that board
// writes each format. The writer loops over these tables; whatever reads a drop file back (a
// door's changes, a check of a file) looks its lines up here by number.
#pragma once

#include <span>
#include <string_view>

#include "app/run_options.h"

namespace briskelm {

// The form of a field's text.
enum class FieldForm {
    number,   // digits only, within lowest to highest (a leading '-' when lowest is below 0)
    decimal,  // digits with a fraction or not, blanks before them allowed: "   13560.00"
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

// What this program writes on a line: a fixed text, or one of the caller's values. For a value
// that is a number, a text that is not empty is its form: "{}" stands for the number, "{N}"
// for the number right-aligned in N columns ("{8}.00").
enum class LineValue {
    literal,                // text, as it is
    user_name,              // the name typed, in upper case
    first_name,             // its first word
    last_name,              // the rest, without the blanks before it; empty for a name of one word
    drop_date,              // today, mm/dd/yy
    node,                   // --node
    security_level,         // --security
    minutes_left,           // --time-left
    seconds_left,           // 60 x --time-left
    seconds_at_most_32767,  // the same, held at the largest 16-bit number
    door_sys_seconds,       // 60 x --time-left; without it 13581, as DOOR.SYS has always said
                            // (a board: 60 x the minutes always)
    by_ansi,                // text is "ANSI|none": the first with ANSI, the second with --ascii
    // The door's line.
    comm_type,    // text for a local door; 2 on a socket (--comm=socket, telnet)
    comm_handle,  // text for a local door; the socket's descriptor number on a socket
    line_rate,    // --baud; text without it
};

struct DropLine {
    std::string_view field;  // the field's name as a person reads it: "minutes left"
    FieldKind kind;          // what the field may hold
    LineValue value = LineValue::literal;
    std::string_view text;  // the literal, the value's form, or the two choices of by_ansi
};

enum class DropFormatId { door_sys, door32_sys, dorinfo, chain_txt };

// How a file name shows the node, where its pattern has a '#'.
enum class NodeInName {
    opendoors,  // 1-9 a digit, 10-35 an upper-case letter (A for 10), above 35 a 1
    hex,        // the node in upper-case hexadecimal: A for 10, 10 for 16
    enigma,     // 1-9 a digit, 10 a 0, from 11 on a lower-case letter (a for 11)
    decimal,    // the node's digits
};

struct FileName {
    std::string_view pattern;  // the name, with '#' where the node stands: "dorinfo#.def"
    NodeInName node = NodeInName::opendoors;
};

struct DropFormat {
    DropFormatId id;
    std::string_view name;  // the format's name, as people write it: "DOOR.SYS", "DORINFO1.DEF"
    FileName file_name;     // the file a run writes, in the case it writes it
    int file_number;        // the numbered output file it is written through
    std::span<const DropLine> lines;     // every line the format defines, in file order
    int lines_written;                   // how many of them a run writes, from the first
    bool (*written)(const RunOptions&);  // whether a run with these options writes it
};

// Every format, in the order a run writes them; DOOR.SYS first, always written.
std::span<const DropFormat> drop_formats();

const DropFormat& drop_format(DropFormatId id);

// The format whose name is name, compared without regard to case; nullptr for none.
const DropFormat* find_drop_format(std::string_view name);

// Line line_number (1-based) of the lines; nullptr outside them.
const DropLine* find_drop_line(std::span<const DropLine> lines, int line_number);
const DropLine* find_drop_line(const DropFormat& format, int line_number);

// The number (1-based) of the format's line whose field is named field; 0 for none. Each name
// stands once in a format.
int drop_line_number(const DropFormat& format, std::string_view field);

// The end of each line of a file as a board writes it.
enum class LineEnds {
    crlf,          // CR LF after every line
    lf,            // LF after every line
    crlf_between,  // CR LF between lines, none after the last
};

// A line a board writes otherwise than this program does.
struct LineChange {
    int line;  // 1-based
    LineValue value;
    std::string_view text;
};

// One format as a board writes it.
struct BoardFile {
    DropFormatId format;
    std::span<const FileName> names;           // the files it writes, each with the same content
    int lines;                                 // how many lines, of own_lines or the format's
    std::span<const DropLine> own_lines = {};  // a layout of the board's own, else the format's
    std::span<const LineChange> changes = {};
    LineEnds ends = LineEnds::crlf;
    int crlf_line = 0;    // with lf: the one line that still ends in CR LF (0: none)
    int blank_lines = 0;  // empty lines after the last (Synchronet pads DOOR.SYS so)
};

// A board whose drop files --as=BOARD writes as it writes them for a local caller.
struct BoardProfile {
    std::string_view name;         // as --as takes it: "wwiv"
    std::string_view differences;  // what it writes otherwise, for --as=help
    // The formats it writes; for DOOR.SYS one entry for each form (31, 52 lines), the usual
    // one first. A format it does not write is missing.
    std::span<const BoardFile> files;
};

std::span<const BoardProfile> board_profiles();

// The board of the name, as --as spells it; nullptr for none.
const BoardProfile* find_board_profile(std::string_view name);

}  // namespace briskelm
