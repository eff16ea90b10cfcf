#include "app/drop_file.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/drop_file_texts.h"

namespace briskelm {
namespace {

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
    std::string_view text;  // the literal, for Value::literal
};

// The time left that a run with no --time-left gives: 226 minutes, and 13581 seconds, which
// is not 226 times 60 but is what DOOR.SYS has always said.
constexpr int default_minutes_left = 226;
constexpr std::string_view default_seconds_left = "13581";

constexpr std::string_view credit = "BRISKELM drop maker, Briskelm Software";
static_assert(credit.size() == 38, "the calling-from field holds 38 characters");

// The fields of DOOR.SYS in file order.
constexpr std::array<DropLine, 32> drop_lines = {{
    {Value::literal, "COM0:"},                      // communications port: a local connection
    {Value::literal, "0"},                          // connection rate
    {Value::literal, "8"},                          // data bits
    {Value::node, {}},                              // node number
    {Value::literal, "0"},                          // DTE rate
    {Value::literal, "Y"},                          // screen display on
    {Value::literal, "N"},                          // printer on
    {Value::literal, "Y"},                          // page bell on
    {Value::literal, "N"},                          // caller alarm on
    {Value::user_name, {}},                         // user's full name
    {Value::literal, credit},                       // calling from
    {Value::literal, "123-456-7890"},               // home phone
    {Value::literal, "123-456-7890"},               // work or data phone
    {Value::literal, "MOONKITE"},                   // password
    {Value::security_level, {}},                    // security level
    {Value::literal, "871"},                        // total times on
    {Value::drop_date, {}},                         // last date called
    {Value::seconds_left, {}},                      // seconds remaining this call
    {Value::minutes_left, {}},                      // minutes remaining this call
    {Value::graphics_mode, {}},                     // graphics mode
    {Value::literal, "24"},                         // page length
    {Value::literal, "N"},                          // expert mode
    {Value::literal, "ABCDEFHIJKLMNOPQRSTUVWXYZ"},  // conferences registered in
    {Value::literal, "1"},                          // conference exited to the door from
    {Value::literal, "12/31/99"},                   // user expiration date
    {Value::literal, "1"},                          // user record number
    {Value::literal, "X"},                          // default protocol
    {Value::literal, "2"},                          // total uploads
    {Value::literal, "1"},                          // total downloads
    {Value::literal, "0"},                          // daily download kilobytes total
    {Value::literal, "999999"},                     // daily download kilobyte limit
    {Value::literal, "09/09/09"},                   // caller's birth date
}};

// door32.sys, the drop file of native, socket and Linux doors, for the same caller: a local
// connection (comm type 0, handle 0) at a baud rate that is not 0, as doors keep silent at 0.
constexpr std::array<DropLine, 11> door32_lines = {{
    {Value::literal, "0"},             // comm type: local
    {Value::literal, "0"},             // comm or socket handle
    {Value::literal, "38400"},         // baud rate
    {Value::literal, "BRISKELM 1.0"},  // board software and version
    {Value::literal, "1"},             // user record number
    {Value::user_name, {}},            // real name
    {Value::user_name, {}},            // alias: the same name
    {Value::security_level, {}},       // security level
    {Value::minutes_left, {}},         // minutes left
    {Value::emulation, {}},            // emulation
    {Value::node, {}},                 // node number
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

    write_lines(files, "DOOR.SYS", drop_file_number, drop_lines, texts, options);
    if (options.door32) {
        write_lines(files, "door32.sys", door32_file_number, door32_lines, texts, options);
    }
}

}  // namespace briskelm
