// A Console over an in-memory Screen, with the recording Display and a memory standard output,
// and small helpers to read the screen back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/endings.h"
#include "support/fakes.h"

namespace briskelm::test {

struct ConsoleRig {
    struct Options {
        bool redirected = false;
        int rows = 25;
        int width = 80;
        int found_row = 1;  // where the Screen's hardware cursor stands at start
        int found_column = 1;
    };
    ConsoleRig() : ConsoleRig(Options{}) {}
    explicit ConsoleRig(Options o) : screen(o.rows, o.width), console(screen, display, output) {
        screen.cursor.row = o.found_row;
        screen.cursor.column = o.found_column;
        console.start_console(o.redirected);
    }

    Screen screen;
    RecordingDisplay display;
    StringOutput output;
    Console console;
};

// A row's characters without the trailing blanks.
inline std::string trimmed_row(const Screen& s, int row) {
    std::string text = row_text(s, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The rows of the screen, top first, without trailing blanks.
inline std::vector<std::string> trimmed_rows(const Screen& s, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(trimmed_row(s, r));
    return rows;
}

// Fills every cell with a byte that no test writes, so that what an operation blanks shows.
inline void scribble(Screen& s) {
    for (int r = 1; r <= s.rows; ++r) {
        for (int c = 1; c <= s.width; ++c)
            s.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r - 1) % 26), 0x5A};
    }
}

// The key of the RunTimeError that call raises, or 0 when it raises none.
inline ErrorKey error_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const RunTimeError& e) {
        return e.key();
    }
    return 0;
}

}  // namespace briskelm::test
