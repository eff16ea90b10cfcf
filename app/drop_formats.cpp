/*
 * Holds the line tables of the drop files and the checks that say whether a text fits a field. A
 * row gives a field's name, the kind of text it takes, where its value comes from and a literal or
 * form to go with it; its place in the table is its line number, counted from 1. A run walks
 * drop_formats() in table order, makes a text from each row it writes, and has field_holds check
 * the texts that options set. The tables are constexpr, so the spans, references and pointers into
 * them stay valid for the whole run.
 */
#include "app/drop_formats.h"

#include <algorithm>
#include <array>

#include "app/drop_file_texts.h"

namespace briskelm {
namespace {

// A limit on the value, not on how many digits it has: 2147483647 is the largest signed 32-bit
// number.
constexpr long long most_digits = 2147483647;  // what a door's 32-bit number takes

// Both bounds belong to the range. The refusal for a security level, node or minutes value prints
// these two numbers, so a row with one of those values needs a number kind; a pattern or word kind
// would show "0 to 0".
constexpr FieldKind number(long long lowest, long long highest) {
    return {FieldForm::number, lowest, highest, {}, {}};
}
// The bounds stay 0 and the words empty, as matches_pattern gets the form and nothing else.
constexpr FieldKind pattern(std::string_view form) {
    return {FieldForm::pattern, 0, 0, form, {}};
}
// The words are one string split at '|', so a word cannot hold a '|' itself.
constexpr FieldKind word(std::string_view words) {
    return {FieldForm::word, 0, 0, {}, words};
}

constexpr FieldKind text{};
// Has no range: is_decimal checks the shape alone, so the two zeros are no limit.
constexpr FieldKind decimal{FieldForm::decimal, 0, 0, {}, {}};
constexpr FieldKind count = number(0, most_digits);
constexpr FieldKind yes_no = word("Y|N");
// Checks the shape, not the calendar: "12/31/99" passes, and so does "99/99/99".
constexpr FieldKind date = pattern("##/##/##");
constexpr FieldKind clock_time = pattern("##:##");
constexpr FieldKind node_number = number(0, 65535);
constexpr FieldKind security = number(0, 65535);

constexpr std::string_view credit = "BRISKELM drop maker, Briskelm Software";
// The test is for exactly 38, so a shorter text stops the build just as a longer one does.
static_assert(credit.size() == 38, "the calling-from field holds 38 characters");

// DOOR.SYS in its longest, 52-line form; a run writes the first 32. Lines 1-31 are the GAP
// form that every reader knows; from 36 on readers take the alias and the rest.
constexpr std::array<DropLine, 52> door_sys_lines = {{
    {"communications port", pattern("COM*:"), LineValue::literal, "COM0:"},  // local
    {"connection rate", count, LineValue::line_rate, "0"},
    {"data bits", word("8|7"), LineValue::literal, "8"},
    {"node number", node_number, LineValue::node, {}},
    {"DTE rate", count, LineValue::literal, "0"},
    {"screen display", yes_no, LineValue::literal, "Y"},
    {"printer", yes_no, LineValue::literal, "N"},
    {"page bell", yes_no, LineValue::literal, "Y"},
    {"caller alarm", yes_no, LineValue::literal, "N"},
    {"user's full name", text, LineValue::user_name, {}},
    {"calling from", text, LineValue::literal, credit},
    {"home phone", text, LineValue::literal, "123-456-7890"},
    {"work or data phone", text, LineValue::literal, "123-456-7890"},
    {"password", text, LineValue::literal, "MOONKITE"},
    {"security level", security, LineValue::security_level, {}},
    {"total times on", count, LineValue::literal, "871"},
    {"last date called", date, LineValue::drop_date, {}},
    {"seconds left", count, LineValue::door_sys_seconds, {}},
    {"minutes left", count, LineValue::minutes_left, {}},
    {"graphics mode", word("GR|NG|7E|RIP"), LineValue::by_ansi, "GR|NG"},
    {"page length", count, LineValue::literal, "24"},
    {"expert mode", yes_no, LineValue::literal, "N"},
    {"conferences registered in", text, LineValue::literal, "ABCDEFHIJKLMNOPQRSTUVWXYZ"},
    {"conference exited from", count, LineValue::literal, "1"},
    {"expiration date", date, LineValue::literal, "12/31/99"},
    {"user record number", count, LineValue::literal, "1"},
    {"default protocol", text, LineValue::literal, "X"},
    {"total uploads", count, LineValue::literal, "2"},
    {"total downloads", count, LineValue::literal, "1"},
    {"kilobytes downloaded today", count, LineValue::literal, "0"},
    {"daily download limit in kilobytes", count, LineValue::literal, "999999"},
    {"birth date", date, LineValue::literal, "09/09/09"},
    {"main directory", text, LineValue::literal, "./"},
    {"message directory", text, LineValue::literal, "./"},
    {"sysop's name", text, LineValue::literal, "SYSOP"},
    {"user's alias", text, LineValue::user_name, {}},
    {"next event time", clock_time, LineValue::literal, "00:00"},
    {"error-correcting connection", yes_no, LineValue::literal, "Y"},
    {"ANSI supported but not used", yes_no, LineValue::literal, "N"},
    {"record locking", yes_no, LineValue::literal, "N"},
    {"default colour", number(0, 15), LineValue::literal, "7"},
    {"time credits in minutes", number(-32768, 32767), LineValue::literal, "0"},
    {"last new-files scan date", date, LineValue::drop_date, {}},
    {"time of this call", clock_time, LineValue::literal, "00:00"},
    {"time of last call", clock_time, LineValue::literal, "00:00"},
    {"most files a day", count, LineValue::literal, "999"},
    {"files downloaded today", count, LineValue::literal, "0"},
    {"kilobytes uploaded", count, LineValue::literal, "0"},
    {"kilobytes downloaded", count, LineValue::literal, "0"},
    {"user comment", text, LineValue::literal, {}},
    {"doors opened", count, LineValue::literal, "1"},
    {"messages left", count, LineValue::literal, "0"},
}};

// door32.sys, the drop file of native, socket and Linux doors: a local connection (comm type 0,
// handle 0) at a baud rate that is not 0, as doors keep silent at 0.
constexpr std::array<DropLine, 11> door32_lines = {{
    {"comm type", number(0, 2), LineValue::comm_type, "0"},  // 0 local, 2 a socket
    {"comm handle", number(-1, most_digits), LineValue::comm_handle, "0"},
    {"baud rate", count, LineValue::line_rate, "38400"},
    {"board software", text, LineValue::literal, "BRISKELM 1.0"},
    {"user record number", number(1, most_digits), LineValue::literal, "1"},
    {"user's real name", text, LineValue::user_name, {}},
    {"user's alias", text, LineValue::user_name, {}},  // the same name
    {"security level", security, LineValue::security_level, {}},
    {"minutes left", count, LineValue::minutes_left, {}},
    {"emulation", number(0, 4), LineValue::by_ansi, "1|0"},
    {"node number", node_number, LineValue::node, {}},
}};

// DORINFO1.DEF, the RBBS and QuickBBS file, named for the node as OpenDoors looks for it.
constexpr std::array<DropLine, 13> dorinfo_lines = {{
    {"board name", text, LineValue::literal, "BRISKELM"},
    {"sysop's first name", text, LineValue::literal, "SYSOP"},
    {"sysop's last name", text, LineValue::literal, {}},
    {"comm port", pattern("COM*"), LineValue::literal, "COM0"},  // no colon: local
    {"baud rate and framing", pattern("* BAUD,N,8,1"), LineValue::literal, "0 BAUD,N,8,1"},
    {"network", number(0, 0), LineValue::literal, "0"},
    {"user's first name", text, LineValue::first_name, {}},
    {"user's last name", text, LineValue::last_name, {}},
    {"location", text, LineValue::literal, credit},
    {"graphics", number(0, 2), LineValue::by_ansi, "1|0"},
    {"security level", security, LineValue::security_level, {}},
    {"minutes left", count, LineValue::minutes_left, {}},
    {"FOSSIL flag", number(-1, 0), LineValue::literal, "-1"},
}};

// chain.txt as WWIV defines it, for a caller at the board's console (line 15 0); a run writes
// the first 32 lines, WWIV itself five more.
constexpr std::array<DropLine, 37> chain_lines = {{
    {"user record number", count, LineValue::literal, "1"},
    {"user's alias", text, LineValue::user_name, {}},
    {"user's real name", text, LineValue::user_name, {}},
    {"callsign", text, LineValue::literal, {}},
    {"age", count, LineValue::literal, "21"},
    {"sex", word("M|F"), LineValue::literal, "M"},
    {"gold", decimal, LineValue::literal, "0.00"},
    {"last date called", date, LineValue::drop_date, {}},
    {"screen columns", count, LineValue::literal, "80"},
    {"screen lines", count, LineValue::literal, "24"},
    {"security level", number(0, 255), LineValue::security_level, {}},
    {"co-sysop", number(0, 1), LineValue::literal, "0"},
    {"sysop", number(0, 1), LineValue::literal, "0"},
    {"ANSI", number(0, 1), LineValue::by_ansi, "1|0"},
    {"remote", number(0, 1), LineValue::literal, "0"},  // 0: at the board's own console
    {"seconds left", decimal, LineValue::seconds_left, {}},
    {"text files directory", text, LineValue::literal, "./"},
    {"data directory", text, LineValue::literal, "./"},
    {"today's log", text, LineValue::literal, "BRISKELM.LOG"},
    // WWIV writes KB for a local caller, which OpenDoors reads as baud 0, and at 0 it sends
    // nothing: a rate keeps the door heard, while line 21's port 0 keeps it local.
    {"baud rate", text, LineValue::literal, "38400"},
    {"comm port", count, LineValue::literal, "0"},
    {"board name", text, LineValue::literal, "BRISKELM"},
    {"sysop's name", text, LineValue::literal, "SYSOP"},
    {"logon time in seconds since midnight", number(0, 86399), LineValue::literal, "0"},
    {"seconds on so far", count, LineValue::literal, "0"},
    {"kilobytes uploaded", count, LineValue::literal, "0"},
    {"uploads", count, LineValue::literal, "2"},
    {"kilobytes downloaded", count, LineValue::literal, "0"},
    {"downloads", count, LineValue::literal, "1"},
    {"parity", text, LineValue::literal, "8N1"},
    {"comm port baud", count, LineValue::literal, "0"},
    {"WWIVnet node", count, LineValue::literal, "0"},
    {"WWIV's first flag", yes_no, LineValue::literal, "N"},
    {"WWIV's second flag", yes_no, LineValue::literal, "N"},
    {"WWIV's third flag", yes_no, LineValue::literal, "N"},
    {"WWIV's AR number", count, LineValue::literal, "0"},
    {"WWIV's DAR number", count, LineValue::literal, "0"},
}};

// The row order is the order in which files are checked, listed and written. Each row has its own
// file number, under which the file is opened. The count after the table is how many lines a run
// writes without --as or --doorsys; it must not exceed the table's length, because the writer
// indexes the table without a check. A '#' in a file name gives way to the node, so node 3 turns
// "dorinfo#.def" into "dorinfo3.def".
constexpr std::array<DropFormat, 4> formats = {{
    {DropFormatId::door_sys,
     "DOOR.SYS",
     {"DOOR.SYS"},
     1,
     door_sys_lines,
     32,
     [](const RunOptions&) { return true; }},
    {DropFormatId::door32_sys,
     "door32.sys",
     {"door32.sys"},
     2,
     door32_lines,
     11,
     [](const RunOptions& options) { return options.door32; }},
    {DropFormatId::dorinfo,
     "DORINFO1.DEF",
     {"dorinfo#.def"},
     3,
     dorinfo_lines,
     13,
     [](const RunOptions& options) { return options.dorinfo; }},
    {DropFormatId::chain_txt,
     "chain.txt",
     {"chain.txt"},
     4,
     chain_lines,
     32,
     [](const RunOptions& options) { return options.chain; }},
}};

// Compares with '0' and '9' directly, so the locale plays no part and bytes above 127 are simply
// not digits.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks, then digits, then a point and digits or nothing.
bool is_decimal(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Without a point, find gives npos and substr(0, npos) takes the whole text as the whole part.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // The "0" lets a text without a point pass the digit test below. "12." does have a point, so
    // its fraction is empty and it is refused.
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{"0"} : text.substr(point + 1);
    // The test for empty is needed because all_of is true for an empty range; it is what refuses
    // ".5" and a text of blanks alone.
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), is_digit);
    };
    // A second point lands in the fraction and fails there: "1.2.3" splits into "1" and "2.3".
    return digits(whole) && digits(fraction);
}

// Takes plain digits with at most a leading minus: a blank, a plus or a point is refused, while
// leading zeros are allowed. For the range -1 to 0, "-1" loses its sign, is read as 1, becomes -1
// again and passes.
bool number_in_range(const FieldKind& kind, std::string_view text) {
    // The minus is taken off only where the range goes below 0. Elsewhere it stays in the text and
    // the loop refuses it as no digit, so "-0" does not fit a count.
    const bool negative = !text.empty() && text.front() == '-' && kind.lowest < 0;
    if (negative) text.remove_prefix(1);
    // The sign is already gone, so a lone "-" is empty here. Eighteen digits fit a long long, so
    // the sum below cannot overflow before the range is checked.
    if (text.empty() || text.size() > 18) return false;
    long long value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    return value >= kind.lowest && value <= kind.highest;
}

// Compares whole words, case included: with "GR|NG|7E|RIP", "NG" fits but "G" and "ng" do not.
bool one_of_words(std::string_view words, std::string_view text) {
    while (true) {
        const std::size_t bar = words.find('|');
        // For the last word bar is npos, so substr takes all that is left; the word must be
        // compared before the loop may end.
        if (words.substr(0, bar) == text) return true;
        if (bar == std::string_view::npos) return false;
        // Drops the word and its bar: "GR|NG|7E|RIP" becomes "NG|7E|RIP".
        words.remove_prefix(bar + 1);
    }
}

// '#' takes one digit, '*' one or more; every other character of the pattern stands for itself.
bool matches_pattern(std::string_view pattern, std::string_view text) {
    // The position in the text, moved on as the pattern is consumed. For "COM*:" and "COM12:" it
    // is 3 after "COM", 5 after the star and 6 after the colon, which is the text's length.
    std::size_t at = 0;
    for (const char p : pattern) {
        if (p == '*') {
            // The star takes every digit it finds and gives none back, so a pattern with '#' or a
            // digit straight after '*' could never match.
            const std::size_t start = at;
            while (at < text.size() && is_digit(text[at])) ++at;
            // No digit was taken, as with "COM:" for "COM*:".
            if (at == start) return false;
        } else if (at == text.size() || (p == '#' ? !is_digit(text[at]) : text[at] != p)) {
            return false;
        } else {
            ++at;
        }
    }
    // Text left over after the pattern is refused, so "12/31/1999" does not fit "##/##/##".
    return at == text.size();
}

}  // namespace

// Picks the check by the kind's form, and each check reads only the members that belong to that
// form.
bool field_holds(const FieldKind& kind, std::string_view text) {
    switch (kind.form) {
        case FieldForm::number:
            return number_in_range(kind, text);
        case FieldForm::pattern:
            return matches_pattern(kind.pattern, text);
        case FieldForm::word:
            return one_of_words(kind.words, text);
        case FieldForm::decimal:
            return is_decimal(text);
        // Free text has no limit here, neither on length nor on being empty.
        case FieldForm::text:
            break;
    }
    return true;
}

std::span<const DropFormat> drop_formats() {
    return formats;
}

// Gives a reference into the table itself, so its address can be kept and compared.
const DropFormat& drop_format(DropFormatId id) {
    for (const DropFormat& format : formats) {
        if (format.id == id) return format;
    }
    return formats.front();  // not reached: every format has its row
}

// Compares the display name, not the file name pattern: "dorinfo1.def" finds its format whatever
// the node, while "dorinfo2.def" gives nullptr.
const DropFormat* find_drop_format(std::string_view name) {
    for (const DropFormat& format : formats) {
        if (same_ignoring_case(format.name, name)) return &format;
    }
    return nullptr;
}

// The pointer goes into the caller's lines and lasts as long as they do. A number outside the
// table gives nullptr.
const DropLine* find_drop_line(std::span<const DropLine> lines, int line_number) {
    // The test for numbers below 1 comes first because 0 would pass the size test and then index
    // the element before the first.
    if (line_number < 1 || static_cast<std::size_t>(line_number) > lines.size()) return nullptr;
    return &lines[static_cast<std::size_t>(line_number - 1)];
}

const DropLine* find_drop_line(const DropFormat& format, int line_number) {
    return find_drop_line(format.lines, line_number);
}

// The field name must match exactly, case included, and the first match counts. "security level"
// gives 15 for DOOR.SYS and 11 for chain.txt.
int drop_line_number(const DropFormat& format, std::string_view field) {
    for (std::size_t i = 0; i < format.lines.size(); ++i) {
        if (format.lines[i].field == field) return static_cast<int>(i + 1);
    }
    // 0 is no line number, and find_drop_line turns it into nullptr, so the result can be passed
    // on unchecked.
    return 0;
}

}  // namespace briskelm
