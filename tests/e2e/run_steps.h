// Helpers of the end-to-end tests of whole runs in a pseudo-terminal: the program's own texts
// (run_texts.h), screen rows built from the cells to expect, and the steps every run passes (the
// question reached, the key prompt's pause let pass).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "e2e/briskelm_binary.h"
#include "e2e/child_process.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_texts.h"
#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

// PC colour numbers of the run's texts.
namespace pc {
inline constexpr int black = 0;
inline constexpr int light_grey = 7;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int light_magenta = 13;
inline constexpr int yellow = 14;
}  // namespace pc

// The key prompt pauses for half a second before it reads its key, and keys typed before then
// do not count; a key meant to answer it is sent once this much has passed since the prompt
// showed.
inline constexpr Duration past_the_pause = 800ms;

// One screen row as it must look, built from blank cells in light grey on black (as clearing
// the screen leaves them); row_is takes it as its picture.
class ExpectedRow {
public:
    ExpectedRow() { cells_.fill(pc_cell(" ", pc::light_grey, pc::black)); }

    // ASCII text from column on, one cell per byte, in a PC foreground colour on black.
    ExpectedRow& text(int column, std::string_view ascii, int pc_fg) {
        for (std::size_t i = 0; i < ascii.size(); ++i) {
            glyph(column + static_cast<int>(i), std::string(1, ascii[i]), pc_fg);
        }
        return *this;
    }
    // One cell holding a glyph given as UTF-8.
    ExpectedRow& glyph(int column, std::string utf8, int pc_fg) {
        cells_.at(static_cast<std::size_t>(column - 1)) =
            pc_cell(std::move(utf8), pc_fg, pc::black);
        return *this;
    }
    // The row's picture, for row_is. The foreground of a blank cannot be seen, and the picture
    // does not hold it.
    operator RowPicture() const {
        RowPicture picture;
        for (const TerminalCell& cell : cells_) add_cell(picture, cell);
        return picture;
    }

private:
    std::array<TerminalCell, 80> cells_;
};

// A row's glyphs without its trailing blanks.
template <class Session>
std::string trimmed_row(const Session& s, int row) {
    std::string text = s.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Waits until the program asks for the name: the question on row 8 and the cursor shown
// behind it, where the name will be typed. In a PtySession or a TmuxSession, as are the steps
// below.
template <class Session>
::testing::AssertionResult wait_for_question(Session& s) {
    return s.wait_for(
        [&] {
            return trimmed_row(s, question_row) == question &&
                   s.cursor() == Position{question_row, name_column} && s.cursor_visible();
        },
        5s);
}

// Waits until row `row` reads text (trailing blanks aside).
template <class Session>
::testing::AssertionResult wait_for_row(Session& s, int row, std::string_view text) {
    return s.wait_for([&] { return trimmed_row(s, row) == text; }, 5s);
}

// Types John once the question shows, and waits until it shows behind the question.
template <class Session>
::testing::AssertionResult type_john(Session& s) {
    if (auto asked = wait_for_question(s); !asked) return asked;
    s.send("John");
    return wait_for_row(s, question_row, std::string(question) + "John");
}

// Lets the key prompt's pause pass, and fails if the program ends meanwhile without a key.
template <class Session>
::testing::AssertionResult let_the_pause_pass(Session& s) {
    if (const auto status = s.exit_status(past_the_pause)) {
        return ::testing::AssertionFailure() << "the run ended without a key: " << *status;
    }
    return ::testing::AssertionSuccess();
}

// A shell script run in directory, in which "$0" is BRISKELM: for what a terminal holds
// before and after the program.
inline Command briskelm_in_script(const std::filesystem::path& directory,
                                  const std::string& script) {
    return {{"/bin/sh", "-c", script, briskelm_binary.string()}, directory, {}};
}

}  // namespace briskelm::e2e
