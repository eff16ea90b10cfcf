/*
 * Cuts the bytes into lines in a single pass, and tallies how those lines end. Each line is a view
 * into the bytes given, so the bytes must stay alive and unchanged as long as the lines are used.
 */
#include "check/file_lines.h"

namespace briskelm {

std::vector<FileLine> split_lines(std::string_view bytes) {
    std::vector<FileLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.push_back({bytes.substr(start), LineEnd::none});
            break;
        }
        FileLine line{bytes.substr(start, stop - start), LineEnd::lf};
        std::size_t next = stop + 1;
        if (bytes[stop] == '\r') {
            // The bound is checked first because the CR may be the last byte. For "A\r\nB" the CR
            // is at 1 and the next line starts at 3; without the extra step the LF would count as
            // an empty line of its own.
            const bool lf_follows = next < bytes.size() && bytes[next] == '\n';
            line.end = lf_follows ? LineEnd::cr_lf : LineEnd::cr;
            if (lf_follows) ++next;
        }
        lines.push_back(line);
        start = next;
    }
    return lines;
}

bool LineEndCounts::mixed() const {
    return (cr_lf > 0 ? 1 : 0) + (lf > 0 ? 1 : 0) + (cr > 0 ? 1 : 0) > 1;
}

LineEnd LineEndCounts::usual() const {
    if (cr_lf == 0 && lf == 0 && cr == 0) return LineEnd::none;
    // Ties fall to the kind tested first: 3 CR LF and 3 LF give CR LF, and 2 LF and 2 CR give LF.
    if (cr_lf >= lf && cr_lf >= cr) return LineEnd::cr_lf;
    return lf >= cr ? LineEnd::lf : LineEnd::cr;
}

LineEndCounts count_line_ends(const std::vector<FileLine>& lines) {
    LineEndCounts ends;
    for (const FileLine& line : lines) {
        switch (line.end) {
            case LineEnd::cr_lf:
                ++ends.cr_lf;
                break;
            case LineEnd::lf:
                ++ends.lf;
                break;
            case LineEnd::cr:
                ++ends.cr;
                break;
            case LineEnd::none:
                ends.last_without_end = true;
                break;
        }
    }
    return ends;
}

std::string_view line_end_name(LineEnd end) {
    switch (end) {
        case LineEnd::cr_lf:
            return "CR LF";
        case LineEnd::lf:
            return "LF";
        case LineEnd::cr:
            return "CR";
        case LineEnd::none:
            break;
    }
    return "none";
}

}  // namespace briskelm
