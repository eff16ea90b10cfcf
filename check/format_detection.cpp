#include "check/format_detection.h"

namespace briskelm {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view line_text(const std::vector<FileLine>& lines, std::size_t number) {
    return number >= 1 && number <= lines.size() ? lines[number - 1].text : std::string_view();
}

bool starts_with_com(std::string_view text) {
    return text.size() >= 4 && (text.substr(0, 3) == "COM" || text.substr(0, 3) == "com") &&
           is_digit(text[3]);
}

// The shapes by which the content tells a format, loosest last: door32.sys opens with its comm
// type, a digit alone; DOOR.SYS with a COM port.
const DropFormat* by_content(const std::vector<FileLine>& lines) {
    const std::string_view first = line_text(lines, 1);
    if (lines.size() >= 9 && lines.size() <= 13 && first.size() == 1 && is_digit(first[0]))
        return &drop_format(DropFormatId::door32_sys);
    if (lines.size() >= 20 && starts_with_com(first)) return &drop_format(DropFormatId::door_sys);
    return nullptr;
}

}  // namespace

std::string_view base_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

DetectedFormat detect_format(std::string_view path, const std::vector<FileLine>& lines) {
    if (const DropFormat* named = find_drop_format(base_name(path))) return {named, true};
    return {by_content(lines), false};
}

}  // namespace briskelm
