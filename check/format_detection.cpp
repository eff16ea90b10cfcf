#include "check/format_detection.h"

#include <algorithm>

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

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

// The shapes by which the content tells a format: door32.sys opens with its comm type, a digit
// alone; DOOR.SYS with a COM port; DORINFOn.DEF has its COM port on line 4 and a rate on line 5;
// chain.txt opens with a record number and has the security level on line 11.
const DropFormat* by_content(const std::vector<FileLine>& lines) {
    const std::string_view first = line_text(lines, 1);
    if (lines.size() >= 9 && lines.size() <= 13 && first.size() == 1 && is_digit(first[0]))
        return &drop_format(DropFormatId::door32_sys);
    if (lines.size() >= 20 && starts_with_com(first)) return &drop_format(DropFormatId::door_sys);
    if (lines.size() >= 10 && lines.size() <= 16 && starts_with_com(line_text(lines, 4)) &&
        !line_text(lines, 5).empty() && is_digit(line_text(lines, 5).front()))
        return &drop_format(DropFormatId::dorinfo);
    if (lines.size() >= 29 && all_digits(first) && all_digits(line_text(lines, 11)))
        return &drop_format(DropFormatId::chain_txt);
    return nullptr;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

// A file name against a format's, in any case; the node's '#' stands for one or two letters or
// digits, as boards name the file of node 1, A, 10 or 0.
bool named_as(std::string_view pattern, std::string_view name) {
    const std::size_t mark = pattern.find('#');
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return lower(x) == lower(y); });
    };
    if (mark == std::string_view::npos) return same(pattern, name);
    const std::string_view before = pattern.substr(0, mark);
    const std::string_view after = pattern.substr(mark + 1);
    if (name.size() < before.size() + after.size() + 1 ||
        name.size() > before.size() + after.size() + 2)
        return false;
    const std::string_view node =
        name.substr(before.size(), name.size() - before.size() - after.size());
    return same(before, name.substr(0, before.size())) &&
           same(after, name.substr(name.size() - after.size())) &&
           std::all_of(node.begin(), node.end(),
                       [](char c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z'); });
}

}  // namespace

std::string_view base_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

DetectedFormat detect_format(std::string_view path, const std::vector<FileLine>& lines) {
    const std::string_view name = base_name(path);
    if (const DropFormat* named = find_drop_format(name)) return {named, true};
    for (const DropFormat& format : drop_formats()) {
        if (named_as(format.file_name.pattern, name)) return {&format, true};
    }
    return {by_content(lines), false};
}

}  // namespace briskelm
