// Every update of a run, replayed into libvterm, an emulator independent of the program: after
// each step the terminal must show the program's own screen model cell for cell, colours
// included, however few bytes the Renderer found for it. Both ways of drawing are replayed (a
// terminal that erases in the background colour, and one that erases in its own colours; libvterm
// can stand in for both, since a drawing for the second never relies on its erase), at the
// program's size, on larger and smaller terminals, and across changes of size.
#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/title_block.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "core/text.h"
#include "e2e/terminal_cell.h"
#include "e2e/vterm_cells.h"
#include "support/fakes.h"
#include "support/screen_of.h"
#include "terminal/cp437.h"
#include "terminal/renderer.h"
#include "terminal/terminal_size.h"

namespace briskelm::e2e {
namespace {

// The Renderer's size of a terminal, not the sessions' one of terminal_cell.h.
using Size = briskelm::TerminalSize;

// Every screen the Console presents, in order.
class ScreenRecorder : public Display {
public:
    void present(const Screen& screen) override { screens.push_back(screen); }
    void bell() override {}
    std::vector<Screen> screens;
};

struct Step {
    std::string name;
    Screen screen;
};

// The screens that the program's Console on the PC screen presents, in order, from its start to
// its end, while use draws on it (with keys for its line editor); named by what and a number.
std::vector<Step> presented_screens(const std::string& what,
                                    const std::function<void(Console&, test::ScriptedKeys&)>& use) {
    ScreenRecorder display;
    test::StringOutput output;
    test::ScriptedKeys keys;
    Screen screen(25, 80);
    Console console(screen, display, output);
    console.start_console(false);
    use(console, keys);
    console.restore_console();

    std::vector<Step> steps;
    for (std::size_t i = 0; i < display.screens.size(); ++i) {
        steps.push_back({what + " " + std::to_string(i + 1), display.screens[i]});
    }
    return steps;
}

constexpr PcKey backspace{0x08, 0x0E};
constexpr PcKey home{0x00, 0x47};
constexpr PcKey end{0x00, 0x4F};
constexpr PcKey right{0x00, 0x4D};
constexpr PcKey enter{0x0D, 0x1C};

// The title and the question, as the run draws them, the name's colour set.
void ask_the_name(Console& console) {
    draw_title_block(console);
    console.set_colour(13, 0);
    console.write_text(Text("What is your name? :"));
    console.set_colour(12, 0);
}

// The screens of the run with "John Smith" typed one key at a time, Backspace at the end,
// Home, End and Enter, as the program's Console and line editor make them.
std::vector<Step> run_steps() {
    return presented_screens("screen", [](Console& console, test::ScriptedKeys& keys) {
        ask_the_name(console);
        keys.type("John Smith", true);
        for (PcKey key : {backspace, home, end, enter}) keys.press(key, true);
        (void)edit_line(console, keys);
        console.set_colour(14, 0);
        console.write_line(Text(""));
        console.write_text(Text("Making DOOR.SYS file..."));
        console.present();
        console.set_colour(11, 0);
        console.write_line(Text(" Done..."));
        console.set_colour(7, 0);
    });
}

// The name typed, erased from its start and typed again in two goes, then Home and Right: the
// cursor passes letters that look right already, which must keep the name's colour whichever
// way the cursor is taken over them.
std::vector<Step> retyped_name_steps() {
    return presented_screens("retyped name", [](Console& console, test::ScriptedKeys& keys) {
        ask_the_name(console);
        keys.type("abcdefgh", true);
        keys.press(home, true);
        keys.press(PcKey{0x05, 0x12}, true);  // Ctrl-E: erase to the end
        keys.type("ab", true);
        keys.type("cdefgh", true);
        keys.press(home, true);
        keys.press(right, true);
        keys.press(enter, true);
        (void)edit_line(console, keys);
    });
}

// Screens of more colours than the run has, made by the same Console: the whole screen blue,
// then blanks and text on other backgrounds, blinking text and blinking blanks, rows cleared
// again in other colours; and the editor's line typed over, erased and shown in the insert shape.
std::vector<Step> colourful_steps() {
    return presented_screens("coloured screen", [](Console& console, test::ScriptedKeys& keys) {
        const auto step = [&](auto&& change) {
            change();
            console.present();
        };
        step([&] {
            console.set_colour(15, 1);
            console.clear_screen();
            draw_title_block(console);
        });
        step([&] {
            console.locate(12, 5);
            console.set_colour(30, 4);  // yellow on red, blinking
            console.write_text(Text("Blink  and  blanks"));
            console.set_colour(7, 2);
            console.write_text(Text("         on green          "));
            console.set_colour(16, 5);  // blinking blanks on magenta
            console.write_text(Text("    "));
        });
        step([&] {
            console.locate(12, 10);
            console.set_colour(0, 7);
            console.write_text(Text("                                        x"));
        });
        step([&] {
            console.set_colour(14, 0);
            console.clear_screen(2);
            console.locate(3, 1);
            console.write_text(Text("Again on black"));
        });
        keys.type("abcdefghij", true);
        for (PcKey key :
             {home, PcKey{0x00, 0x52}, PcKey{'X', 0}, PcKey{0x1B, 0x01}, PcKey{'y', 0}, enter})
            keys.press(key, true);
        (void)edit_line(console, keys);
    });
}

// libvterm fed with nothing but the Renderer's bytes.
class Emulator {
public:
    explicit Emulator(Size size) : size_(size), vt_(vterm_new(size.rows, size.columns)) {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_reset(screen_, 1);
    }
    void resize(Size size) {
        size_ = size;
        vterm_set_size(vt_.get(), size.rows, size.columns);
    }
    void feed(const std::string& bytes) {
        vterm_input_write(vt_.get(), bytes.data(), bytes.size());
    }

    TerminalCell cell(int row, int column) const { return vterm_cell(screen_, row, column); }
    Position cursor() const { return vterm_cursor(vt_.get()); }
    bool cursor_visible() const { return cursor_visible_; }
    Size size() const { return size_; }

private:
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
        }
        return 1;
    }
    static constexpr VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = settermprop,
        .bell = nullptr,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    struct Deleter {
        void operator()(VTerm* vt) const { vterm_free(vt); }
    };

    Size size_;
    std::unique_ptr<VTerm, Deleter> vt_;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
};

// The cell a model cell must become: its glyph, its background, and (unless it is blank, when
// no foreground can be seen) its foreground; blinking as its attribute says.
TerminalCell expected_cell(const Cell& cell) {
    const bool blank = cell.character == ' ' || cell.character == 0x00;
    TerminalCell want = pc_cell(blank ? " " : std::string(cp437_utf8_view(cell.character)),
                                (cell.attribute & 0x0F) + ((cell.attribute & 0x80) != 0 ? 16 : 0),
                                (cell.attribute >> 4) & 0x07);
    return want;
}

// What the terminal must show for the model: the model in its top left corner (a window of its
// rows around the cursor when the terminal is shorter), the rest blank in the terminal's own
// colours, or with bce in the colours of the erase (light grey on black for every screen that
// is erased here), and the cursor where the model has it. A blank's foreground is compared only
// under a shown cursor, which terminals (xterm, like the PC) draw in the foreground of its cell.
::testing::AssertionResult shows_model(const Emulator& emulator, const Screen& model, bool bce) {
    const Size size = emulator.size();
    const int shown_rows = std::min(model.rows, size.rows);
    const int shown_columns = std::min(model.width, size.columns);
    const int offset = std::clamp(model.cursor.row - size.rows, 0, model.rows - shown_rows);
    const Position cursor{std::clamp(model.cursor.row - offset, 1, size.rows),
                          std::clamp(model.cursor.column, 1, size.columns)};
    for (int row = 1; row <= size.rows; ++row) {
        for (int column = 1; column <= size.columns; ++column) {
            const bool in_model = row <= shown_rows && column <= shown_columns;
            const TerminalCell outside = bce ? pc_cell(" ", 7, 0) : TerminalCell{};
            TerminalCell want = in_model ? expected_cell(model.at(row + offset, column)) : outside;
            TerminalCell got = emulator.cell(row, column);
            const bool under_cursor =
                in_model && !model.cursor.hidden() && cursor == Position{row, column};
            if (want.text == " " && !under_cursor) got.fg = want.fg;  // no foreground seen
            if (got != want) {
                return ::testing::AssertionFailure()
                       << "cell " << Position{row, column} << " is " << got << ", not " << want
                       << (under_cursor ? " (under the cursor)" : "");
            }
        }
    }
    if (emulator.cursor_visible() == model.cursor.hidden()) {
        return ::testing::AssertionFailure()
               << "the cursor is " << (emulator.cursor_visible() ? "shown" : "hidden");
    }
    if (!model.cursor.hidden() && emulator.cursor() != cursor) {
        return ::testing::AssertionFailure()
               << "the cursor is at " << emulator.cursor() << ", not " << cursor;
    }
    return ::testing::AssertionSuccess();
}

// What the shell's cursor stands on after the run: the blanks from the run's last cursor on (the
// shell's prompt goes on from there) hold the model's foreground, light grey at the run's end.
// Not on a terminal shorter than the model: where its window of rows moves, a row's blanks keep
// the foreground they had, unseen until a shell's cursor comes.
::testing::AssertionResult leaves_blanks_for_the_shell(const Emulator& emulator,
                                                       const Screen& model) {
    const Size size = emulator.size();
    const int shown_rows = std::min(model.rows, size.rows);
    const int shown_columns = std::min(model.width, size.columns);
    const int offset = std::clamp(model.cursor.row - size.rows, 0, model.rows - shown_rows);
    for (int row = model.cursor.row - offset; row <= shown_rows; ++row) {
        const int from = row == model.cursor.row - offset ? model.cursor.column : 1;
        for (int column = from; column <= shown_columns; ++column) {
            const TerminalCell want = expected_cell(model.at(row + offset, column));
            const TerminalCell got = emulator.cell(row, column);
            if (want.text == " " && got != want) {
                return ::testing::AssertionFailure()
                       << "cell " << Position{row, column} << " is " << got << ", not " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct Way {
    const char* name;
    RenderOptions options;
    bool bce;
};
const Way ways[] = {
    {"bce", {.erase = RenderOptions::Erase::current_background}, true},
    {"without bce", {}, false},
};

TEST(RendererReplay, EveryStepShowsTheModel) {
    std::vector<Step> steps = run_steps();
    ASSERT_GE(steps.size(), 14u) << "the question, ten keys, Backspace, Home, End, the end";
    const std::size_t the_end = steps.size() - 1;
    for (Step& step : colourful_steps()) steps.push_back(std::move(step));
    for (Step& step : retyped_name_steps()) steps.push_back(std::move(step));
    const Size sizes[] = {{25, 80}, {30, 100}, {20, 70}, {5, 80}};
    for (const Way& way : ways) {
        for (const Size size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << way.name << ", " << size.columns << "x" << size.rows);
            Renderer renderer(way.options);
            renderer.set_terminal_size(size);
            Emulator emulator(size);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                SCOPED_TRACE(steps[i].name);
                emulator.feed(renderer.render(steps[i].screen));
                ASSERT_TRUE(shows_model(emulator, steps[i].screen, way.bce));
                if (i == the_end && size.rows >= steps[i].screen.rows) {
                    ASSERT_TRUE(leaves_blanks_for_the_shell(emulator, steps[i].screen));
                }
            }
        }
    }
}

// Low on the screen, where a short terminal's window of rows has moved: a row of light grey
// glyphs and blanks on a yellow screen, then blanks for the glyphs and the cursor on a light red
// blank behind them. One erase can make the cells up to the cursor's, and the cursor is drawn in
// the foreground of its cell: the erase must leave that light red.
TEST(RendererReplay, AnEraseThatHoldsTheCursorsCellLeavesItInTheCellsForeground) {
    Screen before(25, 80);
    for (Cell& cell : before.cells) cell = Cell{' ', 0x0E};
    for (int column = 1; column <= 80; ++column) {
        before.at(20, column) = Cell{static_cast<std::uint8_t>(column <= 10 ? 'x' : ' '), 0x07};
    }
    before.cursor = HardwareCursor{20, 1, 6, 7};
    Screen after = before;
    for (int column = 1; column <= 10; ++column) after.at(20, column).character = ' ';
    for (int column = 11; column <= 15; ++column) after.at(20, column).attribute = 0x0C;
    after.cursor.column = 12;
    for (const Way& way : ways) {
        for (const Size size : {Size{25, 80}, Size{5, 80}}) {
            SCOPED_TRACE(testing::Message()
                         << way.name << ", " << size.columns << "x" << size.rows);
            Renderer renderer(way.options);
            renderer.set_terminal_size(size);
            Emulator emulator(size);
            emulator.feed(renderer.render(before));
            ASSERT_TRUE(shows_model(emulator, before, way.bce));
            emulator.feed(renderer.render(after));
            EXPECT_TRUE(shows_model(emulator, after, way.bce));
        }
    }
}

// A window dragged: the size changes while the question waits, each new size drawn over
// whatever the last one left, down to fewer rows than the model, then back; then the rest of
// the run. Once with "John S" typed (the cursor on a blank the erase made), once after "John
// Smith" and Backspace (the cursor on the blank the Backspace left, in the name's colour).
TEST(RendererReplay, ChangesOfSizeShowTheModel) {
    const std::vector<Step> steps = run_steps();
    const Size sizes[] = {{30, 100}, {26, 81}, {24, 80}, {12, 40}, {25, 80}, {3, 10}, {25, 80}};
    const std::size_t resized_after[] = {6, 11};  // keys
    for (const Way& way : ways) {
        for (const std::size_t keys : resized_after) {
            SCOPED_TRACE(testing::Message() << way.name << ", resized after " << keys << " keys");
            Renderer renderer(way.options);
            renderer.set_terminal_size({25, 80});
            Emulator emulator({25, 80});
            for (std::size_t i = 0; i <= keys; ++i) emulator.feed(renderer.render(steps[i].screen));
            for (const Size size : sizes) {
                SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
                emulator.resize(size);
                renderer.set_terminal_size(size);
                emulator.feed(renderer.render(steps[keys].screen));
                ASSERT_TRUE(shows_model(emulator, steps[keys].screen, way.bce));
            }
            for (std::size_t i = keys + 1; i < steps.size(); ++i) {
                SCOPED_TRACE(steps[i].name);
                emulator.feed(renderer.render(steps[i].screen));
                ASSERT_TRUE(shows_model(emulator, steps[i].screen, way.bce));
            }
            ASSERT_TRUE(leaves_blanks_for_the_shell(emulator, steps.back().screen));
        }
    }
}

// A stop after "John Smith" and Backspace: another program draws in its own colours (an erase
// and blanks in magenta), then the run is taken again, draws everything once more and goes on
// to its end.
TEST(RendererReplay, TakenAgainAfterAStopShowsTheModel) {
    const std::vector<Step> steps = run_steps();
    const std::size_t stopped_after = 11;  // keys
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Renderer renderer(way.options);
        renderer.set_terminal_size({25, 80});
        Emulator emulator({25, 80});
        for (std::size_t i = 0; i <= stopped_after; ++i) {
            emulator.feed(renderer.render(steps[i].screen));
        }
        emulator.feed("\x1b[0;95;40m\x1b[H\x1b[2J$ fg" + std::string(70, ' ') + "\r\n");
        renderer.invalidate();
        for (std::size_t i = stopped_after; i < steps.size(); ++i) {
            SCOPED_TRACE(steps[i].name);
            emulator.feed(renderer.render(steps[i].screen));
            ASSERT_TRUE(shows_model(emulator, steps[i].screen, way.bce));
        }
        ASSERT_TRUE(leaves_blanks_for_the_shell(emulator, steps.back().screen));
    }
}

// What the Renderer's shortcuts show, whichever it takes: the model, in no more bytes than the
// shortest way known for each change (a move, the cells in between sent again, an erase, only
// the colours that change). Which way it takes is its own business.

using test::screen_of;

Screen with_cursor(Screen s, int row, int column) {
    s.cursor = HardwareCursor{row, column, 7, 7};
    return s;
}

struct Change {
    Screen screen;
    std::string_view shortest;  // the shortest update known for it
};

// The first screen drawn, then each change: after each the terminal shows the model, and the
// update is no longer than the shortest known.
::testing::AssertionResult shows_each_within(const Way& way, const Screen& first,
                                             const std::vector<Change>& changes) {
    const Size size{first.rows, first.width};
    Renderer renderer(way.options);
    renderer.set_terminal_size(size);
    Emulator emulator(size);
    emulator.feed(renderer.render(first));
    if (auto shown = shows_model(emulator, first, way.bce); !shown) return shown;
    for (const Change& change : changes) {
        const std::string update = renderer.render(change.screen);
        emulator.feed(update);
        if (auto shown = shows_model(emulator, change.screen, way.bce); !shown) return shown;
        if (update.size() > change.shortest.size()) {
            return ::testing::AssertionFailure()
                   << testing::PrintToString(update) << " is longer than "
                   << testing::PrintToString(std::string(change.shortest));
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(RendererShortcuts, OnlyTheColoursThatChangeAreSent) {
    Screen coloured = screen_of({"abc"});
    coloured.at(1, 1).attribute = 0x1E;  // yellow on blue
    coloured.at(1, 2).attribute = 0x1F;  // white on blue
    coloured.at(1, 3).attribute = 0x9F;  // white on blue, blinking
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_TRUE(shows_each_within(way, screen_of({"abc"}),
                                      {{coloured, "\r\x1b[93;44ma\x1b[97mb\x1b[5mc"},
                                       {screen_of({"abc"}), "\r\x1b[37;40;25mabc"}}));
    }
}

TEST(RendererShortcuts, OnlyTheCellsThatChangeAndOneMoveForARun) {
    const Screen blank(2, 80);
    Screen next = blank;
    for (int c = 10; c <= 12; ++c) {
        next.at(1, c).character = static_cast<std::uint8_t>('x' + c - 10);
    }
    next.at(1, 20).character = 'q';
    next.at(2, 80).character = 'z';
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_TRUE(shows_each_within(way, blank, {{next, "\x1b[1;10Hxyz\x1b[7Cq\x1b[2;80Hz"}}));
    }
}

// The cursor, shown, moved from one cell to another of a blank 3x80 screen: the shortest of the
// absolute move, CR, CR LF, the relative moves, BS, and the blanks in between sent again.
TEST(RendererShortcuts, TheCursorMovesTheShortestWay) {
    struct Case {
        const char* name;
        int from_row, from_column, to_row, to_column;
        std::string_view shortest;
    };
    const Case cases[] = {
        {"one back", 2, 10, 2, 9, "\b"},
        {"four back", 2, 10, 2, 6, "\b\b\b\b"},
        {"far back", 2, 30, 2, 5, "\x1b[25D"},
        {"to the row's start", 2, 10, 2, 1, "\r"},
        {"one on: the blank sent again", 2, 10, 2, 11, " "},
        {"far on", 2, 10, 2, 17, "\x1b[7C"},
        {"up", 2, 10, 1, 10, "\x1b[A"},
        {"two down", 1, 5, 3, 5, "\x1b[2B"},
        {"the next row's start", 2, 10, 3, 1, "\r\n"},
        {"home", 3, 10, 1, 1, "\x1b[H"},
        {"anywhere else", 1, 70, 3, 5, "\x1b[3;5H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Screen blank(3, 80);
        EXPECT_TRUE(shows_each_within(ways[0], with_cursor(blank, c.from_row, c.from_column),
                                      {{with_cursor(blank, c.to_row, c.to_column), c.shortest}}));
    }
}

// A run of blanks where there was text, in a row of 20 with the cursor shown in column 2: sent
// as spaces, or on a bce terminal erased by ECH or EL where that is shorter (without bce an
// erase would leave the terminal's own colours), and the cursor taken back.
TEST(RendererShortcuts, BlanksTheShortestWay) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::string_view shortest_bce;
        std::string_view shortest_plain;
    };
    const Case cases[] = {
        {"to the row's end", "hello world", "hello", "\x1b[5C\x1b[K\x1b[5D",
         "\x1b[5C     \r\x1b[C"},
        {"a short gap", "hello world", "hello    ld", "\x1b[5C   \x1b[8D", "\x1b[5C   \x1b[8D"},
        {"a long gap, from the cursor", "a23456789012345678z", "a                 z", "\x1b[17X",
         "                 \r\x1b[C"},
        {"a long gap, then more", "a2345678901234567yz", "a                Yz",
         "\x1b[16X\x1b[16CY\r\x1b[C", "                Y\r\x1b[C"},
    };
    const auto row_of = [](const std::string& text) {
        return with_cursor(screen_of({text + std::string(20 - text.size(), ' ')}), 1, 2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            const std::string_view shortest = way.bce ? c.shortest_bce : c.shortest_plain;
            EXPECT_TRUE(shows_each_within(way, row_of(c.before), {{row_of(c.after), shortest}}));
        }
    }
}

}  // namespace
}  // namespace briskelm::e2e
