#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace briskelm {
namespace {

// How every full repaint begins: auto-wrap off, origin mode off, the whole screen the scrolling
// region, insert mode off, the screen not reversed, G0 and G1 ASCII with G0 in use (SI), plain
// attributes, the erase.
constexpr const char* erase =
    "\x1b[?7l\x1b[?6l\x1b[r\x1b[4l\x1b[?5l\x1b(B\x1b)B\x0f"
    "\x1b[0m\x1b[H\x1b[2J";

// A screen of the given rows (all the same width) in light grey on black, cursor hidden at 1,1.
Screen screen_of(const std::vector<std::string>& rows) {
    Screen s(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int r = 1; r <= s.rows; ++r) {
        for (int c = 1; c <= s.width; ++c) {
            s.at(r, c).character = static_cast<std::uint8_t>(rows[r - 1][c - 1]);
        }
    }
    return s;
}

void show_cursor(Screen& s, int row, int column, std::uint8_t start, std::uint8_t end = 7) {
    s.cursor = HardwareCursor{row, column, start, end};
}

// What the renderer sends for `next` once `first` is on the terminal.
std::string change(Renderer& renderer, const Screen& first, const Screen& next) {
    renderer.render(first);
    return renderer.render(next);
}

TEST(Renderer, FirstFrameErasesAndDrawsEverything) {
    Renderer renderer;
    EXPECT_EQ(renderer.render(screen_of({"abc", "def"})),
              std::string(erase) + "\x1b[?25l\x1b[0;37;40mabc\x1b[2;1Hdef\x1b[1;1H");
}

TEST(Renderer, TheSecondSetIsTheTerminalsOwnDefault) {
    struct Case {
        const char* name;
        RenderOptions::SecondCharacterSet second_set;
        const char* designation;
    };
    const Case cases[] = {
        {"ASCII, as xterm, tmux and libvterm start", RenderOptions::SecondCharacterSet::ascii,
         "\x1b)B"},
        {"line drawing, as the Linux console starts",
         RenderOptions::SecondCharacterSet::line_drawing, "\x1b)0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer renderer({.second_set = c.second_set});
        std::string want = erase;
        want.replace(want.find("\x1b)B"), 3, c.designation);
        EXPECT_EQ(renderer.render(screen_of({"a"})).rfind(want, 0), 0u);
    }
}

TEST(Renderer, SameScreenAgainSendsNothing) {
    Renderer renderer;
    const Screen s = screen_of({"abc", "def"});
    EXPECT_EQ(change(renderer, s, s), "");
}

TEST(Renderer, ColoursAsTheTerminalNamesThem) {
    struct Case {
        const char* name;
        std::uint8_t attribute;
        const char* sgr;  // what changes from light grey on black
    };
    const Case cases[] = {
        {"blue is ANSI 4", 0x01, "34"},
        {"green stays 2", 0x02, "32"},
        {"cyan is ANSI 6", 0x03, "36"},
        {"red is ANSI 1", 0x04, "31"},
        {"magenta stays 5", 0x05, "35"},
        {"brown is ANSI 3", 0x06, "33"},
        {"dark grey is bright black, not bold", 0x08, "90"},
        {"light blue", 0x09, "94"},
        {"light cyan", 0x0B, "96"},
        {"light red", 0x0C, "91"},
        {"yellow", 0x0E, "93"},
        {"white", 0x0F, "97"},
        {"blue background", 0x17, "44"},
        {"red background", 0x47, "41"},
        {"brown background", 0x67, "43"},
        {"blink bit", 0x87, "5"},
        {"yellow on blue", 0x1E, "93;44"},
        {"light red blinking", 0x8C, "91;5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer renderer;
        Screen next = screen_of({"ab"});
        next.at(1, 1).attribute = c.attribute;
        EXPECT_EQ(change(renderer, screen_of({"ab"}), next),
                  std::string("\x1b[") + c.sgr + "ma\x1b[1;1H");
    }
}

TEST(Renderer, OnlyWhatChangesFromOneCellToTheNext) {
    Renderer renderer;
    renderer.render(screen_of({"abc"}));

    Screen coloured = screen_of({"abc"});
    coloured.at(1, 1).attribute = 0x1E;  // yellow on blue
    coloured.at(1, 2).attribute = 0x1F;  // white on blue
    coloured.at(1, 3).attribute = 0x9F;  // white on blue, blinking
    EXPECT_EQ(renderer.render(coloured), "\x1b[93;44ma\x1b[97mb\x1b[5mc\x1b[1;1H");

    EXPECT_EQ(renderer.render(screen_of({"abc"})), "\x1b[37;40;25mabc\x1b[1;1H");
}

// The VGA's text palette, by PC colour number.
struct VgaColour {
    const char* name;
    std::uint32_t rgb;
};
constexpr VgaColour vga_palette[16] = {
    {"black", 0x000000},      {"blue", 0x0000AA},          {"green", 0x00AA00},
    {"cyan", 0x00AAAA},       {"red", 0xAA0000},           {"magenta", 0xAA00AA},
    {"brown", 0xAA5500},      {"light grey", 0xAAAAAA},    {"dark grey", 0x555555},
    {"light blue", 0x5555FF}, {"light green", 0x55FF55},   {"light cyan", 0x55FFFF},
    {"light red", 0xFF5555},  {"light magenta", 0xFF55FF}, {"yellow", 0xFFFF55},
    {"white", 0xFFFFFF},
};

// The SGR parameter of a colour in 24 bits: 38;2;r;g;b for the foreground, 48;2;r;g;b behind.
std::string rgb_parameter(int pc_colour, bool foreground) {
    const std::uint32_t rgb = vga_palette[pc_colour].rgb;
    return (foreground ? "38;2;" : "48;2;") + std::to_string(rgb >> 16) + ';' +
           std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
}

std::string sgr(const std::vector<std::string>& parameters) {
    if (parameters.empty()) return "";
    std::string out = "\x1b[";
    for (std::size_t i = 0; i < parameters.size(); ++i) out += (i > 0 ? ";" : "") + parameters[i];
    return out + 'm';
}

// Every foreground on every background the attribute byte can hold (bit 7 is the blink, so
// backgrounds are 0 to 7): the first cell sets both colours from the reset, the second goes back
// to light grey on black, and the third changes to the colours again, naming only what changes.
TEST(Renderer, TrueColourSendsTheVgaColours) {
    constexpr int light_grey = 7;
    constexpr int black = 0;
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            SCOPED_TRACE(std::string(vga_palette[fg].name) + " on " + vga_palette[bg].name);
            Renderer renderer({.colours = RenderOptions::Colours::truecolor});
            Screen s = screen_of({"abc"});
            s.at(1, 1).attribute = static_cast<std::uint8_t>(bg << 4 | fg);
            s.at(1, 3).attribute = s.at(1, 1).attribute;
            std::vector<std::string> back, again;
            if (fg != light_grey) {
                back.push_back(rgb_parameter(light_grey, true));
                again.push_back(rgb_parameter(fg, true));
            }
            if (bg != black) {
                back.push_back(rgb_parameter(black, false));
                again.push_back(rgb_parameter(bg, false));
            }
            EXPECT_EQ(renderer.render(s),
                      std::string(erase) + "\x1b[?25l" +
                          sgr({"0", rgb_parameter(fg, true), rgb_parameter(bg, false)}) + "a" +
                          sgr(back) + "b" + sgr(again) + "c\x1b[1;1H");
        }
    }
}

TEST(Renderer, TrueColourBlinkKeepsTheDarkBackground) {
    Renderer renderer({.colours = RenderOptions::Colours::truecolor});
    Screen s = screen_of({"a"});
    s.at(1, 1).attribute = 0xCE;  // yellow on red, blinking
    EXPECT_EQ(renderer.render(s),
              std::string(erase) + "\x1b[?25l\x1b[0;38;2;255;255;85;48;2;170;0;0;5ma\x1b[1;1H");
}

TEST(Renderer, ChangedCellsOnlyAndOneMoveForARun) {
    Renderer renderer;
    const Screen blank(2, 80);
    Screen next = blank;
    for (int c = 10; c <= 12; ++c)
        next.at(1, c).character = static_cast<std::uint8_t>('x' + c - 10);
    next.at(1, 20).character = 'q';
    next.at(2, 80).character = 'z';
    EXPECT_EQ(change(renderer, blank, next), "\x1b[1;10Hxyz\x1b[1;20Hq\x1b[2;80Hz\x1b[1;1H");
}

TEST(Renderer, CursorShownHiddenAndShapedOnlyOnChange) {
    struct Step {
        const char* name;
        int row, column;
        std::uint8_t start;
        const char* decscusr;
        const char* linux_console;
    };
    const Step steps[] = {
        {"hidden, as at start", 1, 1, 0x27, "", ""},
        {"shown as an underline", 2, 5, 7, "\x1b[2;5H\x1b[3 q\x1b[?25h",
         "\x1b[2;5H\x1b[?2c\x1b[?25h"},
        {"unchanged", 2, 5, 7, "", ""},
        {"moved", 2, 6, 7, "\x1b[2;6H", "\x1b[2;6H"},
        {"insert shape", 2, 6, 4, "\x1b[1 q", "\x1b[?4c"},
        {"hidden", 2, 6, 0x27, "\x1b[?25l", "\x1b[?25l"},
        {"shown again in the same shape", 2, 6, 4, "\x1b[?25h", "\x1b[?25h"},
        {"a full block is tall too", 2, 6, 0, "", ""},
    };
    for (auto shapes :
         {RenderOptions::CursorShapes::decscusr, RenderOptions::CursorShapes::linux_console}) {
        const bool linux_console = shapes == RenderOptions::CursorShapes::linux_console;
        Renderer renderer({.cursor_shapes = shapes});
        Screen s(3, 10);
        renderer.render(s);
        EXPECT_EQ(renderer.cursor_shape_reset(), "");
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.name << (linux_console ? " (linux)" : ""));
            show_cursor(s, step.row, step.column, step.start);
            EXPECT_EQ(renderer.render(s), linux_console ? step.linux_console : step.decscusr);
        }
        EXPECT_EQ(renderer.cursor_shape_reset(), linux_console ? "\x1b[?0c" : "\x1b[0 q");
    }
}

TEST(Renderer, CellsComeBeforeTheCursorIsPlaced) {
    Renderer renderer;
    Screen s(3, 10);
    show_cursor(s, 2, 5, 7);
    renderer.render(s);
    s.at(1, 1).character = 'x';
    EXPECT_EQ(renderer.render(s), "\x1b[1;1Hx\x1b[2;5H");
}

TEST(Renderer, GlyphsOfCodePage437) {
    struct Case {
        const char* name;
        RenderOptions::Glyphs glyphs;
        std::uint8_t byte;
        const char* sent;
    };
    using G = RenderOptions::Glyphs;
    const Case cases[] = {
        {"letter", G::utf8, 'A', "A"},
        {"rule line", G::utf8, 0xC4, "\xE2\x94\x80"},
        {"smiley", G::utf8, 0x01, "\xE2\x98\xBA"},
        {"escape byte is an arrow", G::utf8, 0x1B, "\xE2\x86\x90"},
        {"zero byte is blank", G::utf8, 0x00, " "},
        {"0xFF is a no-break space", G::utf8, 0xFF, "\xC2\xA0"},
        {"raw rule line", G::cp437_bytes, 0xC4, "\xC4"},
        {"raw 0xFF", G::cp437_bytes, 0xFF, "\xFF"},
        {"raw zero byte is blank", G::cp437_bytes, 0x00, " "},
        {"raw escape byte cannot be sent", G::cp437_bytes, 0x1B, "?"},
        {"raw bell byte cannot be sent", G::cp437_bytes, 0x07, "?"},
        {"raw DEL cannot be sent", G::cp437_bytes, 0x7F, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer renderer({.glyphs = c.glyphs});
        Screen next(1, 2);
        next.at(1, 2).character = c.byte;
        EXPECT_EQ(change(renderer, Screen(1, 2), next),
                  std::string("\x1b[1;2H") + c.sent + "\x1b[1;1H");
    }
}

TEST(Renderer, ColumnsBeyondTheTerminalAreNotDrawn) {
    Renderer renderer;
    renderer.set_terminal_size({2, 5});
    Screen s = screen_of({"abcdefghijkl", "mnopqrstuvwx"});
    EXPECT_EQ(renderer.render(s),
              std::string(erase) + "\x1b[?25l\x1b[0;37;40mabcde\x1b[2;1Hmnopq\x1b[1;1H");

    s.at(1, 9).character = '!';
    EXPECT_EQ(renderer.render(s), "") << "a change out of sight sends nothing";

    show_cursor(s, 2, 12, 7);
    EXPECT_EQ(renderer.render(s), "\x1b[2;5H\x1b[3 q\x1b[?25h") << "cursor kept on the terminal";
}

TEST(Renderer, LargerTerminalShowsTheModelTopLeft) {
    Renderer renderer;
    renderer.set_terminal_size({5, 10});
    EXPECT_EQ(renderer.render(screen_of({"abc"})),
              std::string(erase) + "\x1b[?25l\x1b[0;37;40mabc\x1b[1;1H");
}

TEST(Renderer, FewerRowsShowAWindowAroundTheCursor) {
    const Screen model = screen_of({"11", "22", "33", "44", "55"});
    struct Case {
        int cursor_row;
        int first_row_shown;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor on row " << c.cursor_row);
        Renderer renderer;
        renderer.set_terminal_size({3, 2});
        Screen s = model;
        s.cursor.row = c.cursor_row;
        const auto row = [](int r) { return std::string(2, static_cast<char>('0' + r)); };
        const int first = c.first_row_shown;
        EXPECT_EQ(renderer.render(s), std::string(erase) + "\x1b[?25l\x1b[0;37;40m" + row(first) +
                                          "\x1b[2;1H" + row(first + 1) + "\x1b[3;1H" +
                                          row(first + 2) + "\x1b[" +
                                          std::to_string(c.cursor_row - first + 1) + ";1H");
    }
}

TEST(Renderer, MovingTheWindowDrawsItsRowsAgain) {
    Renderer renderer;
    renderer.set_terminal_size({3, 2});
    Screen s = screen_of({"11", "22", "33", "44", "55"});
    s.cursor.row = 3;
    renderer.render(s);
    s.cursor.row = 4;
    EXPECT_EQ(renderer.render(s), "\x1b[1;1H22\x1b[2;1H33\x1b[3;1H44\x1b[3;1H");
}

TEST(Renderer, On80By24OnlyTheReservedRowIsHidden) {
    Screen s(25, 80);
    s.at(24, 1).character = 'Q';
    s.at(25, 1).character = 'R';
    for (int row = 1; row <= 24; ++row) {
        SCOPED_TRACE(testing::Message() << "cursor on row " << row);
        Renderer renderer;
        renderer.set_terminal_size({24, 80});
        show_cursor(s, row, 1, 7);
        const std::string frame = renderer.render(s);
        EXPECT_NE(frame.find("\x1b[24;1HQ"), std::string::npos);
        EXPECT_EQ(frame.find('R'), std::string::npos);
        EXPECT_EQ(frame.find("\x1b[25;"), std::string::npos);
    }
}

TEST(Renderer, NewSizeOrInvalidateRepaintsEverything) {
    Screen s = screen_of({"ab"});
    show_cursor(s, 1, 2, 7);
    const std::string full = std::string(erase) + "\x1b[0;37;40mab\x1b[1;2H\x1b[3 q\x1b[?25h";

    Renderer renderer;
    renderer.set_terminal_size({1, 2});
    EXPECT_EQ(renderer.render(s), full);
    renderer.set_terminal_size({1, 2});
    EXPECT_EQ(renderer.render(s), "") << "the same size changes nothing";
    renderer.set_terminal_size({1, 3});
    EXPECT_EQ(renderer.render(s), std::string(erase) + "\x1b[0;37;40mab\x1b[1;2H\x1b[3 q\x1b[?25h")
        << "a new size";
    renderer.invalidate();
    EXPECT_EQ(renderer.render(s), full) << "invalidated";
    EXPECT_EQ(renderer.render(screen_of({"abc"})).rfind(erase, 0), 0u) << "a new model width";
}

}  // namespace
}  // namespace briskelm
