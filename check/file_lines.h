// A drop file's bytes split into lines, and the line ends it uses.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace briskelm {

enum class LineEnd { cr_lf, lf, cr, none };

struct FileLine {
    std::string_view text;  // without its line end
    LineEnd end = LineEnd::none;
};

// The lines as a drop file means them: CR LF, LF and a CR alone each end a line, and only the
// last line may have no line end. An empty file has no line; a file that ends with a line end
// has no empty line after it.
std::vector<FileLine> split_lines(std::string_view bytes);

// How the lines end, taken together.
struct LineEndCounts {
    std::size_t cr_lf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
    bool last_without_end = false;

    // One kind of line end for every line that has one (a file of one line without an end
    // has none).
    bool mixed() const;
    // The kind that most lines end with, CR LF where two are as common.
    LineEnd usual() const;
};

LineEndCounts count_line_ends(const std::vector<FileLine>& lines);

// "CR LF", "LF", "CR", "none": a line end as the texts name it.
std::string_view line_end_name(LineEnd end);

}  // namespace briskelm
