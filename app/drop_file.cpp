#include "app/drop_file.h"

#include <string>

#include "app/drop_file_texts.h"

namespace briskelm {
namespace {

// The time left that a run with no --time-left gives: 226 minutes, and on DOOR.SYS 13581
// seconds, which is not 226 times 60 but is what DOOR.SYS has always said.
constexpr int default_minutes_left = 226;
constexpr std::string_view default_door_sys_seconds = "13581";

// The first choice of "ANSI|none" with ANSI, the second without.
std::string_view ansi_choice(std::string_view choices, bool ansi) {
    const std::size_t bar = choices.find('|');
    return ansi ? choices.substr(0, bar) : choices.substr(bar + 1);
}

Text line_text(const DropLine& line, const MainTexts& texts, const RunOptions& options) {
    const int minutes = options.minutes_left.value_or(default_minutes_left);
    switch (line.value) {
        case LineValue::user_name:
            return upper_case(texts.user_name);
        case LineValue::drop_date:
            return texts.drop_date;
        case LineValue::node:
            return std::to_string(options.node);
        case LineValue::security_level:
            return std::to_string(options.security_level);
        case LineValue::minutes_left:
            return std::to_string(minutes);
        case LineValue::door_sys_seconds:
            return options.minutes_left ? std::to_string(minutes * 60)
                                        : Text(default_door_sys_seconds);
        case LineValue::by_ansi:
            return Text(ansi_choice(line.text, options.ansi));
        case LineValue::comm_type:
            return options.comm == CommType::local ? Text(line.text) : Text("2");
        case LineValue::comm_handle:
            return options.comm == CommType::local ? Text(line.text)
                                                   : std::to_string(door_line_handle);
        case LineValue::line_rate:
            return options.baud ? std::to_string(*options.baud) : Text(line.text);
        case LineValue::literal:
            break;
    }
    return Text(line.text);
}

DropFile drop_file_of(const DropFormat& format, const MainTexts& texts, const RunOptions& options) {
    DropFile file{&format, Text(format.file_name), {}};
    for (const DropLine& line : format.lines.first(static_cast<std::size_t>(format.lines_written)))
        file.lines.push_back({line_text(line, texts, options)});
    return file;
}

}  // namespace

Text drop_file_bytes(const DropFile& file) {
    Text bytes;
    for (const DropFileLine& line : file.lines) (bytes += line.text) += line.end;
    return bytes;
}

std::vector<DropFile> drop_files_for(const MainTexts& texts, const RunOptions& options) {
    std::vector<DropFile> files;
    for (const DropFormat& format : drop_formats()) {
        if (format.written(options)) files.push_back(drop_file_of(format, texts, options));
    }
    return files;
}

void write_drop_file(OutputFiles& files, const DropFile& file) {
    const int number = file.format->file_number;
    files.open_for_output(file.file_name, number);
    for (const DropFileLine& line : file.lines) files.write_line(number, line.text);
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
