// The local door test as a door author runs it on a UTF-8 terminal: one command, BRISKELM with
// the door as its operands, which starts the door once the drop file is written and shows its
// code page 437 text as UTF-8. The door is a fixture of our own (fixtures/greeting_door.sh) that
// reads DOOR.SYS or door32.sys and greets the caller in a double-line box (a plain ASCII one for
// a caller without ANSI), with the minutes left; the whole line runs in tmux, whose screen the
// test reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/child_process.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"
#include "e2e/terminal_cell.h"
#include "e2e/tmux_session.h"

namespace briskelm::e2e {
namespace {

const std::filesystem::path greeting_door =
    std::filesystem::path(BRISKELM_SOURCE_DIR) / "tests/e2e/fixtures/greeting_door.sh";

// What the shell prints once the line has finished, with the line's status.
constexpr std::string_view line_ended = "door line ended: ";

// The line as the user types it, BRISKELM as "$0" with its options, and the door as "$1" with
// the placeholder of the drop file's full path, as doors on Linux need it.
Command door_line(const std::filesystem::path& directory, std::string_view options = {},
                  std::string_view placeholder = "{doorsys}") {
    return {{"/bin/sh", "-c",
             "\"$0\" " + std::string(options) + " \"$1\" " + std::string(placeholder) +
                 "; echo \"" + std::string(line_ended) + "$?\"",
             briskelm_binary.string(), greeting_door.string()},
            directory,
            {}};
}

// The door's pens: ESC[1;36m for the box, ESC[1;33m for the greeting, read back by tmux as
// bold and the colour.
const TerminalCell box_pen{" ", Colour::indexed(6), Colour::terminal_default(), false, true};
const TerminalCell greeting_pen{" ", Colour::indexed(3), Colour::terminal_default(), false, true};

// A box row: its glyphs given as UTF-8, each in the pen of box_pen or greeting_pen.
RowPicture box_row(const std::vector<std::pair<std::string, const TerminalCell*>>& pieces) {
    RowPicture picture;
    for (const auto& [text, pen] : pieces) {
        for (const std::string& glyph : glyphs_of(text)) {
            TerminalCell cell = *pen;
            cell.text = glyph;
            add_cell(picture, cell);
        }
    }
    return picture;
}

std::string repeated(std::string_view glyph, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += glyph;
    return text;
}

// Waits for the question and answers it with the name and Enter.
::testing::AssertionResult answer_question(TmuxSession& s, std::string_view name) {
    if (auto asked = wait_for_question(s); !asked) return asked;
    s.send_literal(name);
    s.send_keys({"Enter"});
    return ::testing::AssertionSuccess();
}

class LocalDoorTest : public InTempDir {};

// Waits for the door to end, after Enter, and the line to end with status 0.
::testing::AssertionResult leave_the_door(TmuxSession& s) {
    s.send_keys({"Enter"});
    return s.wait_for(
        [&] { return s.screen_text().find(std::string(line_ended) + "0") != std::string::npos; },
        5s);
}

TEST_F(LocalDoorTest, DoorGreetsTheCallerOfTheDropFileInABoxOfUnicodeGlyphs) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* name;
        std::string typed;
        std::string greeted;  // as the door shows the drop file's name
        std::string options;
        std::string placeholder;
        std::string minutes_left;
    };
    const Case cases[] = {
        {"a plain name", "John Smith", "JOHN SMITH", "", "{doorsys}", "226"},
        // The letters go into DOOR.SYS as code page 437 bytes (upper case leaves them), and
        // come back on the door's screen as the letters typed.
        {"letters of code page 437", "J\u00fcrgen M\u00fcller", "J\u00fcRGEN M\u00fcLLER", "",
         "{doorsys}", "226"},
        {"the time left of DOOR.SYS", "John Smith", "JOHN SMITH", "--time-left=5", "{doorsys}",
         "5"},
        {"door32.sys", "J\u00fcrgen M\u00fcller", "J\u00fcRGEN M\u00fcLLER", "--door32", "{door32}",
         "226"},
        {"door32.sys with a time left", "John Smith", "JOHN SMITH", "--door32 --time-left=1440",
         "{door32}", "1440"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        TmuxSession s(door_line(run_dir.path(), c.options, c.placeholder));
        ASSERT_TRUE(answer_question(s, c.typed));

        const std::string greeting = " Hello, " + c.greeted + "! ";
        const std::string rule = repeated("\u2550", glyphs_of(greeting).size());
        const RowPicture top = box_row({{"\u2554" + rule + "\u2557", &box_pen}});
        // The door asks for Enter once the whole box is drawn.
        ASSERT_TRUE(wait_for_row(s, 6, "Press Enter to leave the door."));
        EXPECT_TRUE(row_is(s, 1, top));
        EXPECT_TRUE(row_is(
            s, 2,
            box_row({{"\u2551", &box_pen}, {greeting, &greeting_pen}, {"\u2551", &box_pen}})));
        EXPECT_TRUE(row_is(s, 3, box_row({{"\u255a" + rule + "\u255d", &box_pen}})));
        EXPECT_EQ(trimmed_row(s, 5), c.minutes_left + " minutes left.");
        EXPECT_TRUE(leave_the_door(s));
    }
}

// A caller without ANSI: the door reads so from either file and draws no control sequence, so
// the plain box stands below what BRISKELM left on the screen.
TEST_F(LocalDoorTest, DoorSeesACallerWithoutAnsi) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    for (const std::string placeholder : {"{doorsys}", "{door32}"}) {
        SCOPED_TRACE(placeholder);
        TempDir run_dir;
        TmuxSession s(door_line(run_dir.path(), "--door32 --time-left=5 --ascii", placeholder));
        ASSERT_TRUE(answer_question(s, "John Smith"));
        ASSERT_TRUE(s.wait_for(
            [&] {
                return s.screen_text().find("Press Enter to leave the door.") != std::string::npos;
            },
            5s));
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += trimmed_row(s, row) + "\n";
        EXPECT_NE(screen.find("+--------------------+\n"
                              "| Hello, JOHN SMITH! |\n"
                              "+--------------------+\n"
                              "\n"
                              "5 minutes left.\n"),
                  std::string::npos)
            << numbered_rows(screen);
        EXPECT_TRUE(leave_the_door(s));
    }
}

TEST_F(LocalDoorTest, DoorDoesNotStartAfterARunThatEndsInAnError) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::create_directory(dir / "DOOR.SYS");  // Path/File access error
    TmuxSession s(door_line(dir.path()));
    ASSERT_TRUE(answer_question(s, "John Smith"));
    ASSERT_TRUE(wait_for_row(s, 13, key_prompt));
    ASSERT_TRUE(let_the_pause_pass(s));
    s.send_literal("x");

    const auto shows = [&](std::string_view text) {
        return s.screen_text().find(text) != std::string::npos;
    };
    // A door that starts either greets and waits for Enter or, as here, cannot read DOOR.SYS
    // and says so; the line ends only after that.
    ASSERT_TRUE(s.wait_for([&] { return shows(line_ended) || shows("Hello,"); }, 5s));
    EXPECT_FALSE(shows("Hello,") || shows("greeting door")) << "the door started after the error:\n"
                                                            << numbered_rows(s.screen_text());
    // Right below the key prompt, where BRISKELM left the cursor.
    EXPECT_TRUE(row_is(s, 14, text_matching(std::string(line_ended) + "[1-9][0-9]*")))
        << "the line must end at once, with BRISKELM's failing status";
}

}  // namespace
}  // namespace briskelm::e2e
