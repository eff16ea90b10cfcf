#include "check/check_drop_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "check/file_lines.h"
#include "check/format_detection.h"
#include "check/kit_findings.h"
#include "check/kit_rules.h"
#include "check/line_verdicts.h"
#include "check/shown_text.h"

namespace briskelm {
namespace {

std::string describe_line_ends(const LineEndCounts& ends) {
    std::string text;
    if (ends.mixed()) {
        const auto part = [&](std::size_t count, std::string_view name) {
            if (count == 0) return;
            text += text.empty() ? "mixed (" : ", ";
            text += std::to_string(count) + " " + std::string(name);
        };
        part(ends.cr_lf, "CR LF");
        part(ends.lf, "LF");
        part(ends.cr, "CR");
        text += ")";
    } else {
        text = std::string(line_end_name(ends.usual()));
    }
    if (ends.last_without_end) text += ", the last line without one";
    return text;
}

void line_end_findings(const LineEndCounts& ends, std::vector<Finding>& out) {
    if (ends.cr > 0)
        out.push_back({0,
                       {},
                       Severity::counted,
                       std::nullopt,
                       "CR alone ends " + std::to_string(ends.cr) +
                           (ends.cr == 1 ? " line" : " lines") +
                           ": a C kit on Linux sees no line end there"});
    else if (ends.mixed())
        out.push_back({0,
                       {},
                       Severity::note,
                       std::nullopt,
                       "mixed line ends, CR LF and LF: the kits measured read both"});
    else if (ends.lf > 0)
        out.push_back({0,
                       {},
                       Severity::note,
                       std::nullopt,
                       "LF line ends: the kits measured read them; CR LF is the safe choice"});
    if (ends.last_without_end)
        out.push_back({0,
                       {},
                       Severity::note,
                       std::nullopt,
                       "the last line has no line end: the kits measured read it"});
}

// The name's case against the folder search of each kit on Linux, which is case-sensitive.
// The format's own convention (DOOR.SYS in upper case, as boards write it; door32.sys in lower)
// is a note; any other case is counted, as a door given the folder will not find the file.
// The name a kit looks for in a folder, for a file of this name: the row's, its '#' the node
// of the file's own name (a digit as it is, a letter in upper case); none where the file's name
// holds no node the kit can look for (DORINFO10.DEF, DORINFO0.DEF).
std::optional<std::string> looked_for(std::string_view pattern, std::string_view name) {
    std::string wanted(pattern);
    const std::size_t mark = wanted.find('#');
    if (mark == std::string::npos) return wanted;
    if (name.size() != pattern.size()) return std::nullopt;
    const char node = name[mark];
    if (node >= '1' && node <= '9') {
        wanted[mark] = node;
    } else if ((node >= 'A' && node <= 'Z') || (node >= 'a' && node <= 'z')) {
        wanted[mark] = static_cast<char>(node & ~0x20);
    } else {
        return std::nullopt;
    }
    return wanted;
}

// 1 for lower-case letters, 2 for upper-case, 3 for both.
int case_of(std::string_view text) {
    const bool lower =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool upper =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return (lower ? 1 : 0) + (upper ? 2 : 0);
}

// The name's case against the folder search of each kit on Linux, which is case-sensitive.
// The format's own convention (DOOR.SYS in upper case, as boards write it; door32.sys in lower)
// is a note; any other case is counted, as a door given the folder will not find the file.
void name_findings(const DropFormat& format, std::string_view name, std::vector<Finding>& out) {
    const bool conventional = case_of(name) == case_of(format.name);
    for (const KitFolderName& row : kit_folder_names()) {
        if (row.format != format.id) continue;
        const std::optional<std::string> wanted = looked_for(row.name, name);
        if (wanted == name) continue;
        std::string says = filled_in(row.says, shown_name(name));
        if (wanted && row.says.find(*wanted) == std::string_view::npos) {
            says += " (it looks for " + *wanted + ")";
        } else if (!wanted) {
            says += " (the node in its name is none it looks for)";
        }
        // A case the convention allows is a note; another case, or a node no search can find,
        // is counted.
        const Severity severity = conventional && wanted ? Severity::note : Severity::counted;
        out.push_back({0, {}, severity, row.kit, says});
    }
}

}  // namespace

FileCheck check_drop_file(std::string_view path, std::string_view bytes) {
    FileCheck check;
    check.path = std::string(path);
    const std::vector<FileLine> lines = split_lines(bytes);
    const LineEndCounts ends = count_line_ends(lines);
    check.line_ends = lines.empty() ? std::string("none") : describe_line_ends(ends);

    const DetectedFormat detected = detect_format(path, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const DropLine* drop_line =
            detected.format != nullptr ? find_drop_line(*detected.format, number) : nullptr;
        check.lines.push_back({number, drop_line != nullptr ? std::string(drop_line->field) : "",
                               shown_text(lines[i].text)});
    }
    if (lines.empty()) {
        check.findings.push_back({0, {}, Severity::counted, std::nullopt, "the file is empty"});
        return check;
    }
    if (detected.format == nullptr) {
        check.findings.push_back({0,
                                  {},
                                  Severity::counted,
                                  std::nullopt,
                                  "not a drop file of a format known here (by name or content)"});
        line_end_findings(ends, check.findings);
        return check;
    }
    const DropFormat& format = *detected.format;
    check.format = std::string(format.name);
    check.format_by_name = detected.by_name;
    line_end_findings(ends, check.findings);
    line_count_findings(format, lines, check.findings);
    line_value_findings(format, lines, check.findings);
    line_shift_findings(format, lines, check.findings);
    if (detected.by_name) name_findings(format, base_name(path), check.findings);
    for (Finding& finding : kit_findings(format, bytes, lines))
        check.findings.push_back(std::move(finding));
    order_findings(check.findings);
    return check;
}

}  // namespace briskelm
