#include "check/line_verdicts.h"

#include <algorithm>
#include <array>
#include <string>

#include "check/kit_rules.h"
#include "check/shown_text.h"

namespace briskelm {
namespace {

// The fewest lines each format's shortest form has: DOOR.SYS's 31-line GAP form; DORINFOn.DEF
// without its FOSSIL flag, as Synchronet and WWIV write it; chain.txt as far as its comm port's
// baud rate, where Synchronet's and Renegade's end.
struct FewestLines {
    DropFormatId format;
    std::size_t lines;
};
constexpr std::array<FewestLines, 4> fewest_lines = {{
    {DropFormatId::door_sys, 31},
    {DropFormatId::door32_sys, 11},
    {DropFormatId::dorinfo, 12},
    {DropFormatId::chain_txt, 30},
}};

std::size_t fewest_lines_of(const DropFormat& format) {
    for (const FewestLines& row : fewest_lines) {
        if (row.format == format.id) return row.lines;
    }
    return format.lines.size();
}

// The number of lines before any run of empty lines at the end.
std::size_t lines_before_padding(const std::vector<FileLine>& lines) {
    std::size_t used = lines.size();
    while (used > 0 && lines[used - 1].text.empty()) --used;
    return used;
}

// Lines past the shortest form that are all empty pad it: they are not judged one by one.
std::size_t judged_lines(const DropFormat& format, const std::vector<FileLine>& lines) {
    return std::max(lines_before_padding(lines), std::min(lines.size(), fewest_lines_of(format)));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool counts_for_doors(const DropFormat& format, std::string_view field) {
    return std::any_of(
        format_meanings().begin(), format_meanings().end(),
        [&](const FormatMeaning& m) { return m.format == format.id && m.field == field; });
}

std::string words_listed(std::string_view words) {
    std::string listed;
    for (const char c : words) listed += c == '|' ? std::string(", ") : std::string(1, c);
    return listed;
}

std::string number_verdict(const FieldKind& kind, std::string_view text) {
    if (text.empty()) return "is empty, where a number belongs";
    if (std::all_of(text.begin(), text.end(), is_letter)) return "is a word where a number belongs";
    if (text.find_first_of(" \t") != std::string_view::npos &&
        std::any_of(text.begin(), text.end(), is_digit))
        return "has a blank beside the number";
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), is_digit))
        return "is out of range (" + std::to_string(kind.lowest) + " to " +
               std::to_string(kind.highest) + ")";
    return "is not a number";
}

std::string pattern_verdict(const FieldKind& kind, std::string_view text) {
    const std::string_view pattern = kind.pattern;
    if (!pattern.empty() && pattern.back() == ':' && text.size() >= 4 &&
        text.substr(0, 3) == pattern.substr(0, 3) &&
        std::all_of(text.begin() + 3, text.end(), is_digit))
        return "without its colon";
    std::string form(pattern);
    std::replace(form.begin(), form.end(), '*', 'n');
    if (form == "##/##/##") form = "MM/DD/YY";
    if (form == "##:##") form = "HH:MM";
    return "is not in the form " + form;
}

std::string value_verdict(const FieldKind& kind, std::string_view text) {
    switch (kind.form) {
        case FieldForm::number:
            return number_verdict(kind, text);
        case FieldForm::pattern:
            return pattern_verdict(kind, text);
        case FieldForm::word:
            return "is not one of " + words_listed(kind.words);
        case FieldForm::decimal:
            return "is not a number";
        case FieldForm::text:
            break;
    }
    return {};
}

// A day of minutes: more than that in a minutes field is most likely a count of seconds.
constexpr long long minutes_in_a_day = 1440;

void minutes_like_seconds(const DropFormat& format, const std::vector<FileLine>& lines,
                          std::vector<Finding>& out) {
    const int line = drop_line_number(format, "minutes left");
    const auto index = static_cast<std::size_t>(line - 1);
    if (line < 1 || index >= lines.size()) return;
    const std::string_view text = lines[index].text;
    if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), is_digit))
        return;
    if (std::stoll(std::string(text)) <= minutes_in_a_day) return;
    out.push_back({line, "minutes left", Severity::counted, std::nullopt,
                   std::string(text) + " minutes is more than a day: seconds, perhaps"});
}

// For each line from which on the count is taken (0-based, up to judged): how many of the lines
// from there on hold the kind of the field `shift` lines after their own. Lines whose field is
// free text say nothing and are not counted. Summed from the last line back, in one pass.
struct Fits {
    std::vector<int> tested;
    std::vector<int> holding;
};

Fits fits_from_each_line(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::size_t judged, int shift) {
    Fits fits{std::vector<int>(judged + 1, 0), std::vector<int>(judged + 1, 0)};
    for (std::size_t i = judged; i-- > 0;) {
        fits.tested[i] = fits.tested[i + 1];
        fits.holding[i] = fits.holding[i + 1];
        const auto field = static_cast<std::ptrdiff_t>(i) + shift;
        if (field < 0 || static_cast<std::size_t>(field) >= format.lines.size()) continue;
        const FieldKind& kind = format.lines[static_cast<std::size_t>(field)].kind;
        if (kind.form == FieldForm::text) continue;
        ++fits.tested[i];
        if (field_holds(kind, lines[i].text)) ++fits.holding[i];
    }
    return fits;
}

// A shift is told only where it explains many lines at once, and nearly all of them.
constexpr int fewest_lines_a_shift_explains = 5;

}  // namespace

void line_shift_findings(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::vector<Finding>& out) {
    // Past the format's last line (and the one after it) no line has a field to fit.
    const std::size_t judged = std::min(judged_lines(format, lines), format.lines.size() + 1);
    const Fits own = fits_from_each_line(format, lines, judged, 0);
    int best_gain = 0;
    std::size_t best_from = 0;
    int best_shift = 0;
    for (const int shift : {1, -1}) {
        const Fits moved = fits_from_each_line(format, lines, judged, shift);
        for (std::size_t from = 0; from < judged && from < format.lines.size(); ++from) {
            const int gain = moved.holding[from] - own.holding[from];
            if (gain > 0 && gain >= best_gain &&
                moved.holding[from] * 5 >= moved.tested[from] * 4 &&
                (gain > best_gain || from > best_from)) {
                best_gain = gain;
                best_from = from;
                best_shift = shift;
            }
        }
    }
    if (best_gain < fewest_lines_a_shift_explains) return;
    out.push_back({static_cast<int>(best_from) + 1, std::string(format.lines[best_from].field),
                   Severity::counted, std::nullopt,
                   best_shift > 0 ? "from here on each line holds the next line's field: a line is "
                                    "missing before this one, and every later field is read one "
                                    "line early"
                                  : "from here on each line holds the field before its own: a line "
                                    "too many before this one, and every later field is read one "
                                    "line late"});
}

void line_count_findings(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::vector<Finding>& out) {
    const std::size_t fewest = fewest_lines_of(format);
    const std::size_t most = format.lines.size();
    const std::size_t count = lines.size();
    const std::string name(format.name);
    if (count < fewest) {
        out.push_back({0,
                       {},
                       Severity::counted,
                       std::nullopt,
                       std::to_string(count) + " lines: short, " + name + " has at least " +
                           std::to_string(fewest)});
    } else if (count > most) {
        out.push_back({0,
                       {},
                       Severity::note,
                       std::nullopt,
                       std::to_string(count) + " lines: " + name + " has " + std::to_string(most) +
                           "; the lines after it are not read"});
    }
    const std::size_t judged = judged_lines(format, lines);
    if (judged < count) {
        out.push_back({0,
                       {},
                       Severity::note,
                       std::nullopt,
                       "lines " + std::to_string(judged + 1) + " to " + std::to_string(count) +
                           " are empty: a " + std::to_string(judged) + "-line file padded"});
    }
}

void line_value_findings(const DropFormat& format, const std::vector<FileLine>& lines,
                         std::vector<Finding>& out) {
    const std::size_t judged = std::min(judged_lines(format, lines), format.lines.size());
    for (std::size_t i = 0; i < judged; ++i) {
        const DropLine& drop_line = format.lines[i];
        const std::string_view text = lines[i].text;
        if (field_holds(drop_line.kind, text)) continue;
        const std::string verdict = value_verdict(drop_line.kind, text);
        if (verdict.empty()) continue;
        const std::string field(drop_line.field);
        std::string says = quoted_brief(text);
        says += ' ';
        says += verdict;
        out.push_back({static_cast<int>(i) + 1, field,
                       counts_for_doors(format, field) ? Severity::counted : Severity::note,
                       std::nullopt, std::move(says)});
    }
    minutes_like_seconds(format, lines, out);
}

}  // namespace briskelm
