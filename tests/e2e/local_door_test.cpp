// The local door test as a door author runs it on a UTF-8 terminal: BRISKELM, and when it
// succeeds a door under luit, which turns the door's code page 437 text into UTF-8. The door is
// a fixture of our own (fixtures/greeting_door.sh) that reads DOOR.SYS or door32.sys and greets
// the caller in a double-line box (a plain ASCII one for a caller without ANSI, which needs no
// luit), with the minutes left; the whole line runs in tmux, whose screen the test reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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

// Whether the door runs under luit, as it must for its code page 437 text. Plain ASCII (a
// caller without ANSI) is shown as it is, so a door that writes only that runs without luit,
// and so does a door line that must not start the door at all.
enum class UnderLuit { yes, no };

// The line as the user types it, BRISKELM as "$0" with its options and the door as "$1"; the
// door gets the drop file's full path, as doors on Linux need it.
Command door_line(const std::filesystem::path& directory, std::string_view options = {},
                  std::string_view drop_file = "DOOR.SYS", UnderLuit luit = UnderLuit::yes) {
    const std::string door_runner = luit == UnderLuit::yes ? "luit -encoding CP437 " : "";
    return {{"/bin/sh", "-c",
             "\"$0\" " + std::string(options) + " && " + door_runner + "\"$1\" \"$PWD/" +
                 std::string(drop_file) + "\"; echo \"" + std::string(line_ended) + "$?\"",
             briskelm_binary.string(), greeting_door.string()},
            directory,
            {}};
}

// What luit -encoding CP437 shows for C9 CD BB, the top of a double-line box in code page
// 437: the screen's rows that are not blank, ╔═╗ where it translates. nullopt when luit is not
// installed. Asked once, in a tmux pane, as luit needs a terminal.
const std::optional<std::string>& luit_shows_box_top() {
    static const std::optional<std::string> shows = []() -> std::optional<std::string> {
        TmuxSession s({{"/bin/sh", "-c",
                        "command -v luit >/dev/null || exit 127;"
                        " exec luit -encoding CP437 printf '\\311\\315\\273'"},
                       {},
                       {}});
        if (s.exit_status(5s) == ExitStatus::exited(127)) return std::nullopt;
        std::string text;
        for (int row = 1; row <= 25; ++row) {
            const std::string line = trimmed_row(s, row);
            if (!line.empty()) text += line + "\n";
        }
        return text;
    }();
    return shows;
}

// Why the door test cannot run here, if it cannot.
std::optional<std::string> why_no_door_test_here() {
    if (!TmuxSession::available()) return "tmux is not installed";
    const auto& shows = luit_shows_box_top();
    if (!shows) return "luit is not installed";
    if (shows->find("\u2554\u2550\u2557") == std::string::npos) {
        return "luit here does not turn code page 437 into UTF-8; for C9 CD BB it shows\n" + *shows;
    }
    return std::nullopt;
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
    if (const auto why = why_no_door_test_here()) GTEST_SKIP() << *why;
    struct Case {
        const char* name;
        std::string typed;
        std::string greeted;  // as the door shows the drop file's name
        std::string options;
        std::string drop_file;
        std::string minutes_left;
    };
    const Case cases[] = {
        {"a plain name", "John Smith", "JOHN SMITH", "", "DOOR.SYS", "226"},
        // The letters go into DOOR.SYS as code page 437 bytes (upper case leaves them), and
        // come back through luit as the letters typed.
        {"letters of code page 437", "J\u00fcrgen M\u00fcller", "J\u00fcRGEN M\u00fcLLER", "",
         "DOOR.SYS", "226"},
        {"the time left of DOOR.SYS", "John Smith", "JOHN SMITH", "--time-left=5", "DOOR.SYS", "5"},
        {"door32.sys", "J\u00fcrgen M\u00fcller", "J\u00fcRGEN M\u00fcLLER", "--door32",
         "door32.sys", "226"},
        {"door32.sys with a time left", "John Smith", "JOHN SMITH", "--door32 --time-left=1440",
         "door32.sys", "1440"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        TmuxSession s(door_line(run_dir.path(), c.options, c.drop_file));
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
// the plain box stands below what BRISKELM left on the screen. Its text is plain ASCII, so the
// door runs without luit, and the case needs only tmux.
TEST_F(LocalDoorTest, DoorSeesACallerWithoutAnsi) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    for (const std::string drop_file : {"DOOR.SYS", "door32.sys"}) {
        SCOPED_TRACE(drop_file);
        TempDir run_dir;
        TmuxSession s(
            door_line(run_dir.path(), "--door32 --time-left=5 --ascii", drop_file, UnderLuit::no));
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
    // Without luit, which would hide a door that started by failing itself where it is missing.
    TmuxSession s(door_line(dir.path(), {}, "DOOR.SYS", UnderLuit::no));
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
