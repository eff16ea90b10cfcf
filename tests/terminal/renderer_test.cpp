#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen_of.h"

namespace briskelm {
namespace {

// How every full repaint begins: the modes that change where or how a glyph lands, put as a
// fresh terminal has them. Each is pinned here once; what it changes on a screen is shown by the
// end-to-end terminal_modes_test, which runs the program after an earlier one left each mode
// set, with one exception. The scrolling region (CSI r) moves no glyph once origin mode is off:
// it matters only because the moves use CR LF, and a line feed on a region's last row scrolls
// the region. terminal_modes_test cannot see that (in its case, rows 5 to 10, a line feed
// reaches row 10 only after what it checks), so the reset is pinned here alone; the restore at
// the end does not send it again.
constexpr std::string_view modes_reset =
    "\x1b[?7l"           // auto-wrap off
    "\x1b[?6l"           // origin mode off
    "\x1b[r"             // the whole screen the scrolling region
    "\x1b[4l"            // insert mode off
    "\x1b[?5l"           // the screen not reversed
    "\x1b[?1l"           // normal cursor keys
    "\x1b(B\x1b)B\x0f";  // G0 and G1 ASCII, G0 in use
// The erase in the terminal's own colours, and (bce) in light grey on black.
const std::string erase = std::string(modes_reset) + "\x1b[0m\x1b[H\x1b[2J";
const std::string erase_in_colour = std::string(modes_reset) + "\x1b[0;37;40m\x1b[H\x1b[2J";

constexpr RenderOptions bce = {.erase = RenderOptions::Erase::current_background};

using test::screen_of;

void show_cursor(Screen& s, int row, int column, std::uint8_t start, std::uint8_t end = 7) {
    s.cursor = HardwareCursor{row, column, start, end};
}

// What the renderer sends for `next` once `first` is on the terminal.
std::string change(Renderer& renderer, const Screen& first, const Screen& next) {
    renderer.render(first);
    return renderer.render(next);
}

TEST(Renderer, FirstUpdateErasesAndDrawsEverything) {
    Renderer plain;
    EXPECT_EQ(plain.render(screen_of({"abc", "def"})), erase + "\x1b[?25l\x1b[0;37;40mabc\r\ndef")
        << "every cell sent; the hidden cursor left behind the last one";
    Renderer in_colour(bce);
    EXPECT_EQ(in_colour.render(screen_of({"a  ", "  d"})), erase_in_colour + "\x1b[?25la\x1b[2;3Hd")
        << "the colours set before the erase, and the blanks it made not sent";
}

TEST(Renderer, BceErasesInTheColoursOfMostBlanks) {
    Screen blue = screen_of({"ab  ", "    "});
    for (Cell& cell : blue.cells) cell.attribute = 0x1F;  // white on blue
    blue.at(1, 1).attribute = 0x07;
    Renderer renderer(bce);
    EXPECT_EQ(
        renderer.render(blue),
        std::string(modes_reset) + "\x1b[0;97;44m\x1b[H\x1b[2J\x1b[?25l\x1b[37;40ma\x1b[97;44mb");
}

TEST(Renderer, ABlankShowsOnlyItsBackground) {
    for (const RenderOptions& options : {RenderOptions{}, bce}) {
        Renderer renderer(options);
        Screen s = screen_of({"ab c"});
        s.at(1, 2).attribute = 0x0B;  // light cyan
        s.at(1, 3).attribute = 0x0B;  // a blank in light cyan: no colour of its own
        s.at(1, 4).attribute = 0x0B;
        const std::string out = renderer.render(s);
        // The blank between b and c is sent again in b's colours: shorter than a move.
        EXPECT_EQ(out.substr(out.find("\x1b[?25l") + 6), options.erase == bce.erase
                                                             ? "\x1b[37ma\x1b[96mb c"
                                                             : "\x1b[0;37;40ma\x1b[96mb c");
        Screen blinking = s;
        blinking.at(1, 3).attribute = 0x8B;  // a blinking blank is sent, blinking
        EXPECT_EQ(renderer.render(blinking), "\r\x1b[2C\x1b[5m ");
        Screen red = s;
        red.at(1, 3).attribute = 0x4B;  // on red: the background alone changes
        EXPECT_EQ(renderer.render(red), "\b\x1b[41;25m ");
    }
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
        EXPECT_EQ(change(renderer, screen_of({"ab"}), next), std::string("\r\x1b[") + c.sgr + "ma");
    }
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
                          sgr(back) + "b" + sgr(again) + "c");
        }
    }
}

TEST(Renderer, TrueColourBlinkKeepsTheDarkBackground) {
    Renderer renderer({.colours = RenderOptions::Colours::truecolor});
    Screen s = screen_of({"a"});
    s.at(1, 1).attribute = 0xCE;  // yellow on red, blinking
    EXPECT_EQ(renderer.render(s),
              std::string(erase) + "\x1b[?25l\x1b[0;38;2;255;255;85;48;2;170;0;0;5ma");
}

// With auto-wrap off the cursor sticks in the last column, where some terminals keep a pending
// wrap: from there only CR and the absolute move are used.
TEST(Renderer, FromTheLastColumnOnlySureMoves) {
    Renderer renderer;
    const Screen blank(2, 5);
    Screen next = blank;
    next.at(1, 5).character = 'x';
    next.at(2, 1).character = 'y';
    next.at(2, 4).character = 'z';
    // The blank screen was sent cell by cell, so the cursor stands in the last column.
    EXPECT_EQ(change(renderer, blank, next), "\x1b[1;5Hx\r\ny  z");
    next.at(1, 5).character = 'X';
    next.at(1, 4).character = 'W';
    EXPECT_EQ(renderer.render(next), "\x1b[A\bWX");
    next.at(1, 1).character = 'V';
    EXPECT_EQ(renderer.render(next), "\rV");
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
        {"moved on by one: the blank sent again", 2, 6, 7, " ", " "},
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
    EXPECT_EQ(renderer.render(s), "\x1b[Hx\x1b[2;5H");
}

// The cursor is drawn in the foreground of the cell it stands on, so the blank under a shown
// cursor gets its own foreground: sent in it, or sent again and stepped back to where it is not
// yet the terminal's; other blanks take the colours of the moment. A red "ab" and, as a
// Backspace leaves it, a red blank behind it, then blanks in grey.
TEST(Renderer, TheBlankUnderTheCursorHoldsItsForeground) {
    struct Step {
        const char* name;
        int cursor_column;
        std::uint8_t colour_of_4;
        std::string bce, without_bce;
    };
    const Step steps[] = {
        {"the red blank under the cursor sent, though bce erased it", 3, 0x07,
         erase_in_colour + "\x1b[91mab \b\x1b[3 q\x1b[?25h",
         erase + "\x1b[0;91;40mab \x1b[37m   \r\x1b[2C\x1b[3 q\x1b[?25h"},
        {"two blanks sent again in the colours of the moment, in place of a move", 5, 0x07, "  ",
         "  "},
        {"back onto a grey blank just sent in red: sent again in grey", 4, 0x07, "\b\x1b[37m \b",
         "\b"},
        {"the blank under the cursor turned red", 4, 0x0C, "\x1b[91m \b", "\x1b[91m \b"},
    };
    for (const bool erases_in_colour : {true, false}) {
        Renderer renderer(erases_in_colour ? bce : RenderOptions{});
        Screen s = screen_of({"ab    "});
        for (int column = 1; column <= 3; ++column) s.at(1, column).attribute = 0x0C;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.name << (erases_in_colour ? " (bce)" : ""));
            show_cursor(s, 1, step.cursor_column, 6);
            s.at(1, 4).attribute = step.colour_of_4;
            EXPECT_EQ(renderer.render(s), erases_in_colour ? step.bce : step.without_bce);
        }
    }
}

// Without bce every blank is sent: those before the cursor in the colours of the moment, the one
// under it and those after it (where the typed keys and, after the run, the shell's cursor go)
// in their own foreground, which here costs one colour change.
TEST(Renderer, BlanksFromTheCursorOnAreSentInTheirForeground) {
    Screen s = screen_of({"ab    "});
    s.at(1, 1).attribute = 0x0B;
    s.at(1, 2).attribute = 0x0B;
    show_cursor(s, 1, 3, 6);
    Renderer at_three;
    EXPECT_EQ(at_three.render(s), erase + "\x1b[0;96;40mab\x1b[37m    \r\x1b[2C\x1b[3 q\x1b[?25h");
    show_cursor(s, 1, 5, 6);
    Renderer at_five;
    EXPECT_EQ(at_five.render(s), erase + "\x1b[0;96;40mab  \x1b[37m  \r\x1b[4C\x1b[3 q\x1b[?25h");
}

// rxvt-unicode draws the cursor in a colour of its own: there it is set to the foreground of
// the cell it stands on, only when that changes, and the end puts the terminal's own back.
TEST(Renderer, TheCursorColourFollowsItsCellWhereTheTerminalTakesIt) {
    RenderOptions options;
    options.cursor_colour = RenderOptions::CursorColour::set_to_cell;
    Renderer renderer(options);
    Screen s = screen_of({"ab    "});
    s.at(1, 3).attribute = 0x0C;  // light red on black
    s.at(1, 5).attribute = 0x0C;
    const struct {
        const char* name;
        int column;
        std::string colour;  // the OSC 12 the update holds, if any
    } steps[] = {
        {"on the light red blank", 3, "\x1b]12;9\x1b\\"},
        {"on the light grey one", 4, "\x1b]12;7\x1b\\"},
        {"on light red again", 5, "\x1b]12;9\x1b\\"},
        {"the same colour, the same cell", 5, ""},
    };
    EXPECT_EQ(renderer.cursor_colour_reset(), "");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        show_cursor(s, 1, step.column, 6);
        const std::string update = renderer.render(s);
        const auto osc = update.find("\x1b]");
        EXPECT_EQ(
            osc == std::string::npos ? "" : update.substr(osc, update.find('\\', osc) - osc + 1),
            step.colour);
        EXPECT_EQ(update.rfind("\x1b]"), osc);  // one colour at most
    }
    EXPECT_EQ(renderer.cursor_colour_reset(), options.cursor_colour_reset);

    // With exact colours, the cell's VGA colour.
    options.colours = RenderOptions::Colours::truecolor;
    Renderer exact(options);
    show_cursor(s, 1, 3, 6);
    EXPECT_NE(exact.render(s).find("\x1b]12;rgb:ff/55/55\x1b\\"), std::string::npos);

    // Other terminals are never sent a colour.
    Renderer plain;
    show_cursor(s, 1, 3, 6);
    EXPECT_EQ(plain.render(s).find("\x1b]"), std::string::npos);
    EXPECT_EQ(plain.cursor_colour_reset(), "");
}

// mlterm draws its underline in its own black: on a black cell the block stands in for it.
TEST(Renderer, WhereTheUnderlineCannotBeSeenTheBlockIsShown) {
    RenderOptions options;
    options.underline_seen_on_black = false;
    Renderer renderer(options);
    Screen s = screen_of({"ab  "});
    s.at(1, 4).attribute = 0x1F;  // white on blue
    show_cursor(s, 1, 3, 6);
    EXPECT_NE(renderer.render(s).find("\x1b[1 q"), std::string::npos);  // on black: the block
    show_cursor(s, 1, 4, 6);
    EXPECT_EQ(renderer.render(s), "\x1b[C\x1b[3 q");  // on blue: the underline
    show_cursor(s, 1, 4, 0);
    EXPECT_EQ(renderer.render(s), "\x1b[1 q");  // insert mode's block as everywhere
}

// tmux keeps no foreground in the cells it erases: the blank under the cursor is sent as a
// space in its own colours, also where an erase of the row would cover it, and kept so.
TEST(Renderer, WhereAnEraseKeepsNoForegroundTheCursorsBlankIsSent) {
    RenderOptions options = bce;
    options.erase_keeps_foreground = false;
    Renderer renderer(options);
    Screen s = screen_of({std::string(20, ' '), std::string(20, ' ')});
    s.at(1, 1).character = 'a';
    show_cursor(s, 1, 10, 6);
    EXPECT_EQ(renderer.render(s), erase_in_colour + "a\x1b[8C \b\x1b[3 q\x1b[?25h");
    EXPECT_EQ(renderer.render(s), "");
    // A row of red blanks with the cursor in it: erased around the cursor's blank, not over it.
    for (int column = 1; column <= 20; ++column) s.at(2, column).attribute = 0x4C;
    show_cursor(s, 2, 10, 6);
    EXPECT_EQ(renderer.render(s), "\r\n\x1b[41m\x1b[9X\x1b[9C\x1b[91m \x1b[K\b");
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
        {"zero byte is blank: nothing to change", G::utf8, 0x00, ""},
        {"0xFF is a no-break space", G::utf8, 0xFF, "\xC2\xA0"},
        {"raw rule line", G::cp437_bytes, 0xC4, "\xC4"},
        {"raw 0xFF", G::cp437_bytes, 0xFF, "\xFF"},
        {"raw zero byte is blank: nothing to change", G::cp437_bytes, 0x00, ""},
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
                  *c.sent == '\0' ? std::string() : std::string("\r\x1b[C") + c.sent);
    }
}

TEST(Renderer, ColumnsBeyondTheTerminalAreNotDrawn) {
    Renderer renderer;
    renderer.set_terminal_size({2, 5});
    Screen s = screen_of({"abcdefghijkl", "mnopqrstuvwx"});
    EXPECT_EQ(renderer.render(s), std::string(erase) + "\x1b[?25l\x1b[0;37;40mabcde\r\nmnopq");

    s.at(1, 9).character = '!';
    EXPECT_EQ(renderer.render(s), "") << "a change out of sight sends nothing";

    show_cursor(s, 2, 12, 7);
    EXPECT_EQ(renderer.render(s), "\r\x1b[4C\x1b[3 q\x1b[?25h") << "cursor kept on the terminal";
}

TEST(Renderer, LargerTerminalShowsTheModelTopLeft) {
    Renderer renderer;
    renderer.set_terminal_size({5, 10});
    EXPECT_EQ(renderer.render(screen_of({"abc"})), erase + "\x1b[?25l\x1b[0;37;40mabc");
}

// On a bce terminal larger than the model the erase in the PC's colours covers the whole
// terminal, the cells beside and below the model too, so that no blank is sent.
TEST(Renderer, BceOnALargerTerminalErasesItAll) {
    Renderer renderer(bce);
    renderer.set_terminal_size({4, 10});
    EXPECT_EQ(renderer.render(screen_of({"a  ", "  b"})), erase_in_colour + "\x1b[?25la\x1b[2;3Hb");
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
                                          "\r\n" + row(first + 1) + "\r\n" + row(first + 2));
    }
}

TEST(Renderer, MovingTheWindowDrawsItsRowsAgain) {
    Renderer renderer;
    renderer.set_terminal_size({3, 2});
    Screen s = screen_of({"11", "22", "33", "44", "55"});
    s.cursor.row = 3;
    renderer.render(s);
    s.cursor.row = 4;
    EXPECT_EQ(renderer.render(s), "\x1b[H22\r\n33\r\n44");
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
        const std::string update = renderer.render(s);
        EXPECT_NE(update.find('Q'), std::string::npos);
        EXPECT_EQ(update.find('R'), std::string::npos);
        EXPECT_EQ(update.find("\x1b[25"), std::string::npos);
    }
}

// A new size repaints every cell but keeps what a resize cannot change (the modes, the cursor's
// shape and visibility); invalidate, as after a stop, forgets those too.
TEST(Renderer, NewSizeRepaintsTheCellsInvalidateEverything) {
    Screen s = screen_of({"ab"});
    show_cursor(s, 1, 2, 7);
    const std::string full = std::string(erase) + "\x1b[0;37;40mab\r\x1b[C\x1b[3 q\x1b[?25h";

    Renderer renderer;
    renderer.set_terminal_size({1, 2});
    EXPECT_EQ(renderer.render(s), full);
    renderer.set_terminal_size({1, 2});
    EXPECT_EQ(renderer.render(s), "") << "the same size changes nothing";
    renderer.set_terminal_size({1, 3});
    EXPECT_EQ(renderer.render(s), "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40mab\b") << "a new size";
    renderer.invalidate();
    EXPECT_EQ(renderer.render(s), std::string(erase) + "\x1b[0;37;40mab\b\x1b[3 q\x1b[?25h")
        << "invalidated";
    EXPECT_EQ(renderer.render(screen_of({"abc"})).rfind(erase, 0), 0u) << "a new model width";
}

}  // namespace
}  // namespace briskelm
