#include "app/drop_file.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/drop_file_texts.h"

namespace briskelm {
namespace {

constexpr std::string_view drop_file_name = "DOOR.SYS";
constexpr std::string_view door32_file_name = "door32.sys";
constexpr int drop_file_number = 1;
constexpr int door32_file_number = 2;

// What a line holds: a literal, or a value of the caller's that a run may vary.
enum class Value {
    literal,
    user_name,
    drop_date,
    node,
    security_level,
    seconds_left,
    minutes_left,
    graphics_mode,  // DOOR.SYS: GR for ANSI, NG without
    emulation,      // door32.sys: 1 for ANSI, 0 without
};

struct DropLine {
    Value value;
    std::string_view text;   // the literal, for Value::literal
    std::string_view field;  // the field's name, as the report of a door's changes gives it
};

// The time left that a run with no --time-left gives: 226 minutes, and 13581 seconds, which
// is not 226 times 60 but is what DOOR.SYS has always said.
constexpr int default_minutes_left = 226;
constexpr std::string_view default_seconds_left = "13581";

constexpr std::string_view credit = "BRISKELM drop maker, Briskelm Software";
static_assert(credit.size() == 38, "the calling-from field holds 38 characters");

// The fields of DOOR.SYS in file order.
constexpr std::array<DropLine, 32> drop_lines = {{
    {Value::literal, "COM0:", "communications port"},  // communications port: a local connection
    {Value::literal, "0", "connection rate"},          // connection rate
    {Value::literal, "8", "data bits"},                // data bits
    {Value::node, {}, "node number"},                  // node number
    {Value::literal, "0", "DTE rate"},                 // DTE rate
    {Value::literal, "Y", "screen"},                   // screen display on
    {Value::literal, "N", "printer"},                  // printer on
    {Value::literal, "Y", "page bell"},                // page bell on
    {Value::literal, "N", "caller alarm"},             // caller alarm on
    {Value::user_name, {}, "caller's name"},           // user's full name
    {Value::literal, credit, "calling from"},          // calling from
    {Value::literal, "123-456-7890", "home phone"},    // home phone
    {Value::literal, "123-456-7890", "data phone"},    // work or data phone
    {Value::literal, "MOONKITE", "password"},          // password
    {Value::security_level, {}, "security level"},     // security level
    {Value::literal, "871", "times on"},               // total times on
    {Value::drop_date, {}, "last date called"},        // last date called
    {Value::seconds_left, {}, "seconds left"},         // seconds remaining this call
    {Value::minutes_left, {}, "minutes left"},         // minutes remaining this call
    {Value::graphics_mode, {}, "graphics"},            // graphics mode
    {Value::literal, "24", "page length"},             // page length
    {Value::literal, "N", "expert mode"},              // expert mode
    {Value::literal, "ABCDEFHIJKLMNOPQRSTUVWXYZ", "conferences"},  // conferences registered in
    {Value::literal, "1", "conference exited from"},  // conference exited to the door from
    {Value::literal, "12/31/99", "expiration date"},  // user expiration date
    {Value::literal, "1", "record number"},           // user record number
    {Value::literal, "X", "protocol"},                // default protocol
    {Value::literal, "2", "uploads"},                 // total uploads
    {Value::literal, "1", "downloads"},               // total downloads
    {Value::literal, "0", "daily KB"},                // daily download kilobytes total
    {Value::literal, "999999", "daily KB limit"},     // daily download kilobyte limit
    {Value::literal, "09/09/09", "birth date"},       // caller's birth date
}};

// door32.sys, the drop file of native, socket and Linux doors, for the same caller: a local
// connection (comm type 0, handle 0) at a baud rate that is not 0, as doors keep silent at 0.
constexpr std::array<DropLine, 11> door32_lines = {{
    {Value::literal, "0", "comm type"},                  // comm type: local
    {Value::literal, "0", "comm handle"},                // comm or socket handle
    {Value::literal, "38400", "baud rate"},              // baud rate
    {Value::literal, "BRISKELM 1.0", "board software"},  // board software and version
    {Value::literal, "1", "user record"},                // user record number
    {Value::user_name, {}, "real name"},                 // real name
    {Value::user_name, {}, "alias"},                     // alias: the same name
    {Value::security_level, {}, "security level"},       // security level
    {Value::minutes_left, {}, "minutes left"},           // minutes left
    {Value::emulation, {}, "emulation"},                 // emulation
    {Value::node, {}, "node number"},                    // node number
}};

Text line_text(const DropLine& line, const MainTexts& texts, const RunOptions& options) {
    const int minutes = options.minutes_left.value_or(default_minutes_left);
    switch (line.value) {
        case Value::user_name:
            return upper_case(texts.user_name);
        case Value::drop_date:
            return texts.drop_date;
        case Value::node:
            return std::to_string(options.node);
        case Value::security_level:
            return std::to_string(options.security_level);
        case Value::seconds_left:
            return options.minutes_left ? std::to_string(minutes * 60) : Text(default_seconds_left);
        case Value::minutes_left:
            return std::to_string(minutes);
        case Value::graphics_mode:
            return options.ansi ? "GR" : "NG";
        case Value::emulation:
            return options.ansi ? "1" : "0";
        case Value::literal:
            break;
    }
    return Text(line.text);
}

// One drop file: opened under its number, its lines written, closed, so that it is whole on
// disk before anything else is opened.
void write_lines(OutputFiles& files, const Text& name, int file_number,
                 std::span<const DropLine> lines, const MainTexts& texts,
                 const RunOptions& options) {
    files.open_for_output(name, file_number);
    for (const DropLine& line : lines) {
        files.write_line(file_number, line_text(line, texts, options));
    }
    files.close_file({file_number});
}

}  // namespace

void write_drop_file(OutputFiles& files, const Clock& clock, MainTexts& texts,
                     const RunOptions& options) {
    // The date is read once, before any file is opened.
    texts.today_text = date_text(clock);
    texts.drop_date = mid_text(texts.today_text, 1, 2);
    texts.drop_date += "/";
    texts.drop_date += mid_text(texts.today_text, 4, 2);
    texts.drop_date += "/";
    texts.drop_date += mid_text(texts.today_text, 9, 2);

    write_lines(files, Text(drop_file_name), drop_file_number, drop_lines, texts, options);
    if (options.door32) {
        write_lines(files, Text(door32_file_name), door32_file_number, door32_lines, texts,
                    options);
    }
}

std::vector<DropFileLayout> drop_file_layouts(const RunOptions& options) {
    const auto layout = [](std::string_view name, std::span<const DropLine> lines) {
        DropFileLayout out{name, {}};
        for (const DropLine& line : lines) out.fields.push_back(line.field);
        return out;
    };
    std::vector<DropFileLayout> layouts{layout(drop_file_name, drop_lines)};
    if (options.door32) layouts.push_back(layout(door32_file_name, door32_lines));
    return layouts;
}

}  // namespace briskelm
