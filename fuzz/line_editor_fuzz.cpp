// The line editor over arbitrary key streams, on every screen size, from any starting cell,
// with either standard handle redirected.
//
// Input: five bytes of settings, then the keys.
//   0  bit 0 keys are bytes of a redirected standard input; bit 1 standard output redirected;
//      bit 2 redirected input ends without a carriage return; bits 3-4 the screen size
//   1  the row the cursor is found on, 2 its column
//   3  how many characters are written before the line (a prompt, possibly up to the last cell)
//   4  the colours: foreground in bits 0-4, background in bits 5-7 and the top bit of byte 3
// Keys from the keyboard take two bytes: a character code, and for code 0 the scan code of
// the extended key; for a character, bit 0 of the second byte says that it comes after a pause
// (it is not yet waiting when the editor looks). Redirected input takes one byte per key.
// Lines are read one after another, as line input does after a refused line, until the keys
// run out; the keyboard then presses Enter.
//
// Checked after every line, and wherever it can be seen while the editor waits:
// - the line is at most 255 bytes of characters that the key tables let into a line;
// - while the editor waits, the cursor stands on a visible cell of the text window and the
//   hardware cursor is shown there; after the line it is hidden;
// - when the line is accepted, it is what the screen shows right in front of the cursor, in
//   the colours of the line, and every cell of the window behind it is blank (nothing left over
//   from deleted characters); after a break or the end of input, the cells behind the cursor;
// - redirected output receives the accepted line as typed; with both handles redirected the
//   text window and the cursor do not change;
// - the editor ends only by returning, by a break, or by error 62 at the end of redirected
//   input.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/line_editor.h"
#include "core/endings.h"
#include "fuzz/fuzz_input.h"

namespace briskelm {
namespace {

struct Size {
    int rows;
    int width;
};
constexpr std::array<Size, 4> sizes = {{{25, 80}, {25, 40}, {43, 80}, {50, 80}}};

constexpr PcKey enter_key{0x0D, 0x1C};
constexpr std::size_t most_lines = 16;  // lines read from one input

struct Settings {
    bool keys_redirected;
    bool output_redirected;
    bool input_ends_early;  // redirected input ends before a carriage return
    Size size;
    int found_row;
    int found_column;
    int prompt_length;
    int foreground;
    int background;
};

Settings read_settings(fuzz::FuzzInput& in) {
    const std::uint8_t flags = in.byte();
    Settings s{};
    s.keys_redirected = (flags & 1) != 0;
    s.output_redirected = (flags & 2) != 0;
    s.input_ends_early = (flags & 4) != 0;
    s.size = sizes[(flags >> 3) & 3];
    s.found_row = 1 + in.byte() % s.size.rows;
    s.found_column = 1 + in.byte() % s.size.width;
    const std::uint8_t prompt = in.byte();
    s.prompt_length = (prompt & 0x7F) % (s.size.width + 1);
    const std::uint8_t colours = in.byte();
    s.foreground = colours & 0x1F;
    s.background = (colours >> 5) | ((prompt & 0x80) >> 4);
    return s;
}

bool echoed(const Settings& s) {
    return !(s.keys_redirected && s.output_redirected);
}

// The characters a line may hold: the control codes that the editor types, and every byte from
// 0x20 on except 0xFD, which the keyboard consumes without effect.
bool line_character(std::uint8_t c, bool keys_redirected) {
    constexpr std::uint32_t codes = (1u << 0x01) | (1u << 0x04) | (1u << 0x0F) | (1u << 0x10) |
                                    (1u << 0x11) | (1u << 0x13) | (1u << 0x16) | (1u << 0x17) |
                                    (1u << 0x18) | (1u << 0x19) | (1u << 0x1A);
    if (c == 0xFD) return keys_redirected;
    return c >= 0x20 || ((codes >> c) & 1u) != 0;
}

// The cell index (0-based, reading order) that the Console's cursor stands on.
std::size_t cursor_index(const Console& console) {
    const int index =
        (console.cursor_row() - 1) * console.screen_width() + (console.cursor_column() - 1);
    return static_cast<std::size_t>(index);
}

void check_cursor_in_window(const Console& console) {
    fuzz::require(console.cursor_row() >= console.viewport_top() &&
                      console.cursor_row() <= console.viewport_bottom(),
                  "the cursor stays in the text window");
    fuzz::require(
        console.cursor_column() >= 1 && console.cursor_column() <= console.screen_width() + 1,
        "the cursor column stays on the row, or just behind it");
}

class CheckingDisplay : public Display {
public:
    void present(const Screen& screen) override {
        fuzz::require(screen.cursor.row >= 1 && screen.cursor.row <= screen.rows &&
                          screen.cursor.column >= 1 && screen.cursor.column <= screen.width,
                      "the hardware cursor is on the screen");
    }
    void bell() override {}
};

class MemoryOutput : public ByteOutput {
public:
    void write(std::string_view bytes) override { written += bytes; }
    void flush() override {}
    std::string written;
};

// Serves the keys of the fuzz input, and checks the screen each time the editor waits.
class FuzzKeys : public KeyInput {
public:
    FuzzKeys(fuzz::FuzzInput& in, const Settings& settings, const Console& console)
        : settings_(settings), console_(console) {
        while (!in.empty()) {
            if (settings.keys_redirected) {
                keys_.push_back({PcKey{in.byte(), 0}, false});
                continue;
            }
            const std::uint8_t character = in.byte();
            const std::uint8_t second = in.byte();
            if (character == 0) {
                keys_.push_back({PcKey{0, second}, false});
            } else {
                keys_.push_back({PcKey{character, 0}, (second & 1) != 0});
            }
        }
    }

    bool exhausted() const { return keys_.empty(); }

    bool key_waiting() override {
        if (settings_.keys_redirected) return true;
        return !keys_.empty() && !keys_.front().after_pause;
    }

    std::optional<PcKey> wait_key() override {
        if (echoed(settings_)) check_waiting_cursor();
        if (keys_.empty()) {
            if (settings_.keys_redirected && settings_.input_ends_early) return std::nullopt;
            return settings_.keys_redirected ? PcKey{0x0D, 0} : enter_key;
        }
        const PcKey key = keys_.front().key;
        keys_.pop_front();
        return key;
    }

    void discard_waiting() override {
        while (!keys_.empty() && !keys_.front().after_pause) keys_.pop_front();
    }

    bool redirected() const override { return settings_.keys_redirected; }

private:
    struct Entry {
        PcKey key;
        bool after_pause;
    };

    // While the editor waits, the cursor stands on a visible cell, shown there in one of the two
    // editing shapes.
    void check_waiting_cursor() const {
        check_cursor_in_window(console_);
        fuzz::require(console_.cursor_column() <= console_.screen_width(),
                      "a waiting cursor stands on a visible cell (the right-edge rule)");
        const HardwareCursor& shown = console_.screen().cursor;
        fuzz::require(!shown.hidden(), "the cursor is shown while the editor waits");
        fuzz::require(
            shown.row == console_.cursor_row() && shown.column == console_.cursor_column(),
            "the hardware cursor is where the editor stands");
        fuzz::require((shown.start_line == 7 || shown.start_line == 4) && shown.end_line == 7,
                      "the cursor has the underline or the insert shape");
    }

    const Settings& settings_;
    const Console& console_;
    std::deque<Entry> keys_;
};

// Every cell of the text window from the cursor on is blank.
void check_blank_behind(const Console& console) {
    const Screen& screen = console.screen();
    const int cells_in_viewport = console.viewport_bottom() * screen.width;
    const auto end = static_cast<std::size_t>(cells_in_viewport);
    for (std::size_t i = cursor_index(console); i < end; ++i) {
        fuzz::require(screen.cells[i].character == ' ',
                      "no character is left behind the end of the line");
    }
}

// What the screen and the output held when the line began.
struct Before {
    Screen screen;
    int row;
    int column;
    std::size_t output_size;
};

void check_accepted(const Settings& settings, const Console& console, const Text& line,
                    const Before& before, const MemoryOutput& output) {
    fuzz::require(line.size() <= LineEditor::max_length, "the line holds at most 255 bytes");
    for (const char c : line) {
        fuzz::require(line_character(static_cast<std::uint8_t>(c), settings.keys_redirected),
                      "the line holds only characters the key tables admit");
    }
    if (settings.output_redirected) {
        std::string_view added(output.written);
        added.remove_prefix(before.output_size);
        while (!added.empty() && added.front() == '\x07') added.remove_prefix(1);  // the bells
        fuzz::require(added == line, "redirected output receives the line as typed");
    }
    if (!echoed(settings)) {
        // Ctrl-T still draws the function-key line on the reserved row of the screen model,
        // which is then shown nowhere; the text window and the cursor stay as they were.
        const Screen& screen = console.screen();
        const auto window_cells =
            static_cast<std::ptrdiff_t>(console.viewport_bottom()) * screen.width;
        fuzz::require(std::equal(screen.cells.begin(), screen.cells.begin() + window_cells,
                                 before.screen.cells.begin()),
                      "with both handles redirected the text window stays as it was");
        fuzz::require(screen.cursor == before.screen.cursor && console.cursor_row() == before.row &&
                          console.cursor_column() == before.column,
                      "with both handles redirected no cursor moves");
        return;
    }
    check_cursor_in_window(console);
    fuzz::require(console.screen().cursor.hidden(), "the cursor is hidden after the line");
    const std::size_t end = cursor_index(console);
    fuzz::require(end >= line.size(), "the line is on the screen in front of the cursor");
    const Screen& screen = console.screen();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Cell& cell = screen.cells[end - line.size() + i];
        fuzz::require(cell.character == static_cast<std::uint8_t>(line[i]),
                      "the screen shows the line as it was accepted");
        fuzz::require(cell.attribute == console.text_attribute(),
                      "the line is shown in its colours");
    }
    check_blank_behind(console);
}

void run(fuzz::FuzzInput& in) {
    const Settings settings = read_settings(in);
    Screen screen(settings.size.rows, settings.size.width);
    CheckingDisplay display;
    MemoryOutput output;
    Console console(screen, display, output);
    screen.cursor.row = settings.found_row;
    screen.cursor.column = settings.found_column;
    console.start_console(settings.output_redirected);
    console.set_colour(settings.foreground, settings.background);
    for (int i = 0; i < settings.prompt_length; ++i) console.write_char('?');
    FuzzKeys keys(in, settings, console);

    for (std::size_t lines = 0; lines < most_lines; ++lines) {
        const Before before{screen, console.cursor_row(), console.cursor_column(),
                            output.written.size()};
        try {
            const Text line = edit_line(console, keys);
            check_accepted(settings, console, line, before, output);
        } catch (const BreakEnding&) {
            if (echoed(settings)) check_blank_behind(console);
            return;
        } catch (const RunTimeError& e) {
            fuzz::require(e.key() == error::input_past_end_of_file,
                          "the only error of the editor is the end of redirected input");
            fuzz::require(settings.keys_redirected && settings.input_ends_early,
                          "only redirected input ends");
            if (echoed(settings)) check_blank_behind(console);
            return;
        }
        if (keys.exhausted()) return;
        // The end of line that line input writes behind an accepted line.
        console.write_char(0x0D);
        if (settings.output_redirected && !settings.keys_redirected) console.echo_new_line();
    }
}

}  // namespace
}  // namespace briskelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    briskelm::fuzz::FuzzInput in(data, size);
    briskelm::run(in);
    return 0;
}
