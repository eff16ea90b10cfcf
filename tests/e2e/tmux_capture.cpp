#include "e2e/tmux_capture.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace briskelm::e2e {

namespace {

// The attributes that the SGR sequences so far have set.
struct Pen {
    Colour fg;
    Colour bg;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// 38;5;n and 38;2;r;g;b (and 48;...): returns the colour and moves i past its parameters.
Colour extended_colour(const std::vector<int>& p, std::size_t& i) {
    if (i + 2 < p.size() && p[i + 1] == 5) {
        i += 2;
        return Colour::indexed(p[i]);
    }
    if (i + 4 < p.size() && p[i + 1] == 2) {
        const auto c =
            Colour::rgb(static_cast<std::uint8_t>(p[i + 2]), static_cast<std::uint8_t>(p[i + 3]),
                        static_cast<std::uint8_t>(p[i + 4]));
        i += 4;
        return c;
    }
    i = p.size();
    return Colour::terminal_default();
}

void apply_sgr(Pen& pen, std::vector<int> p) {
    if (p.empty()) p.push_back(0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        if (n == 0) {
            pen = Pen{};
        } else if (n == 1) {
            pen.bold = true;
        } else if (n == 5) {
            pen.blink = true;
        } else if (n == 7) {
            pen.reverse = true;
        } else if (n == 22) {
            pen.bold = false;
        } else if (n == 25) {
            pen.blink = false;
        } else if (n == 27) {
            pen.reverse = false;
        } else if (n >= 30 && n <= 37) {
            pen.fg = Colour::indexed(n - 30);
        } else if (n == 38) {
            pen.fg = extended_colour(p, i);
        } else if (n == 39) {
            pen.fg = Colour::terminal_default();
        } else if (n >= 40 && n <= 47) {
            pen.bg = Colour::indexed(n - 40);
        } else if (n == 48) {
            pen.bg = extended_colour(p, i);
        } else if (n == 49) {
            pen.bg = Colour::terminal_default();
        } else if (n >= 90 && n <= 97) {
            pen.fg = Colour::indexed(n - 90 + 8);
        } else if (n >= 100 && n <= 107) {
            pen.bg = Colour::indexed(n - 100 + 8);
        }
    }
}

// The VT100 line-drawing set for the bytes 0x60 to 0x7E, as Unicode: tmux's capture marks the
// cells written in that set by SO before them and SI after them, and keeps their bytes.
constexpr std::array<std::string_view, 31> line_drawing = {
    "\u25c6", "\u2592", "\u2409", "\u240c", "\u240d", "\u240a", "\u00b0", "\u00b1",
    "\u2424", "\u240b", "\u2518", "\u2510", "\u250c", "\u2514", "\u253c", "\u23ba",
    "\u23bb", "\u2500", "\u23bc", "\u23bd", "\u251c", "\u2524", "\u2534", "\u252c",
    "\u2502", "\u2264", "\u2265", "\u03c0", "\u2260", "\u00a3", "\u00b7"};

std::string glyph_of(std::string_view bytes, bool in_line_drawing) {
    const auto b = static_cast<unsigned char>(bytes.front());
    if (in_line_drawing && bytes.size() == 1 && b >= 0x60 && b <= 0x7E) {
        return std::string(line_drawing[b - 0x60]);
    }
    return std::string(bytes);
}

// Length of the UTF-8 sequence that starts with byte b.
std::size_t utf8_length(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

}  // namespace

CellRows parse_capture(std::string_view captured) {
    CellRows rows(1);
    Pen pen;
    bool in_line_drawing = false;  // like the colours, carried over from one line to the next
    std::size_t i = 0;
    while (i < captured.size()) {
        const char c = captured[i];
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == '\x0e' || c == '\x0f') {
            in_line_drawing = c == '\x0e';
            ++i;
        } else if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
            // CSI: parameters up to the final byte; only SGR (m) matters in a capture.
            std::size_t j = i + 2;
            std::vector<int> params;
            int value = -1;
            while (j < captured.size() && (captured[j] < 0x40 || captured[j] > 0x7E)) {
                const char d = captured[j];
                if (d >= '0' && d <= '9') {
                    value = (value < 0 ? 0 : value * 10) + (d - '0');
                } else if (d == ';' || d == ':') {
                    params.push_back(value < 0 ? 0 : value);
                    value = -1;
                }
                ++j;
            }
            if (value >= 0 || !params.empty()) params.push_back(value < 0 ? 0 : value);
            if (j < captured.size() && captured[j] == 'm') apply_sgr(pen, params);
            i = j + 1;
        } else {
            const std::size_t n = utf8_length(static_cast<unsigned char>(c));
            rows.back().push_back(TerminalCell{glyph_of(captured.substr(i, n), in_line_drawing),
                                               pen.fg, pen.bg, pen.blink, pen.bold, pen.reverse});
            i += n;
        }
    }
    if (rows.back().empty()) rows.pop_back();  // the line end after the last line
    return rows;
}

}  // namespace briskelm::e2e
