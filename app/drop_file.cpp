#include "app/drop_file.h"

#include <algorithm>
#include <initializer_list>

#include "app/drop_file_texts.h"

namespace briskelm {
namespace {

// The time left that a run with no --time-left gives: 226 minutes, and on DOOR.SYS 13581
// seconds, which is not 226 times 60 but is what DOOR.SYS has always said.
constexpr int default_minutes_left = 226;
constexpr std::string_view default_door_sys_seconds = "13581";
constexpr int largest_16_bit_number = 32767;

// The first choice of "ANSI|none" with ANSI, the second without.
std::string_view ansi_choice(std::string_view choices, bool ansi) {
    const std::size_t bar = choices.find('|');
    return ansi ? choices.substr(0, bar) : choices.substr(bar + 1);
}

// The number in its form: "{}" is the number, "{N}" the number right-aligned in N columns.
Text formatted(long long number, std::string_view form) {
    Text digits = std::to_string(number);
    if (form.empty()) return digits;
    const std::size_t open = form.find('{');
    const std::size_t close = form.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return digits;
    std::size_t width = 0;
    for (const char c : form.substr(open + 1, close - open - 1)) width = width * 10 + (c - '0');
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    return Text(form.substr(0, open)) + digits + Text(form.substr(close + 1));
}

// The name's first word, and the rest without the blanks before it.
std::pair<Text, Text> split_name(const Text& name) {
    const std::size_t blank = name.find(' ');
    if (blank == Text::npos) return {name, {}};
    const std::size_t rest = name.find_first_not_of(' ', blank);
    return {name.substr(0, blank), rest == Text::npos ? Text() : name.substr(rest)};
}

// A line that hands the door its line (--comm's socket, --baud's rate) says what the run gives
// the door, whatever a board of --as writes there for a local caller.
bool hands_the_line_over(LineValue value, const RunOptions& options) {
    switch (value) {
        case LineValue::comm_type:
        case LineValue::comm_handle:
            return options.comm != CommType::local;
        case LineValue::line_rate:
            return options.baud.has_value();
        default:
            return false;
    }
}

Text line_text(LineValue value, std::string_view text, const MainTexts& texts,
               const RunOptions& options) {
    const int minutes = options.minutes_left.value_or(default_minutes_left);
    switch (value) {
        case LineValue::user_name:
            return upper_case(texts.user_name);
        case LineValue::first_name:
            return split_name(upper_case(texts.user_name)).first;
        case LineValue::last_name:
            return split_name(upper_case(texts.user_name)).second;
        case LineValue::drop_date:
            return texts.drop_date;
        case LineValue::node:
            return formatted(options.node, text);
        case LineValue::security_level:
            return formatted(options.security_level, text);
        case LineValue::minutes_left:
            return formatted(minutes, text);
        case LineValue::seconds_left:
            return formatted(minutes * 60LL, text);
        case LineValue::seconds_at_most_32767:
            return formatted(std::min(minutes * 60LL, 0LL + largest_16_bit_number), text);
        case LineValue::door_sys_seconds:
            return options.minutes_left ? std::to_string(minutes * 60)
                                        : Text(default_door_sys_seconds);
        case LineValue::by_ansi:
            return Text(ansi_choice(text, options.ansi));
        case LineValue::comm_type:
            return options.comm == CommType::local ? Text(text) : Text("2");
        case LineValue::comm_handle:
            return options.comm == CommType::local ? Text(text) : std::to_string(door_line_handle);
        case LineValue::line_rate:
            return options.baud ? std::to_string(*options.baud) : Text(text);
        case LineValue::literal:
            break;
    }
    return Text(text);
}

// How the board of the options writes the format; nullptr without --as, or when it does not
// write it (in the form --doorsys asks for).
const BoardFile* board_file(const DropFormat& format, const RunOptions& options) {
    if (options.board == nullptr) return nullptr;
    for (const BoardFile& file : options.board->files) {
        if (file.format != format.id) continue;
        if (format.id == DropFormatId::door_sys && options.door_sys_lines != 0 &&
            file.lines != options.door_sys_lines)
            continue;
        return &file;
    }
    return nullptr;
}

bool board_writes(const DropFormat& format, const RunOptions& options) {
    return options.board == nullptr || board_file(format, options) != nullptr;
}

// The node as the file name shows it; none where the board's way has no name for it.
std::optional<Text> node_in_name(NodeInName way, int node) {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    switch (way) {
        case NodeInName::opendoors:
            if (node >= 1 && node <= 9) return Text(1, static_cast<char>('0' + node));
            if (node >= 10 && node <= 35) return Text(1, static_cast<char>('A' + node - 10));
            return Text("1");
        case NodeInName::hex: {
            Text digits;
            for (int n = node; n > 0; n /= 16) digits.insert(digits.begin(), hex_digits[n % 16]);
            return digits;
        }
        case NodeInName::enigma:
            if (node >= 1 && node <= 9) return Text(1, static_cast<char>('0' + node));
            if (node == 10) return Text("0");
            if (node >= 11 && node <= 36) return Text(1, static_cast<char>('a' + node - 11));
            return std::nullopt;
        case NodeInName::decimal:
            break;
    }
    return std::to_string(node);
}

std::optional<Text> file_name(const FileName& name, int node) {
    Text out;
    for (const char c : name.pattern) {
        if (c != '#') {
            out += c;
            continue;
        }
        const std::optional<Text> shown = node_in_name(name.node, node);
        if (!shown) return std::nullopt;
        out += *shown;
    }
    return out;
}

// The names the format is written under, each once; an empty name where the board has none.
std::vector<Text> names_of(const DropFormat& format, const RunOptions& options) {
    const BoardFile* board = board_file(format, options);
    const std::span<const FileName> patterns =
        board != nullptr ? board->names : std::span<const FileName>(&format.file_name, 1);
    std::vector<Text> names;
    for (const FileName& pattern : patterns) {
        const Text name = file_name(pattern, options.node).value_or(Text());
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string_view end_of_line(LineEnds ends) {
    return ends == LineEnds::lf ? "\n" : "\r\n";
}

// The lines of the format as the options write it, without a file name.
DropFile lines_of(const DropFormat& format, const MainTexts& texts, const RunOptions& options) {
    const BoardFile* board = board_file(format, options);
    DropFile file{&format, {}, format.lines, {}};
    int count = format.lines_written;
    if (format.id == DropFormatId::door_sys && options.door_sys_lines != 0)
        count = options.door_sys_lines;
    if (board != nullptr) {
        if (!board->own_lines.empty()) file.layout = board->own_lines;
        count = board->lines;
    }
    const LineEnds ends = board != nullptr ? board->ends : LineEnds::crlf;
    for (int number = 1; number <= count; ++number) {
        const DropLine& line = file.layout[static_cast<std::size_t>(number - 1)];
        LineValue value = line.value;
        std::string_view text = line.text;
        // 13581 seconds is this program's own; a board writes 60 times the minutes.
        if (board != nullptr && value == LineValue::door_sys_seconds)
            value = LineValue::seconds_left;
        if (board != nullptr && !hands_the_line_over(line.value, options)) {
            for (const LineChange& change : board->changes) {
                if (change.line == number) {
                    value = change.value;
                    text = change.text;
                }
            }
        }
        std::string_view end = end_of_line(ends);
        if (board != nullptr && board->crlf_line == number) end = "\r\n";
        file.lines.push_back({line_text(value, text, texts, options), end});
    }
    for (int blank = 0; board != nullptr && blank < board->blank_lines; ++blank)
        file.lines.push_back({{}, end_of_line(ends)});
    if (ends == LineEnds::crlf_between && !file.lines.empty()) file.lines.back().end = {};
    return file;
}

// "1 to 255": a range as the refusals show it.
std::string range_text(const FieldKind& kind) {
    return std::to_string(kind.lowest) + " to " + std::to_string(kind.highest);
}

// The option that sets a caller's value, as a refusal names it; empty for another value.
std::string option_of(LineValue value, const RunOptions& options) {
    switch (value) {
        case LineValue::security_level:
            return "--security=" + std::to_string(options.security_level);
        case LineValue::node:
            return "--node=" + std::to_string(options.node);
        case LineValue::minutes_left:
            return "--time-left=" +
                   std::to_string(options.minutes_left.value_or(default_minutes_left));
        default:
            return {};
    }
}

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) out += piece;
    return out;
}

// A DOS file name: at most eight characters, a point and at most three more.
bool fits_dos_name(const Text& name) {
    const std::size_t point = name.find('.');
    if (point == Text::npos) return name.size() <= 8;
    return point >= 1 && point <= 8 && name.size() - point - 1 <= 3;
}

// A board without the format, or without the form of DOOR.SYS that --doorsys asks for.
std::optional<std::string> board_refusal(const DropFormat& format, const RunOptions& options) {
    if (board_writes(format, options)) return std::nullopt;
    const std::string lines = std::to_string(options.door_sys_lines);
    if (format.id == DropFormatId::door_sys)
        return joined({"--as=", options.board->name, " writes no ", lines, "-line DOOR.SYS"});
    return joined({"--as=", options.board->name, " writes no ", format.name});
}

// A board's name that the node leaves it without, or that is no DOS name; this program's own
// names all fit.
std::optional<std::string> name_refusal(const DropFormat& format, const RunOptions& options) {
    if (options.board == nullptr) return std::nullopt;
    const std::string node = "--node=" + std::to_string(options.node);
    for (const Text& name : names_of(format, options)) {
        if (name.empty())
            return joined(
                {"--as=", options.board->name, " has no ", format.name, " name for ", node});
        if (!fits_dos_name(name))
            return joined({"--as=", options.board->name, " names a file ", name, " for ", node,
                           ", which is no DOS file name (8.3)"});
    }
    return std::nullopt;
}

// A caller's value, as the options set it, that the field holding it cannot hold.
std::optional<std::string> value_refusal(const DropFormat& format, const RunOptions& options) {
    const DropFile file = lines_of(format, MainTexts{}, options);
    for (std::size_t i = 0; i < file.lines.size() && i < file.layout.size(); ++i) {
        const DropLine& line = file.layout[i];
        const std::string option = option_of(line.value, options);
        if (option.empty() || field_holds(line.kind, file.lines[i].text)) continue;
        return joined({option, " does not fit ", format.name, " line ", std::to_string(i + 1), " (",
                       range_text(line.kind), ")"});
    }
    return std::nullopt;
}

}  // namespace

Text drop_file_bytes(const DropFile& file) {
    Text bytes;
    for (const DropFileLine& line : file.lines) (bytes += line.text) += line.end;
    return bytes;
}

std::vector<Text> drop_file_names(const RunOptions& options) {
    std::vector<Text> names;
    for (const DropFormat& format : drop_formats()) {
        if (!format.written(options) || !board_writes(format, options)) continue;
        for (Text& name : names_of(format, options)) names.push_back(std::move(name));
    }
    return names;
}

std::vector<DropFile> drop_files_for(const MainTexts& texts, const RunOptions& options) {
    std::vector<DropFile> files;
    for (const DropFormat& format : drop_formats()) {
        if (!format.written(options) || !board_writes(format, options)) continue;
        const DropFile lines = lines_of(format, texts, options);
        for (const Text& name : names_of(format, options)) {
            files.push_back(lines);
            files.back().file_name = name;
        }
    }
    return files;
}

Text door_task_value(const RunOptions& options) {
    return std::to_string(options.node);
}

std::optional<std::string> unwritable_drop_files(const RunOptions& options) {
    for (const DropFormat& format : drop_formats()) {
        if (!format.written(options)) continue;
        if (std::optional<std::string> refusal = board_refusal(format, options)) return refusal;
        if (std::optional<std::string> refusal = name_refusal(format, options)) return refusal;
        if (std::optional<std::string> refusal = value_refusal(format, options)) return refusal;
    }
    return std::nullopt;
}

void write_drop_file(OutputFiles& files, const DropFile& file) {
    const int number = file.format->file_number;
    files.open_for_output(file.file_name, number);
    for (const DropFileLine& line : file.lines) {
        if (line.end == "\r\n") {
            files.write_line(number, line.text);
        } else {
            files.write_text(number, Text(line.text).append(line.end));
        }
    }
    files.close_file({number});
}

std::vector<DropFile> write_drop_files(OutputFiles& files, const Clock& clock, MainTexts& texts,
                                       const RunOptions& options) {
    // The date is read once, before any file is opened.
    texts.today_text = date_text(clock);
    texts.drop_date = mid_text(texts.today_text, 1, 2);
    texts.drop_date += "/";
    texts.drop_date += mid_text(texts.today_text, 4, 2);
    texts.drop_date += "/";
    texts.drop_date += mid_text(texts.today_text, 9, 2);

    std::vector<DropFile> drop_files = drop_files_for(texts, options);
    // "Making DOOR.SYS file..." names the one file of a plain run; with more, the report does.
    const bool name_the_file = drop_files.size() > 1;
    for (const DropFile& file : drop_files) {
        try {
            write_drop_file(files, file);
        } catch (const RunTimeError& failure) {
            if (!name_the_file) throw;
            throw RunTimeError(failure.key(), file.file_name);
        }
    }
    return drop_files;
}

}  // namespace briskelm
