// The seven rows that open every run, read back from the screen of a real terminal: every cell
// of rows 1 to 7 through libvterm, and the same block through tmux.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/temp_dir.h"
#include "e2e/tmux_session.h"

namespace briskelm::e2e {
namespace {

constexpr int light_grey = 7;
constexpr int light_cyan = 11;
constexpr int black = 0;
constexpr std::string_view rule_glyph = "\u2500";  // byte C4h on the PC screen

// A text that the block writes from a cell on, in one PC foreground colour on black.
struct Span {
    int row;
    int column;
    std::string_view text;
    int pc_fg;
};

// Marks the span of rows 1 and 7: 80 rule glyphs.
constexpr std::string_view rule = "<rule>";

// The credit of row 5 in its pieces: the colour alternates from piece to piece, starting with
// light cyan, and a blank belongs to the letter after it.
constexpr std::array<std::string_view, 19> credit_pieces = {"M", "a", "d", "e",  " b", "y", " T",
                                                            "o", "v", "a", " L", "i",  "n", "d",
                                                            "q", "v", "i", "s",  "t"};

std::vector<Span> title_block_spans() {
    std::vector<Span> spans = {
        {1, 1, rule, light_grey},
        {2, 1, "                             BRISKELM", light_cyan},  // 29 blanks
        {2, 39, "version 1.0", 3},
        {4, 1, "                   Copyright (c) Dec 2026 Briskelm Software", 4},  // 19 blanks
        {6, 1, "                              All rights reserved.", 8},           // 30 blanks
        {7, 1, rule, light_grey},
    };
    int column = 29;
    for (std::size_t i = 0; i < credit_pieces.size(); ++i) {
        spans.push_back({5, column, credit_pieces[i], i % 2 == 0 ? light_cyan : light_grey});
        column += static_cast<int>(credit_pieces[i].size());
    }
    return spans;
}

// 80 blank cells on black.
std::array<TerminalCell, 80> blank_row() {
    std::array<TerminalCell, 80> row;
    row.fill(pc_cell(" ", light_grey, black));
    return row;
}

// Rows 1 to 7 as they must look: never bold (bright colours are colours of their own), never
// blinking or reversed, everything on black.
std::array<RowPicture, 7> title_block() {
    std::array<std::array<TerminalCell, 80>, 7> cells;
    cells.fill(blank_row());
    for (const Span& span : title_block_spans()) {
        auto& row = cells[static_cast<std::size_t>(span.row - 1)];
        const bool is_rule = span.text == rule;
        const std::size_t length = is_rule ? 80 : span.text.size();
        for (std::size_t i = 0; i < length; ++i) {
            auto& cell = row[static_cast<std::size_t>(span.column - 1) + i];
            cell.text = is_rule ? std::string(rule_glyph) : std::string(1, span.text[i]);
            cell.fg = ansi_of_pc(span.pc_fg);
        }
    }
    std::array<RowPicture, 7> pictures;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (const auto& cell : cells[r]) add_cell(pictures[r], cell);
    }
    return pictures;
}

// tmux's capture does not report the cells after the last glyph of a row, so their
// background cannot be checked through it.
enum class Backgrounds { checked, not_reported };

template <class Session>
void expect_title_block(const Session& s, Backgrounds backgrounds) {
    const auto expected = title_block();
    for (int row = 1; row <= 7; ++row) {
        RowPicture want = expected[static_cast<std::size_t>(row - 1)];
        if (backgrounds == Backgrounds::not_reported)
            want.bg.assign(want.bg.size(), unchecked_mark);
        EXPECT_TRUE(row_is(s, row, want));
    }
}

std::string rule_row() {
    std::string row;
    for (int i = 0; i < 80; ++i) row += rule_glyph;
    return row;
}

// What stood on the screen before: every row X on blue, the cursor left in the middle.
constexpr const char* coloured_junk =
    "i=1; while [ $i -le 25 ]; do printf '\\033[%d;1H\\033[33;44m%s' $i"
    " XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX;"
    " i=$((i+1)); done; printf '\\033[12;40H'";

struct ScreenBefore {
    const char* name;
    const char* script;  // run in the terminal before the program starts
};

class TitleBlockTest : public InTempDir {};

TEST_F(TitleBlockTest, RowsOneToSevenCellByCell) {
    const ScreenBefore cases[] = {
        {"on a blank terminal", ":"},
        {"over coloured text everywhere", coloured_junk},
    };
    RowPicture blank;
    for (const auto& cell : blank_row()) add_cell(blank, cell);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command command = briskelm_in(dir.path());
        command.argv = {"/bin/sh", "-c", std::string(c.script) + "; exec \"$0\"",
                        briskelm_binary.string()};
        PtySession s(command);
        // The update ends by showing the cursor where the name is typed: only then is all of it
        // on the screen, the blank rows below the block included.
        ASSERT_TRUE(s.wait_for(
            [&] {
                return s.row_text(7) == rule_row() && s.cursor_visible() &&
                       s.cursor() == Position{8, 21};
            },
            5s));

        expect_title_block(s, Backgrounds::checked);
        // The clearing reached every row below the block, the reserved row 25 too.
        for (int row = 9; row <= 25; ++row) EXPECT_TRUE(row_is(s, row, blank));
        EXPECT_FALSE(s.alternate_screen());
    }
}

TEST_F(TitleBlockTest, ShowsThroughTmux) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession s(briskelm_in(dir.path()));
    ASSERT_TRUE(s.wait_for(
        [&] {
            return s.row_text(7) == rule_row() && s.cursor_visible() &&
                   s.cursor() == Position{8, 21};
        },
        5s));
    expect_title_block(s, Backgrounds::not_reported);
}

}  // namespace
}  // namespace briskelm::e2e
