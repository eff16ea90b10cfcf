/*
 * Compares a drop file as written with what the door left, and words the door's ending. Both
 * versions are cut into lines that keep their kind of end apart from their text, so a door that
 * only rewrites the line ends is reported once and not as a change on every line. Lines are then
 * compared by position and labelled from the layout of the file that was written.
 */
#include "app/door_report.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "app/shown_text.h"

namespace briskelm {
namespace {

enum class LineEnd { cr_lf, lf, cr, none };

// Indexed by the value of LineEnd, so the names must stay in the order of the enumerators.
constexpr std::array<std::string_view, 4> line_end_names = {"CR LF", "LF", "CR", "none"};

// text is a view into the bytes given to lines_of, which must outlive the lines.
struct FileLine {
    std::string_view text;
    LineEnd end;
};

// The file's lines, each ended by CR LF, LF or CR; the last one may have no end.
std::vector<FileLine> lines_of(std::string_view bytes) {
    std::vector<FileLine> lines;
    // An end at the very end of the bytes starts no further line: "a\r\n" is one line, "a\r\nb"
    // two, the second with no end, and empty bytes give none.
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back({bytes, LineEnd::none});
            break;
        }
        LineEnd kind = bytes[end] == '\n' ? LineEnd::lf : LineEnd::cr;
        std::size_t length = 1;
        // Only CR followed by LF is one end. LF followed by CR is two, with an empty line between
        // them.
        if (kind == LineEnd::cr && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            kind = LineEnd::cr_lf;
            length = 2;
        }
        lines.push_back({bytes.substr(0, end), kind});
        bytes.remove_prefix(end + length);
    }
    return lines;
}

// "CR LF" when every line ends alike; else how many of each, in the order they first come:
// "11 CR LF, 20 LF".
std::string line_ends_of(const std::vector<FileLine>& lines) {
    // A vector and not a map, to keep the order in which the ends first come; it holds four
    // entries at most, so a linear search will do.
    std::vector<std::pair<LineEnd, int>> counts;
    for (const FileLine& line : lines) {
        auto found = std::ranges::find(counts, line.end, &std::pair<LineEnd, int>::first);
        if (found == counts.end()) {
            counts.emplace_back(line.end, 1);
        } else {
            ++found->second;
        }
    }
    const auto name = [](LineEnd end) {
        return std::string(line_end_names[static_cast<std::size_t>(end)]);
    };
    if (counts.size() == 1) return name(counts.front().first);
    std::string text;
    for (const auto& [end, count] : counts) {
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + name(end);
    }
    return text.empty() ? "no lines" : text;
}

// "line 18, seconds left" or, past the lines the file's layout names, "line 53".
std::string line_label(std::span<const DropLine> layout, std::size_t index) {
    // The index counts from 0, the layout's line numbers from 1.
    const int number = static_cast<int>(index) + 1;
    std::string label = "line " + std::to_string(number);
    if (const DropLine* line = find_drop_line(layout, number)) {
        label += ", " + std::string(line->field);
    }
    return label;
}

}  // namespace

std::string drop_file_report(const DropFile& written, const std::optional<std::string>& after) {
    const std::string& name = written.file_name;
    const Text written_bytes = drop_file_bytes(written);
    if (!after) return name + ": removed by the door\n";
    // Equal bytes end the report here, so past this point the file does differ in some way.
    if (*after == written_bytes) return name + ": unchanged\n";

    const std::vector<FileLine> before_lines = lines_of(written_bytes);
    const std::vector<FileLine> after_lines = lines_of(*after);
    std::string report = name + ": changed by the door\n";
    if (before_lines.size() != after_lines.size()) {
        report += "  line count: " + std::to_string(before_lines.size()) + " -> " +
                  std::to_string(after_lines.size()) + "\n";
    }
    if (const std::string before_ends = line_ends_of(before_lines),
        after_ends = line_ends_of(after_lines);
        before_ends != after_ends) {
        report += "  line ends: " + before_ends + " -> " + after_ends + "\n";
    }
    // Runs to the longer of the two. A line missing from one side is therefore present in the
    // other, which is what makes the index into before_lines or after_lines below valid.
    const std::size_t lines = std::max(before_lines.size(), after_lines.size());
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string label = "  " + line_label(written.layout, i) + ": ";
        if (i >= after_lines.size()) {
            report += label + "removed (was " + shown_text(before_lines[i].text) + ")\n";
        } else if (i >= before_lines.size()) {
            report += label + "added: " + shown_text(after_lines[i].text) + "\n";
        } else if (before_lines[i].text != after_lines[i].text) {
            report += label + shown_text(before_lines[i].text) + " -> " +
                      shown_text(after_lines[i].text) + "\n";
        }
    }
    return report;
}

std::string door_ending_report(const DoorEnding& ending) {
    // Milliseconds rounded to the nearest tenth in whole numbers: 4150 gives 4200 / 100 = 42,
    // shown as "4.2", and 4149 gives 41, shown as "4.1".
    const auto tenths = (ending.ran.count() + 50) / 100;
    const std::string ran =
        "ran " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    if (ending.signal == 0) {
        return "door: exit status " + std::to_string(ending.exit_status) + ", " + ran + "\n";
    }
    std::string signal = "signal " + std::to_string(ending.signal);
    // Without a known name the number stands alone, with no empty brackets after it.
    if (!ending.signal_name.empty()) signal += " (SIG" + std::string(ending.signal_name) + ")";
    return "door: ended by " + signal + ", status " + std::to_string(ending.exit_status) + ", " +
           ran + "\n";
}

}  // namespace briskelm
