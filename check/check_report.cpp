/*
 * Turns judged files into text for people, or into one JSON array for scripts. The text has three
 * parts: a head line with the counts, the findings, and a listing of the lines in which a mark
 * shows where a finding sits. The findings are printed in the order they arrive, so they must be
 * sorted before they come here. The colour flag is passed down to one helper, which alone adds the
 * escape sequences.
 */
#include "check/check_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "check/shown_text.h"

namespace briskelm {
namespace {

constexpr std::string_view red = "\x1b[1;31m";
constexpr std::string_view yellow = "\x1b[33m";
constexpr std::string_view plain = "\x1b[0m";

// The reset at the end keeps the colour from running into the text that follows. When colour is
// not wanted, the text comes back with no escape bytes added.
std::string painted(std::string_view text, std::string_view colour, bool wanted) {
    if (!wanted) return std::string(text);
    return std::string(colour) + std::string(text) + std::string(plain);
}

std::string counted_words(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string severity_word(Severity severity) {
    return severity == Severity::counted ? "problem" : "note";
}

std::string finding_text(const Finding& finding) {
    if (finding.kit) return std::string(kit_name(*finding.kit)) + ": " + finding.text;
    if (finding.line == 0) return finding.text;
    return "line " + std::to_string(finding.line) + " (" + finding.field + "): " + finding.text;
}

std::string head_line(const FileCheck& check) {
    std::string head = shown_name(check.path) + ": ";
    head += check.format.empty() ? std::string("format not known") : check.format;
    head += ", " + counted_words(check.lines.size(), "line", "lines");
    // The format has to be known here as well, because format_by_name is also false when no format
    // was found at all.
    if (!check.format.empty() && !check.format_by_name) head += " (told by its content)";
    head += ", line ends " + check.line_ends;
    const auto problems = static_cast<std::size_t>(
        std::count_if(check.findings.begin(), check.findings.end(),
                      [](const Finding& f) { return f.severity == Severity::counted; }));
    // Severity has just two values, so whatever is not a problem is a note: 5 findings with 2
    // problems leave 3 notes.
    const std::size_t notes = check.findings.size() - problems;
    head += ": " + (problems == 0 ? std::string("no problem")
                                  : counted_words(problems, "problem", "problems"));
    if (notes > 0) head += ", " + counted_words(notes, "note", "notes");
    return head + "\n";
}

// The mark of a line in the listing: ! where a problem is on it, ~ where only notes are.
std::string_view line_mark(const FileCheck& check, int line) {
    std::string_view mark;
    for (const Finding& finding : check.findings) {
        if (finding.line != line) continue;
        // A problem settles the mark at once, while a note only sets it and lets the search go on.
        // A problem therefore wins wherever it stands among the findings.
        if (finding.severity == Severity::counted) return "!";
        mark = "~";
    }
    return mark;
}

// Goes over the lines twice: first to find the longest field name, then to write the rows padded
// to that width so that the values start in one column.
std::string listing(const FileCheck& check, bool colour) {
    std::size_t width = 0;
    for (const CheckedLine& line : check.lines) width = std::max(width, line.field.size());
    std::string out;
    for (const CheckedLine& line : check.lines) {
        std::string number = std::to_string(line.number);
        // Right-aligns the number in four places: 7 gets three spaces, 12345 gets none. The size
        // test comes first because the subtraction is unsigned and would wrap to a huge count for
        // a longer number.
        std::string row = std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number;
        // The width is 0 when no line has a field name, as with an unknown format, and the column
        // is then left out of every row.
        if (width > 0) {
            std::string field = line.field;
            field.resize(width, ' ');
            row += "  " + field;
        }
        row += "  " + line.shown;
        const std::string_view mark = line_mark(check, line.number);
        // The mark goes on before the trailing spaces are stripped, so they are removed only from
        // rows without one; a marked row keeps the spaces between its value and the mark.
        if (!mark.empty()) row += "  " + painted(mark, mark == "!" ? red : yellow, colour);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + "\n";
    }
    return out;
}

}  // namespace

std::string check_report_text(const FileCheck& check, bool colour) {
    std::string out = head_line(check);
    for (const Finding& finding : check.findings) {
        const std::string word = severity_word(finding.severity);
        out += "  " + painted(word, finding.severity == Severity::counted ? red : yellow, colour) +
               ": " + finding_text(finding) + "\n";
    }
    return out + listing(check, colour);
}

std::string check_report_json(std::span<const FileCheck> checks) {
    using nlohmann::json;
    // Made an array explicitly, since a default json value is null: with no files the script still
    // gets an empty array.
    json files = json::array();
    for (const FileCheck& check : checks) {
        json file = {{"file", check.path}, {"status", check_status(check)}};
        // An unread file gets only its path, its status of 2 and the error. Scripts have to look
        // at the status before they reach for the other keys, which are absent here.
        if (check.outcome == CheckOutcome::not_read) {
            file["error"] = check.reason;
            files.push_back(std::move(file));
            continue;
        }
        // An unknown format is written as null rather than as an empty string, and the key after
        // it follows suit, so "content" is never claimed for a format that was not found.
        file["format"] = check.format.empty() ? json(nullptr) : json(check.format);
        file["format_told_by"] = check.format.empty()   ? json(nullptr)
                                 : check.format_by_name ? json("name")
                                                        : json("content");
        file["line_ends"] = check.line_ends;
        json lines = json::array();
        for (const CheckedLine& line : check.lines)
            lines.push_back({{"line", line.number}, {"field", line.field}, {"value", line.shown}});
        file["lines"] = std::move(lines);
        json findings = json::array();
        for (const Finding& finding : check.findings) {
            findings.push_back(
                {{"line", finding.line},
                 {"field", finding.field},
                 {"severity", finding.severity == Severity::counted ? "counted" : "note"},
                 {"kit", finding.kit ? json(kit_name(*finding.kit)) : json(nullptr)},
                 {"text", finding.text}});
        }
        file["findings"] = std::move(findings);
        files.push_back(std::move(file));
    }
    // A path need not be UTF-8: a byte that is not is replaced, rather than making the dump throw.
    return files.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace briskelm
