// Writes the key map's tables into docs/keymap.md and the manual page docs/briskelm.1 (make
// keymap), or, with --check, fails when the committed documents differ from what the code
// gives (a test runs this). Only the generated regions are touched; the prose around them is
// the documents' own. A region is the lines between its two markers:
//   <!-- generated: NAME ... -->            .\" generated: NAME ...
//   <!-- end of generated: NAME -->         .\" end of generated: NAME
// Usage: briskelm_keymap_doc [--check] SOURCE_DIR
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/keymap_tables.h"

namespace briskelm::keymap_doc {
namespace {

// ---- The two formats -------------------------------------------------------------------------

std::string markdown_cell(std::string_view cell) {
    std::string out;
    for (const char c : cell) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string markdown(const Table& table) {
    const auto line = [](const std::vector<std::string>& cells) {
        std::string out = "|";
        for (const std::string& cell : cells) out += " " + markdown_cell(cell) + " |";
        return out + "\n";
    };
    std::string out = line(table.header) + "|";
    for (std::size_t i = 0; i < table.header.size(); ++i) out += "---|";
    out += "\n";
    for (const auto& row : table.rows) out += line(row);
    return out;
}

// Text for the manual page: `code spans` in bold, backslashes escaped; ASCII only, as the
// page's fallbacks for other characters belong to its prose.
std::string roff_text(std::string_view text, std::string_view font) {
    std::string out;
    bool code = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            throw std::runtime_error("a character beyond ASCII in a generated table: " +
                                     std::string(text));
        }
        if (c == '`') {
            out += code ? std::string("\\f") + std::string(font) : std::string("\\fB");
            code = !code;
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    return out;
}

// A line of text as input lines of at most 80 bytes, as mandoc asks, broken at blanks; a line
// that would start with a control character is guarded.
std::string roff_lines(const std::string& text) {
    constexpr std::size_t width = 80;
    std::string out;
    std::string line;
    const auto flush = [&] {
        if (line.starts_with('.') || line.starts_with('\'')) line.insert(0, "\\&");
        out += line + "\n";
        line.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) flush();
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    flush();
    return out;
}

// A tagged paragraph for each row, as the page's other lists: the first cell as the tag, the
// others under it, each named by its column where there are more than one.
std::string roff(const Table& table) {
    std::string out;
    for (const auto& row : table.rows) {
        out += ".TP\n" + roff_lines("\\fB" + roff_text(row[0], "B") + "\\fR");
        if (row.size() == 2) {
            out += roff_lines(roff_text(row[1], "R"));
            continue;
        }
        for (std::size_t c = 1; c < row.size(); ++c) {
            if (c > 1) out += ".br\n";
            out += roff_lines("\\fI" + table.header[c] + ":\\fR " + roff_text(row[c], "R"));
        }
    }
    return out;
}

// ---- The regions -----------------------------------------------------------------------------

struct Document {
    std::string path;  // under the source root
    std::string begin_mark;
    std::string end_mark;
    std::string (*format)(const Table&);
};

const Document documents[] = {
    {"docs/keymap.md", "<!-- generated: ", "<!-- end of generated: ", markdown},
    {"docs/briskelm.1", ".\\\" generated: ", ".\\\" end of generated: ", roff},
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document with each region's lines replaced by the table's; the names of the regions
// whose lines changed go to `changed`.
std::string regenerated(const Document& doc, const std::string& text,
                        const std::vector<GeneratedTable>& tables,
                        std::vector<std::string>& changed) {
    std::string out = text;
    for (const GeneratedTable& t : tables) {
        const std::string begin = "\n" + doc.begin_mark + t.region;
        const std::string end = "\n" + doc.end_mark + t.region;
        const auto at_begin = out.find(begin);
        const auto at_end = out.find(end);
        if (at_begin == std::string::npos || at_end == std::string::npos || at_end < at_begin) {
            throw std::runtime_error(doc.path + ": no region " + t.region + " (its markers: '" +
                                     doc.begin_mark + t.region + " ...' and '" + doc.end_mark +
                                     t.region + "')");
        }
        const auto body = out.find('\n', at_begin + 1) + 1;
        const std::string lines = doc.format(t.table);
        if (out.compare(body, at_end + 1 - body, lines) != 0) changed.push_back(t.region);
        out.replace(body, at_end + 1 - body, lines);
    }
    return out;
}

int run(bool check, const std::string& root) {
    const std::vector<GeneratedTable> tables = keymap_tables();
    int status = 0;
    for (const Document& doc : documents) {
        const std::string path = root + "/" + doc.path;
        const std::string text = read_file(path);
        std::vector<std::string> changed;
        const std::string out = regenerated(doc, text, tables, changed);
        for (const std::string& region : changed) {
            std::cerr << doc.path << ": the generated region " << region
                      << (check ? " is not what the code gives: run make keymap\n"
                                : " made anew\n");
        }
        if (check) {
            if (!changed.empty()) status = 1;
        } else if (out != text) {
            std::ofstream(path, std::ios::binary) << out;
        }
    }
    return status;
}

}  // namespace
}  // namespace briskelm::keymap_doc

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args[0] == "--check";
    if (args.size() != (check ? 2u : 1u)) {
        std::cerr << "usage: briskelm_keymap_doc [--check] SOURCE_DIR\n";
        return 2;
    }
    try {
        return briskelm::keymap_doc::run(check, std::string(args.back()));
    } catch (const std::exception& e) {
        std::cerr << "briskelm_keymap_doc: " << e.what() << "\n";
        return 1;
    }
}
