// The screen drawn as SVG, on small screens made by hand: the escaping of markup, the runs of
// text and of background, the colours and the cursor, each seen in the elements it makes.
#include "e2e/screen_svg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace briskelm::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr Colour red = Colour::indexed(1);
constexpr Colour brown = Colour::indexed(3);
constexpr Colour blue = Colour::indexed(4);
constexpr Colour cyan = Colour::indexed(6);
constexpr Colour light_red = Colour::indexed(9);
constexpr Colour light_cyan = Colour::indexed(14);

// ASCII text from column on, one cell per byte.
void put(ScreenCapture& screen, int row, int column, std::string_view ascii, Colour fg,
         Colour bg = Colour::terminal_default()) {
    for (char c : ascii) screen.at(row, column++) = {std::string(1, c), fg, bg};
}

void show_cursor(ScreenCapture& screen, Position at, CursorShape shape) {
    screen.cursor = at;
    screen.cursor_visible = true;
    screen.cursor_shape = shape;
}

struct SvgCase {
    const char* name;
    std::function<void(ScreenCapture&)> draw;
    std::vector<std::string> present;  // elements the picture must hold
    std::vector<std::string> absent;   // and text it must not
};

// Row 1 has its baseline at y 23, row 2 its top at y 27; column 1 starts at x 9, each next
// column 9 further on.
const std::vector<SvgCase> svg_cases = {
    {"markup in a glyph is escaped",
     [](ScreenCapture& s) { put(s, 1, 1, "<&>", light_cyan); },
     {R"(<text x="9" y="23" fill="#55FFFF" textLength="27">&lt;&amp;&gt;</text>)"},
     {}},
    {"a run of one colour is one text, its inner blanks kept",
     [](ScreenCapture& s) { put(s, 1, 1, "ab  cd", light_cyan); },
     {R"(<text x="9" y="23" fill="#55FFFF" textLength="54">ab  cd</text>)"},
     {}},
    {"a blank in another colour does not split a run",
     [](ScreenCapture& s) {
         put(s, 1, 1, "a b", light_cyan);
         put(s, 1, 2, " ", red);
     },
     {R"(>a b</text>)"},
     {"#AA0000"}},
    {"a new colour starts a new text",
     [](ScreenCapture& s) {
         put(s, 1, 1, "ab", light_cyan);
         put(s, 1, 3, "cd", red);
     },
     {R"(<text x="9" y="23" fill="#55FFFF" textLength="18">ab</text>)",
      R"(<text x="27" y="23" fill="#AA0000" textLength="18">cd</text>)"},
     {}},
    {"a text starts and ends at a glyph",
     [](ScreenCapture& s) { put(s, 2, 2, " a ", light_cyan); },
     {R"(<text x="27" y="41" fill="#55FFFF">a</text>)"},
     {"> a", "a <"}},
    {"brown is the terminal's yellow, index 3",
     [](ScreenCapture& s) { put(s, 1, 1, "b", brown); },
     {R"(fill="#AA5500">b</text>)"},
     {}},
    {"the terminal's default colours are light grey on black",
     [](ScreenCapture& s) { put(s, 1, 1, "g", Colour::terminal_default()); },
     {R"(fill="#AAAAAA">g</text>)", R"(<rect width="90" height="54" fill="#000000"/>)"},
     {"<rect x="}},
    {"a run of one background is one rectangle, drawn under the text",
     [](ScreenCapture& s) { put(s, 1, 2, "x y", light_cyan, blue); },
     {R"(<rect x="18" y="9" width="27" height="18" fill="#0000AA"/>
<text x="18")"},
     {R"(<rect x="27")"}},
    {"reverse video swaps the colours",
     [](ScreenCapture& s) {
         put(s, 1, 1, "r", cyan, Colour::indexed(0));
         s.at(1, 1).reverse = true;
     },
     {R"(<rect x="9" y="9" width="9" height="18" fill="#00AAAA"/>)", R"(fill="#000000">r</text>)"},
     {}},
    {"an RGB colour is drawn as it is",
     [](ScreenCapture& s) { put(s, 1, 1, "c", Colour::rgb(1, 2, 255)); },
     {R"(fill="#0102FF">c</text>)"},
     {}},
    {"an underline cursor lies along the foot of its cell, in the cell's foreground",
     [](ScreenCapture& s) {
         put(s, 2, 3, " ", light_red);
         show_cursor(s, {2, 3}, CursorShape::underline);
     },
     {R"(<rect x="27" y="43" width="9" height="2" fill="#FF5555"/>)"},
     {}},
    {"a block cursor fills its cell and shows the glyph in the background colour",
     [](ScreenCapture& s) {
         put(s, 1, 1, "X", Colour::terminal_default());
         show_cursor(s, {1, 1}, CursorShape::block);
     },
     {R"(<rect x="9" y="9" width="9" height="18" fill="#AAAAAA"/>
<text x="9" y="23" fill="#000000">X</text>
</svg>)"},
     {}},
    {"a hidden cursor is not drawn",
     [](ScreenCapture& s) {
         show_cursor(s, {1, 1}, CursorShape::block);
         s.cursor_visible = false;
     },
     {},
     {"<rect x="}},
};

TEST(ScreenSvgTest, DrawsCellsAndCursor) {
    for (const SvgCase& c : svg_cases) {
        SCOPED_TRACE(c.name);
        ScreenCapture screen({2, 8});
        c.draw(screen);
        const std::string svg = screen_svg(screen, "a <small> screen");
        EXPECT_THAT(svg, HasSubstr("<title>a &lt;small&gt; screen</title>"));
        for (const std::string& element : c.present) EXPECT_THAT(svg, HasSubstr(element));
        for (const std::string& text : c.absent) EXPECT_THAT(svg, Not(HasSubstr(text)));
    }
}

TEST(ScreenSvgTest, ColourBeyondThePcSixteenIsRefused) {
    ScreenCapture screen({1, 2});
    put(screen, 1, 1, "x", Colour::indexed(16));
    EXPECT_THROW(screen_svg(screen, ""), std::invalid_argument);
}

// The VGA's rule for its text colours: bits 2, 1 and 0 of the PC number give red, green and
// blue at AAh, bit 3 adds 55h to each; brown is dark yellow with its green halved to 55h.
std::string vga_hex_of(int pc_number) {
    const auto level = [&](int bit) {
        return ((pc_number & bit) != 0 ? 0xAA : 0) + ((pc_number & 8) != 0 ? 0x55 : 0);
    };
    const int green = pc_number == 6 ? 0x55 : level(2);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", level(4), green, level(1));
    return hex;
}

// Each PC colour once, at the index where the program's colours arrive, in its VGA value.
TEST(ScreenSvgTest, PaletteHoldsEachPcColourAtItsTerminalIndex) {
    std::set<int> pc_numbers;
    for (std::size_t i = 0; i < vga_colours_by_ansi_index.size(); ++i) {
        const VgaColour& colour = vga_colours_by_ansi_index[i];
        SCOPED_TRACE(colour.name);
        EXPECT_EQ(ansi_of_pc(colour.pc_number), Colour::indexed(static_cast<int>(i)));
        EXPECT_EQ(colour.hex, vga_hex_of(colour.pc_number));
        pc_numbers.insert(colour.pc_number);
    }
    EXPECT_EQ(pc_numbers.size(), 16U);
}

}  // namespace
}  // namespace briskelm::e2e
