// Editing the name with the escape sequences a real terminal sends, in an 80x25 pseudo-terminal
// read back through libvterm: the line, the cursor and its shape after every step, the name that
// reaches DOOR.SYS, the function-key line and the bell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/keys.h"
#include "e2e/pty_session.h"
#include "e2e/row_picture.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// The glyphs from the name's first column to the end of the question row, trailing blanks
// aside, as UTF-8.
std::string typed_line(const PtySession& s) {
    std::string line;
    for (int column = name_column; column <= 80; ++column)
        line += s.cell(question_row, column).text;
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Bytes sent at once, and what the program must show once it has taken them in.
struct Step {
    std::string keys;
    std::string line;                            // as shown, UTF-8
    int column;                                  // of the cursor, on the question row
    CursorShape shape = CursorShape::underline;  // a block in insert mode
};

struct EditCase {
    const char* name;
    std::vector<Step> steps;
    std::string name_line;  // DOOR.SYS line 10 after Enter, bytes of code page 437
};

// Row 25 with the function-key line on: the numbers of F1 to F10 in fields of 8 columns.
const std::string key_labels =
    "1       2       3       4       5       6       7       8       9       10";

const std::string forty = "The quick brown fox jumps over a lazy do";

const EditCase edit_cases[] = {
    {"Home, then a character overwrites the first",
     {{"abc", "abc", 24}, {std::string(keys::home), "abc", 21}, {"X", "Xbc", 22}},
     "XBC"},
    {"Ins inserts with the block cursor until Left leaves insert mode",
     {{"abc", "abc", 24},
      {std::string(keys::home), "abc", 21},
      {std::string(keys::insert), "abc", 21, CursorShape::block},
      {"X", "Xabc", 22, CursorShape::block},
      {std::string(keys::left), "Xabc", 21}},
     "XABC"},
    {"Left arrows, Del and Backspace",
     {{"abcd", "abcd", 25},
      {std::string(keys::left) + std::string(keys::left), "abcd", 23},
      {std::string(keys::del), "abd", 23},
      {std::string(keys::backspace), "ad", 22}},
     "AD"},
    {"Ctrl-Left and Ctrl-Right move by words",
     {{"one two three", "one two three", 34},
      {std::string(keys::ctrl_left), "one two three", 29},
      {std::string(keys::ctrl_left), "one two three", 25},
      {std::string(keys::ctrl_right), "one two three", 29},
      {"X", "one two Xhree", 30}},
     "ONE TWO XHREE"},
    {"st's Insert and Delete",
     {{"abcd", "abcd", 25},
      {std::string(keys::home), "abcd", 21},
      {std::string(keys::st_insert), "abcd", 21, CursorShape::block},
      {"xy", "xyabcd", 23, CursorShape::block},
      {std::string(keys::st_delete), "xybcd", 23, CursorShape::block}},
     "XYBCD"},
    {"PuTTY's Ctrl-Left and Ctrl-Right",
     {{"one two three", "one two three", 34},
      {std::string(keys::putty_ctrl_left), "one two three", 29},
      {std::string(keys::putty_ctrl_left), "one two three", 25},
      {std::string(keys::putty_ctrl_right), "one two three", 29},
      {"X", "one two Xhree", 30}},
     "ONE TWO XHREE"},
    // Sent on its own, Esc is settled by its timeout; typed on at once it would be Alt.
    {"Esc alone erases the line",
     {{"abc", "abc", 24}, {std::string(keys::escape), "", 21}, {"de", "de", 23}},
     "DE"},
    {"a UTF-8 e acute becomes code page 437 82h, kept by the upper-casing",
     {{"Jos\u00e9", "Jos\u00e9", 25}},
     "JOS\x82"},
    {"a paste of 40 characters arrives whole",
     {{forty, forty, 61}},
     "THE QUICK BROWN FOX JUMPS OVER A LAZY DO"},
};

class RunEditingTest : public InTempDir {};

TEST_F(RunEditingTest, KeysEditTheLineOnTheScreenAndInDoorSys) {
    for (const auto& c : edit_cases) {
        SCOPED_TRACE(c.name);
        TempDir run_dir;
        const RunDates dates;
        PtySession s(briskelm_in(run_dir.path()));
        ASSERT_TRUE(wait_for_question(s));

        for (const Step& step : c.steps) {
            SCOPED_TRACE("after " + ::testing::PrintToString(step.keys));
            s.send(step.keys);
            ASSERT_TRUE(s.wait_for(
                [&] {
                    return typed_line(s) == step.line &&
                           s.cursor() == Position{question_row, step.column} &&
                           s.cursor_visible() && s.cursor_shape() == step.shape;
                },
                5s))
                << "line \"" << typed_line(s) << "\", cursor " << s.cursor() << ", "
                << s.cursor_shape() << (s.cursor_visible() ? "" : ", hidden");
        }
        s.send(keys::enter);
        EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));
        EXPECT_TRUE(dates.is_drop_file(read_file(run_dir / "DOOR.SYS"), c.name_line));
    }
}

TEST_F(RunEditingTest, CtrlTShowsTheFunctionKeyLabelsOnRow25) {
    PtySession s(briskelm_in(dir.path()));
    ASSERT_TRUE(wait_for_question(s));
    s.send("ab");
    ASSERT_TRUE(wait_for_row(s, question_row, std::string(question) + "ab"));

    const std::string ctrl_t(1, keys::ctrl('t'));
    s.send(ctrl_t);
    ASSERT_TRUE(wait_for_row(s, 25, key_labels));
    // In the colours of the moment: those of the name being typed.
    ExpectedRow labels;
    for (int key = 1; key <= 10; ++key) {
        labels.text((key - 1) * 8 + 1, std::to_string(key), pc::light_red);
    }
    EXPECT_TRUE(row_is(s, 25, labels));
    EXPECT_TRUE(row_is(s, question_row, text_row(std::string(question) + "ab")));
    EXPECT_EQ(s.cursor(), (Position{question_row, name_column + 2}));

    s.send(ctrl_t);
    ASSERT_TRUE(wait_for_row(s, 25, ""));
    s.send(ctrl_t);
    ASSERT_TRUE(wait_for_row(s, 25, key_labels));
    s.send(keys::enter);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(row_is(s, 25, ExpectedRow())) << "the end of the run clears the labels";
}

// A paste is shown once its keys run out, but it is still placed 16 characters at a time:
// into a full line, 20 characters in one write are two batches refused whole, two bells. The
// cursor's shape still follows insert mode afterwards.
TEST_F(RunEditingTest, APasteIntoAFullLineRingsTheBellOncePerBatch) {
    TempDir run_dir;
    const RunDates dates;
    PtySession s(briskelm_in(run_dir.path()));
    ASSERT_TRUE(wait_for_question(s));
    const std::string full = std::string(254, 'f') + 'g';
    // Behind the 255th character: the line runs on over three row ends.
    const Position behind_the_line{question_row + (name_column - 1 + 255) / 80,
                                   (name_column - 1 + 255) % 80 + 1};
    s.send(full);
    ASSERT_TRUE(
        s.wait_for([&] { return s.cursor() == behind_the_line && s.cursor_visible(); }, 5s));
    EXPECT_EQ(s.bells(), 0);

    s.send(std::string(20, 'x'));
    ASSERT_TRUE(s.wait_for([&] { return s.bells() >= 2; }, 5s));
    s.send(std::string(keys::insert));
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_shape() == CursorShape::block; }, 5s));
    EXPECT_EQ(s.bells(), 2);
    EXPECT_EQ(s.cursor(), behind_the_line);
    EXPECT_EQ(s.cell(behind_the_line.row, behind_the_line.column).text, " ");

    s.send(keys::enter);
    EXPECT_EQ(s.exit_status(5s), ExitStatus::exited(0));
    EXPECT_TRUE(dates.is_drop_file(read_file(run_dir / "DOOR.SYS"), std::string(254, 'F') + 'G'));
}

TEST_F(RunEditingTest, KeysWithoutFunctionRingTheBellOrDoNothing) {
    struct Case {
        const char* name;
        std::string keys;
        int bells;
    };
    const Case cases[] = {
        {"Up", std::string(keys::up), 1},           {"F1", std::string(keys::f1), 0},
        {"Down", std::string(keys::down), 1},       {"Alt-A", std::string(keys::escape) + "a", 1},
        {"F12", std::string(keys::f12), 0},         {"Ctrl-G", "\x07", 1},
        {"Page Up", std::string(keys::page_up), 1},
    };
    PtySession s(briskelm_in(dir.path()));
    ASSERT_TRUE(wait_for_question(s));

    std::string line;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bells_before = std::count(s.received().begin(), s.received().end(), '\a');
        // The letter behind the key shows once the key has been handled.
        line += static_cast<char>('a' + line.size());
        s.send(c.keys + line.back());
        ASSERT_TRUE(s.wait_for([&] { return typed_line(s) == line; }, 5s));
        EXPECT_EQ(std::count(s.received().begin(), s.received().end(), '\a') - bells_before,
                  c.bells);
    }
    EXPECT_EQ(s.bells(), std::count(s.received().begin(), s.received().end(), '\a'));
}

}  // namespace
}  // namespace briskelm::e2e
