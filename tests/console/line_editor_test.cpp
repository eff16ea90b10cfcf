// The line editor over the screen model: keys scripted in, the screen, the cursor shown while
// waiting, the bells and the returned line read back.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/endings.h"
#include "support/fakes.h"

namespace briskelm {
namespace {

using test::RecordingDisplay;
using test::row_text;
using test::ScriptedKeys;
using test::StringOutput;

// The PC keyboard's keys, as character code and scan code.
namespace key {
constexpr PcKey extended(std::uint8_t scan) {
    return PcKey{0, scan};
}
constexpr PcKey ctrl(char c) {
    return PcKey{static_cast<std::uint8_t>(c & 0x1F), 0};
}

inline constexpr PcKey enter{0x0D, 0x1C};
inline constexpr PcKey esc{0x1B, 0x01};
inline constexpr PcKey backspace{0x08, 0x0E};
inline constexpr PcKey tab{0x09, 0x0F};
inline constexpr PcKey ctrl_c{0x03, 0x2E};
inline constexpr PcKey ctrl_break{0, 0};
inline constexpr PcKey left = extended(0x4B);
inline constexpr PcKey right = extended(0x4D);
inline constexpr PcKey home = extended(0x47);
inline constexpr PcKey end = extended(0x4F);
inline constexpr PcKey ctrl_left = extended(0x73);
inline constexpr PcKey ctrl_right = extended(0x74);
inline constexpr PcKey ctrl_end = extended(0x75);
inline constexpr PcKey ins = extended(0x52);
inline constexpr PcKey del = extended(0x53);
}  // namespace key

const std::string prompt = "What is your name? :";
constexpr int prompt_row = 8;
constexpr int anchor_column = 21;  // behind the prompt

// Keys typed ahead: all waiting at once, so they go into one batch.
void type(ScriptedKeys& keys, const std::string& text) {
    keys.type(text);
}
// A key pressed on its own, after the editor has shown everything and waits.
void press(ScriptedKeys& keys, PcKey k) {
    keys.press(k, true);
}

// Typed-ahead texts and keys pressed on their own, in order.
using Script = std::vector<std::variant<std::string, PcKey>>;

void play(ScriptedKeys& keys, const Script& script) {
    for (const auto& step : script) {
        if (const auto* text = std::get_if<std::string>(&step)) {
            type(keys, *text);
        } else {
            press(keys, std::get<PcKey>(step));
        }
    }
}

void expect_row(const Screen& screen, int row, const std::string& text) {
    EXPECT_EQ(row_text(screen, row), text + std::string(screen.width - text.size(), ' '))
        << "row " << row;
}

// The line as a screen shows it, from the anchor, without the blanks behind it.
std::string line_on(const Screen& screen) {
    std::string line = row_text(screen, prompt_row).substr(anchor_column - 1);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Keys that look at the screen model and the redirected output each time the editor takes one,
// whether or not that wait presented the screen: where the batches were placed, and whether
// everything written had reached the operating system before the wait.
class WatchedKeys : public KeyInput {
public:
    WatchedKeys(ScriptedKeys& keys, const Screen& screen, const StringOutput& out)
        : keys_(keys), screen_(screen), out_(out) {}

    bool key_waiting() override { return keys_.key_waiting(); }
    std::optional<PcKey> wait_key() override {
        const std::string line = line_on(screen_);
        if (lines.empty() || lines.back() != line) lines.push_back(line);
        if (!out_.pending.empty()) ++waits_with_output_held;
        return keys_.wait_key();
    }
    void discard_waiting() override { keys_.discard_waiting(); }
    bool redirected() const override { return keys_.redirected(); }

    std::vector<std::string> lines;  // the line at each key taken, leaving out repeats
    int waits_with_output_held = 0;

private:
    ScriptedKeys& keys_;
    const Screen& screen_;
    const StringOutput& out_;
};

// What was on screen each time the editor waited for a key.
class PresentsDisplay : public RecordingDisplay {
public:
    void present(const Screen& screen) override {
        RecordingDisplay::present(screen);
        presented.push_back(screen);
    }
    std::vector<Screen> presented;  // every screen presented, in order
};

class LineEditorTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(false); }

    // A screen as the program leaves it before editing: cleared, the prompt on row 8.
    void prepare(bool output_redirected) {
        console.start_console(output_redirected);
        console.clear_screen();
        console.locate(prompt_row, 1);
        console.write_text(prompt);
    }

    Text edit(KeyInput& input) { return edit_line(console, input); }
    Text edit() { return edit(keys); }

    // The line as shown at each wait, from the anchor, leaving out repeats of the same state.
    std::vector<std::string> shown_lines() const {
        std::vector<std::string> shown;
        for (const Screen& screen : display.presented) {
            const std::string line = line_on(screen);
            if (shown.empty() || shown.back() != line) shown.push_back(line);
        }
        return shown;
    }

    const HardwareCursor& cursor_at_last_wait() const { return display.presented.back().cursor; }

    void expect_console_at(int row, int column) const {
        EXPECT_EQ(console.cursor_row(), row);
        EXPECT_EQ(console.cursor_column(), column);
    }

    Screen screen{25, 80};
    PresentsDisplay display;
    StringOutput out;
    Console console{screen, display, out};
    ScriptedKeys keys;         // the keyboard
    ScriptedKeys piped{true};  // a redirected standard input
};

// Editing keys on a line within one row: the line returned, the row shown, where the cursor
// stood when Enter was pressed, the bells.
struct EditCase {
    const char* name;
    Script script;  // Enter follows, pressed on its own
    std::string line;
    std::size_t cursor;
    int bells = 0;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

const std::string words = "one, two  three";  // words start at 0, 5 and 10

const EditCase edit_cases[] = {
    {"OverwriteAtTheCursor", {"abc", key::home, "XY"}, "XYc", 2},
    {"OverwritePastTheEndLengthens", {"abc", key::left, "XYZ"}, "abXYZ", 5},
    {"InsertAtTheCursor", {"abc", key::home, key::ins, "XY"}, "XYabc", 2},
    {"CtrlRTogglesInsertLikeIns", {"abc", key::left, key::ctrl('R'), "X"}, "abXc", 3},
    {"InsTwiceOverwritesAgain", {"abc", key::home, key::ins, key::ins, "X"}, "Xbc", 1},
    {"BackspaceDeletesLeftOfTheCursor", {"abc", key::left, key::backspace}, "ac", 1},
    {"BackspaceAtTheStartDeletesUnderTheCursor", {"abc", key::home, key::backspace}, "bc", 0},
    {"CtrlHIsBackspace", {"abc", key::ctrl('H')}, "ab", 2},
    {"BackspaceOnAnEmptyLineDoesNothing", {key::backspace}, "", 0},
    {"BackspaceKeepsInsertMode",
     {"abcd", key::left, key::left, key::ins, key::backspace, "X"},
     "aXcd",
     2},
    {"DelDeletesUnderTheCursor", {"abc", key::home, key::del}, "bc", 0},
    {"DelBehindTheEndDoesNothing", {"abc", key::del}, "abc", 3},
    {"DelKeepsInsertMode", {"abcd", key::home, key::ins, key::del, "X"}, "Xbcd", 1},
    {"RightAtTheEndTypesABlank", {"abc", key::right}, "abc ", 4},
    {"RightInsideTheLineMoves", {"abc", key::home, key::right, key::right, "X"}, "abX", 3},
    {"CtrlBackslashIsRight", {"abc", key::home, key::ctrl('\\'), "X"}, "aXc", 2},
    {"LeftAtTheStartDoesNothing", {"abc", key::home, key::left, "X"}, "Xbc", 1},
    {"CtrlBracketIsLeft", {"abc", key::ctrl(']'), "X"}, "abX", 3},
    {"EndGoesBehindTheLastCharacter", {"abc", key::home, key::end, "X"}, "abcX", 4},
    {"CtrlNIsEnd", {"abc", key::home, key::ctrl('N'), "X"}, "abcX", 4},
    {"CtrlKIsHome", {"abc", key::ctrl('K'), "X"}, "Xbc", 1},
    {"TabFromThreeTypesFiveBlanks", {"abc", key::tab}, "abc     ", 8},
    {"TabFromEightTypesEight", {"abcdefgh", key::tab}, "abcdefgh        ", 16},
    {"TabOverwritesWhenInsertIsOff", {"abcdefghij", key::home, key::tab}, "        ij", 8},
    {"TabInsertsWhenInsertIsOn",
     {"abcd", key::home, key::right, key::ins, key::tab},
     "a       bcd",
     8},
    {"CtrlIIsTab", {"a", key::ctrl('I')}, "a       ", 8},
    {"EscErasesTheLine", {"abc", key::esc}, "", 0},
    {"EscFromInsideTheLine", {"abcdef", key::home, key::right, key::esc, "x"}, "x", 1},
    {"CtrlUErasesTheLine", {"abc", key::ctrl('U'), "d"}, "d", 1},
    {"CtrlEErasesToTheEnd", {"abcdef", key::home, key::right, key::right, key::ctrl('E')}, "ab", 2},
    {"CtrlEndErasesToTheEnd", {"abcdef", key::left, key::ctrl_end}, "abcde", 5},
    {"WordLeftFromTheEnd", {words, key::ctrl_left}, words, 10},
    {"WordLeftTwice", {words, key::ctrl_left, key::ctrl_left}, words, 5},
    {"WordLeftToTheStart", {words, key::ctrl_left, key::ctrl_left, key::ctrl_left}, words, 0},
    {"WordLeftAtTheStartStays", {words, key::home, key::ctrl('B')}, words, 0},
    {"WordLeftFromInsideAWord", {"one two", key::left, key::ctrl('B')}, "one two", 4},
    {"WordRightFromTheStart", {words, key::home, key::ctrl_right}, words, 5},
    {"WordRightTwice", {words, key::home, key::ctrl_right, key::ctrl('F')}, words, 10},
    {"WordRightToTheEnd",
     {words, key::home, key::ctrl_right, key::ctrl_right, key::ctrl_right},
     words,
     15},
    {"WordRightAtTheEndDoesNotLengthen", {words, key::ctrl_right}, words, 15},
    {"HighBytesSeparateWords",
     {"ab\x82"
      "cd",
      key::ctrl_left},
     "ab\x82"
     "cd",
     3},
    {"CharacterFDIsConsumed",
     {"ab\xFD"
      "c"},
     "abc",
     3},
    {"ControlCodesThatAreCharacters",
     {"\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A"},
     "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A",
     11},
    {"HighAndDeleteCharacters", {"\x7F\x80\xE0\xF0\xFE\xFF"}, "\x7F\x80\xE0\xF0\xFE\xFF", 6},
    {"CtrlTKeepsTheLineAndInsertMode",
     {"abc", key::home, key::ins, key::ctrl('T'), "X"},
     "Xabc",
     1},
};

class LineEditorKeysTest : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditorKeysTest, LineScreenAndCursor) {
    const EditCase& c = GetParam();
    play(keys, c.script);
    press(keys, key::enter);

    EXPECT_EQ(edit(), c.line);
    expect_row(screen, prompt_row, prompt + c.line);
    EXPECT_EQ(cursor_at_last_wait().row, prompt_row);
    EXPECT_EQ(cursor_at_last_wait().column, anchor_column + static_cast<int>(c.cursor));
    EXPECT_EQ(display.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorKeysTest, ::testing::ValuesIn(edit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys that leave insert mode before they act: Ins is pressed, then the key, then X is
// typed. Where the key leaves the cursor inside the line, X overwrites and the line shows it;
// at the end of the line inserting and overwriting give the same line, and only the cursor
// shape tells: the insert shape while waiting for the key, the underline from then on. Enter
// and break end the editing, so nothing is left to show what they do to the mode.
struct LeavesInsertCase {
    const char* name;
    Script before;  // before Ins
    PcKey key;
    std::string line;
    std::size_t cursor;  // when Enter was pressed
    friend void PrintTo(const LeavesInsertCase& c, std::ostream* os) { *os << c.name; }
};

const LeavesInsertCase leaves_insert_cases[] = {
    {"Home", {"abc"}, key::home, "Xbc", 1},
    {"CtrlK", {"abc"}, key::ctrl('K'), "Xbc", 1},
    {"End", {"abc", key::home}, key::end, "abcX", 4},
    {"CtrlN", {"abc", key::home}, key::ctrl('N'), "abcX", 4},
    {"Left", {"abc"}, key::left, "abX", 3},
    {"CtrlBracket", {"abc"}, key::ctrl(']'), "abX", 3},
    {"RightInsideTheLine", {"abc", key::home}, key::right, "aXc", 2},
    {"RightAtTheEnd", {"abc"}, key::right, "abc X", 5},
    {"CtrlBackslashInsideTheLine", {"abc", key::home}, key::ctrl('\\'), "aXc", 2},
    {"CtrlBackslashAtTheEnd", {"abc"}, key::ctrl('\\'), "abc X", 5},
    {"WordLeft", {"one two"}, key::ctrl_left, "one Xwo", 5},
    {"CtrlB", {"one two"}, key::ctrl('B'), "one Xwo", 5},
    {"WordRightInsideTheLine", {"one two", key::home}, key::ctrl_right, "one Xwo", 5},
    {"WordRightAtTheEnd", {"one two"}, key::ctrl_right, "one twoX", 8},
    {"CtrlF", {"one two"}, key::ctrl('F'), "one twoX", 8},
    {"CtrlEnd", {"abcdef", key::home, key::right}, key::ctrl_end, "aX", 2},
    {"CtrlE", {"abcdef", key::home, key::right}, key::ctrl('E'), "aX", 2},
    {"Esc", {"abc"}, key::esc, "X", 1},
    {"CtrlU", {"abc"}, key::ctrl('U'), "X", 1},
    {"CtrlJ", {"abc", key::home}, key::ctrl('J'), "Xbc", 1},
};

class LineEditorLeavesInsertModeTest : public LineEditorTest,
                                       public ::testing::WithParamInterface<LeavesInsertCase> {};

TEST_P(LineEditorLeavesInsertModeTest, LineAndCursorShape) {
    const LeavesInsertCase& c = GetParam();
    play(keys, c.before);
    press(keys, key::ins);
    press(keys, c.key);
    press(keys, PcKey{'X', 0});
    press(keys, key::enter);

    EXPECT_EQ(edit(), c.line);
    expect_row(screen, prompt_row, prompt + c.line);
    EXPECT_EQ(cursor_at_last_wait().row, prompt_row);
    EXPECT_EQ(cursor_at_last_wait().column, anchor_column + static_cast<int>(c.cursor));
    EXPECT_EQ(display.bells, 0);
    // Each of the last three keys is waited for with one present: the waits for the key, for X
    // and for Enter are the last three presents.
    ASSERT_GE(display.presented.size(), 3u);
    std::vector<int> start_lines;
    for (std::size_t i = display.presented.size() - 3; i < display.presented.size(); ++i) {
        start_lines.push_back(display.presented[i].cursor.start_line);
    }
    EXPECT_EQ(start_lines, (std::vector<int>{4, 7, 7}));
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorLeavesInsertModeTest,
                         ::testing::ValuesIn(leaves_insert_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys without function: a bell or nothing, and no other change (not even to insert mode).
struct NoFunctionCase {
    const char* name;
    PcKey key;
    int bells;
    friend void PrintTo(const NoFunctionCase& c, std::ostream* os) { *os << c.name; }
};

const NoFunctionCase no_function_cases[] = {
    {"CtrlG", key::ctrl('G'), 1},          {"CtrlL", key::ctrl('L'), 1},
    {"CtrlCaret", key::ctrl('^'), 1},      {"CtrlUnderscore", key::ctrl('_'), 1},
    {"Up", key::extended(0x48), 1},        {"Down", key::extended(0x50), 1},
    {"CtrlHome", key::extended(0x77), 1},  {"CtrlPgDn", key::extended(0x76), 1},
    {"PgUp", key::extended(0x49), 1},      {"PgDn", key::extended(0x51), 1},
    {"CtrlPgUp", key::extended(0x84), 1},  {"ShiftTab", key::extended(0x0F), 1},
    {"Ctrl2", key::extended(0x03), 1},     {"CtrlPrtSc", key::extended(0x72), 1},
    {"Alt1", key::extended(0x78), 1},      {"Alt0", key::extended(0x81), 1},
    {"AltHyphen", key::extended(0x82), 1}, {"AltEquals", key::extended(0x83), 1},
    {"ShiftF1", key::extended(0x54), 1},   {"CtrlF5", key::extended(0x62), 1},
    {"AltF10", key::extended(0x71), 1},    {"ShiftF11", key::extended(0x87), 1},
    {"AltF12", key::extended(0x8C), 1},    {"AltQ", key::extended(0x10), 1},
    {"AltP", key::extended(0x19), 1},      {"AltA", key::extended(0x1E), 1},
    {"AltL", key::extended(0x26), 1},      {"AltZ", key::extended(0x2C), 1},
    {"AltM", key::extended(0x32), 1},      {"F1", key::extended(0x3B), 0},
    {"F10", key::extended(0x44), 0},       {"F11", key::extended(0x85), 0},
    {"F12", key::extended(0x86), 0},       {"AltBackspace", key::extended(0x0E), 0},
    {"AltEnter", key::extended(0x1C), 0},  {"CtrlUp", key::extended(0x8D), 0},
    {"AltComma", key::extended(0x33), 0},  {"CharacterFD", PcKey{0xFD, 0}, 0},
};

class LineEditorNoFunctionKeysTest : public LineEditorTest,
                                     public ::testing::WithParamInterface<NoFunctionCase> {};

TEST_P(LineEditorNoFunctionKeysTest, ChangeNothingElse) {
    const NoFunctionCase& c = GetParam();
    play(keys, {"abc", key::home, key::ins, c.key, "X"});
    press(keys, key::enter);

    EXPECT_EQ(edit(), "Xabc");
    expect_row(screen, prompt_row, prompt + "Xabc");
    EXPECT_EQ(display.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorNoFunctionKeysTest, ::testing::ValuesIn(no_function_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 255-byte limit: what does not fit is refused whole, with the bell.
struct LimitCase {
    const char* name;
    std::size_t length;  // typed first, in batches
    Script script;
    std::size_t expected_length;
    int bells;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

const LimitCase limit_cases[] = {
    {"CharacterAt255Refused", 255, {key::right, "b"}, 255, 2},
    {"InsertIntoAFullLineRefused", 255, {key::home, key::ins, "x"}, 255, 1},
    {"OverwriteInsideAFullLineAccepted", 255, {key::home, "xy"}, 255, 0},
    {"BatchOfEightAt250RefusedWhole", 250, {key::ctrl('A'), "2345678"}, 250, 1},
    {"BatchOfFiveAt250Fits", 250, {key::ctrl('A'), "2345"}, 255, 0},
    {"RightAtTheEndOf255Refused", 255, {key::right}, 255, 1},
    {"TabThatWouldPass255Refused", 250, {key::tab}, 250, 1},
    {"TabThatFitsAccepted", 247, {key::tab}, 248, 0},
};

class LineEditorLimitTest : public LineEditorTest,
                            public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LineEditorLimitTest, RefusesWhatDoesNotFit) {
    const LimitCase& c = GetParam();
    type(keys, std::string(c.length, 'a'));
    play(keys, c.script);
    press(keys, key::enter);

    const Text line = edit();
    EXPECT_EQ(line.size(), c.expected_length);
    EXPECT_EQ(display.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(Limit, LineEditorLimitTest, ::testing::ValuesIn(limit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, RefusedBatchLeavesLineAndScreenAsTheyWere) {
    type(keys, std::string(250, 'a'));
    press(keys, {'1', 0});  // a batch of eight: 1 then 2345678 typed ahead
    type(keys, "2345678");
    press(keys, key::enter);

    const Text line = edit();
    EXPECT_EQ(line, std::string(250, 'a'));
    // 60 on row 8, 80 on rows 9 and 10, the last 30 on row 11 with the cursor behind them.
    expect_row(screen, 11, std::string(30, 'a'));
    EXPECT_EQ(cursor_at_last_wait().row, 11);
    EXPECT_EQ(cursor_at_last_wait().column, 31);
}

TEST_F(LineEditorTest, OverwriteInsideAFullLineShowsTheNewCharacters) {
    type(keys, std::string(255, 'a'));
    press(keys, key::home);
    type(keys, "xy");
    press(keys, key::enter);

    EXPECT_EQ(edit(), "xy" + std::string(253, 'a'));
    expect_row(screen, prompt_row, prompt + "xy" + std::string(58, 'a'));
}

// The right-edge rule: the cursor never rests behind column 80.
TEST_F(LineEditorTest, LineFillingColumn80PutsTheCursorOnTheNextRow) {
    type(keys, std::string(60, 'n'));
    press(keys, key::enter);

    EXPECT_EQ(edit(), std::string(60, 'n'));
    EXPECT_EQ(cursor_at_last_wait().row, prompt_row + 1);
    EXPECT_EQ(cursor_at_last_wait().column, 1);
    expect_row(screen, prompt_row + 1, "");
    // The end of line that line input writes next leaves one empty row.
    expect_console_at(prompt_row + 1, 1);
}

TEST_F(LineEditorTest, OutputEndingInColumn80StartsTheLineOnTheNextRow) {
    console.locate(prompt_row, 1);
    console.write_text(std::string(80, '-'));  // leaves a pending wrap
    type(keys, "ab");
    press(keys, key::enter);

    EXPECT_EQ(edit(), "ab");
    expect_row(screen, prompt_row, std::string(80, '-'));
    expect_row(screen, prompt_row + 1, "ab");
}

TEST_F(LineEditorTest, FullLastRowOfTheWindowScrollsAtOnce) {
    console.locate(24, 1);
    console.write_text(std::string(70, '-'));
    type(keys, "0123456789");
    press(keys, key::enter);

    EXPECT_EQ(edit(), "0123456789");
    expect_row(screen, 23, std::string(70, '-') + "0123456789");
    expect_row(screen, 24, "");
    EXPECT_EQ(cursor_at_last_wait().row, 24);
    EXPECT_EQ(cursor_at_last_wait().column, 1);
}

TEST_F(LineEditorTest, LineRunningPastTheWindowScrollsWithItsAnchor) {
    console.locate(24, 61);
    type(keys, std::string(20, 'a') + std::string(10, 'b'));
    press(keys, key::home);
    type(keys, "X");
    press(keys, key::enter);

    EXPECT_EQ(edit(), "X" + std::string(19, 'a') + std::string(10, 'b'));
    expect_row(screen, 23, std::string(60, ' ') + "X" + std::string(19, 'a'));
    expect_row(screen, 24, std::string(10, 'b'));
    EXPECT_EQ(cursor_at_last_wait().row, 23);
    EXPECT_EQ(cursor_at_last_wait().column, 62);
}

// A line over two rows: 60 characters on row 8, 10 on row 9. The word "BCdddd" runs over the
// row end.
class LineEditorTwoRowTest : public LineEditorTest {
protected:
    void SetUp() override {
        LineEditorTest::SetUp();
        type(keys, first + second);
    }
    const std::string first = std::string(58, 'a') + " B";
    const std::string second = "Cdddd eeee";
};

struct TwoRowCase {
    const char* name;
    Script script;
    int row;  // of the cursor when Enter was pressed
    int column;
    friend void PrintTo(const TwoRowCase& c, std::ostream* os) { *os << c.name; }
};

const TwoRowCase two_row_cases[] = {
    {"End", {}, 9, 11},
    {"Home", {key::home}, 8, 21},
    {"LeftFromColumn1GoesToColumn80Above",
     {key::left, key::left, key::left, key::left, key::left, key::left, key::left, key::left,
      key::left, key::left, key::left},
     8,
     80},
    {"RightFromColumn80GoesToColumn1Below", {key::ctrl_left, key::ctrl_left, key::right}, 9, 1},
    {"WordLeftAcrossTheRowEnd", {key::ctrl_left, key::ctrl_left}, 8, 80},
    {"WordRightAcrossTheRowEnd", {key::home, key::ctrl_right, key::ctrl_right}, 9, 7},
};

class LineEditorTwoRowMovesTest : public LineEditorTwoRowTest,
                                  public ::testing::WithParamInterface<TwoRowCase> {};

TEST_P(LineEditorTwoRowMovesTest, CursorAndUnchangedRows) {
    const TwoRowCase& c = GetParam();
    play(keys, c.script);
    press(keys, key::enter);

    EXPECT_EQ(edit(), first + second);
    expect_row(screen, prompt_row, prompt + first);
    expect_row(screen, prompt_row + 1, second);
    EXPECT_EQ(cursor_at_last_wait().row, c.row);
    EXPECT_EQ(cursor_at_last_wait().column, c.column);
}

INSTANTIATE_TEST_SUITE_P(Moves, LineEditorTwoRowMovesTest, ::testing::ValuesIn(two_row_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Right from the start to the end, one key at a time. Stepping off column 80 puts the cursor on
// column 1 of row 9 at once, writing the C under it again; Enter then writes the rest of the
// line once more, so only the screens shown while waiting tell whether a cell was lost.
TEST_F(LineEditorTwoRowTest, RightAcrossTheRowEndKeepsEveryCharacterShown) {
    const std::size_t length = first.size() + second.size();
    press(keys, key::home);
    for (std::size_t i = 0; i < length; ++i) press(keys, key::right);
    press(keys, key::enter);

    EXPECT_EQ(edit(), first + second);
    // The characters typed ahead are waited for without a present; then one present at the wait
    // for Home and one with the cursor on each index.
    ASSERT_EQ(display.presented.size(), 1 + length + 1);
    for (std::size_t i = 0; i <= length; ++i) {
        SCOPED_TRACE("cursor on index " + std::to_string(i));
        const Screen& shown = display.presented[1 + i];
        expect_row(shown, prompt_row, prompt + first);
        expect_row(shown, prompt_row + 1, second);
        const int column = anchor_column + static_cast<int>(i);
        EXPECT_EQ(shown.cursor.row, column <= screen.width ? prompt_row : prompt_row + 1);
        EXPECT_EQ(shown.cursor.column, column <= screen.width ? column : column - screen.width);
    }
}

TEST_F(LineEditorTwoRowTest, BackspaceAtColumn1PullsTheRestBack) {
    for (int i = 0; i < 10; ++i) press(keys, key::left);  // onto C, column 1 of row 9
    press(keys, key::backspace);
    press(keys, key::enter);

    EXPECT_EQ(edit(), std::string(58, 'a') + " " + second);
    expect_row(screen, prompt_row, prompt + std::string(58, 'a') + " C");
    expect_row(screen, prompt_row + 1, "dddd eeee");
    EXPECT_EQ(cursor_at_last_wait().row, prompt_row);
    EXPECT_EQ(cursor_at_last_wait().column, 80);
}

TEST_F(LineEditorTwoRowTest, EraseFromTheStartClearsBothRows) {
    press(keys, key::home);
    press(keys, key::ctrl('E'));
    press(keys, key::enter);

    EXPECT_EQ(edit(), "");
    expect_row(screen, prompt_row, prompt);
    expect_row(screen, prompt_row + 1, "");
    EXPECT_EQ(cursor_at_last_wait().column, anchor_column);
}

TEST_F(LineEditorTwoRowTest, EnterOnTheFirstRowLeavesTheConsoleBehindTheText) {
    press(keys, key::home);
    press(keys, key::enter);

    EXPECT_EQ(edit(), first + second);
    expect_console_at(prompt_row + 1, 11);
}

TEST_F(LineEditorTest, EnterInsideTheLineAcceptsAllOfIt) {
    type(keys, "John Smith");
    press(keys, key::home);
    press(keys, key::enter);

    EXPECT_EQ(edit(), "John Smith");
    expect_row(screen, prompt_row, prompt + "John Smith");
    expect_console_at(prompt_row, anchor_column + 10);
    EXPECT_TRUE(screen.cursor.hidden());
}

// Break: the line is dropped and the run ends, with the cursor behind the text.
struct BreakCase {
    const char* name;
    PcKey key;
    friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
};

class LineEditorBreakTest : public LineEditorTest,
                            public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineEditorBreakTest, EndsWithTheCursorBehindTheText) {
    type(keys, "abc");
    press(keys, key::home);
    type(keys, "xy");
    keys.press(GetParam().key);  // typed ahead with xy: the batch is placed first

    EXPECT_THROW(edit(), BreakEnding);
    expect_row(screen, prompt_row, prompt + "xyc");
    expect_console_at(prompt_row, anchor_column + 3);
    EXPECT_TRUE(screen.cursor.hidden());
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorBreakTest,
                         ::testing::Values(BreakCase{"CtrlC", key::ctrl_c},
                                           BreakCase{"CtrlBreak", key::ctrl_break}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, BreakBehindALineEndingInColumn80MovesToTheNextRow) {
    type(keys, std::string(60, 'n'));
    press(keys, key::home);
    press(keys, key::ctrl_c);

    EXPECT_THROW(edit(), BreakEnding);
    expect_console_at(prompt_row + 1, 1);
}

// Cursor shapes while waiting: the underline (start line 7) and, in insert mode, the lower
// half (start line 4); hidden again once a key is taken.
TEST_F(LineEditorTest, CursorShapeFollowsInsertMode) {
    type(keys, "abc");
    press(keys, key::ins);
    press(keys, key::ctrl('J'));
    press(keys, key::ctrl('R'));
    press(keys, key::home);
    press(keys, key::enter);

    edit();
    std::vector<int> start_lines;
    for (const Screen& shown : display.presented) {
        if (shown.cursor.row == prompt_row && shown.cursor.column == anchor_column + 3) {
            start_lines.push_back(shown.cursor.start_line);
        }
    }
    // At the waits for Ins, Ctrl-J, Ctrl-R and Home; Enter's wait stands at the anchor.
    EXPECT_EQ(start_lines, (std::vector<int>{7, 4, 7, 4}));
    EXPECT_EQ(cursor_at_last_wait().start_line, 7);
    EXPECT_EQ(cursor_at_last_wait().end_line, 7);
    EXPECT_TRUE(screen.cursor.hidden());
}

TEST_F(LineEditorTest, CtrlTTogglesTheFunctionKeyLine) {
    type(keys, "abc");
    press(keys, key::ctrl('T'));
    press(keys, key::enter);

    EXPECT_EQ(edit(), "abc");
    expect_row(screen, 25,
               "1       2       3       4       5       6       7       8       9       10      ");
    EXPECT_TRUE(console.function_key_line());
    EXPECT_EQ(cursor_at_last_wait().row, prompt_row);
    EXPECT_EQ(cursor_at_last_wait().column, anchor_column + 3);

    press(keys, key::ctrl('T'));
    press(keys, key::enter);
    EXPECT_EQ(edit(), "");
    expect_row(screen, 25, "");
    EXPECT_FALSE(console.function_key_line());
}

// The typed-ahead batch: up to 16 characters placed together, with one redraw.
TEST_F(LineEditorTest, KeysTypedOneByOneAreEachShown) {
    keys.type("abc", true);
    press(keys, key::enter);

    edit();
    EXPECT_EQ(shown_lines(), (std::vector<std::string>{"", "a", "ab", "abc"}));
}

TEST_F(LineEditorTest, TypedAheadKeysArePlacedSixteenAtATime) {
    type(keys, "abcdefghijklmnopqrst");
    keys.press(key::enter);
    WatchedKeys watched(keys, screen, out);

    EXPECT_EQ(edit(watched), "abcdefghijklmnopqrst");
    EXPECT_EQ(watched.lines, (std::vector<std::string>{"", "abcdefghijklmnop"}));
}

// The screen is presented only when the editor is about to wait for a key that is not there:
// a paste costs one present, not one per key.
TEST_F(LineEditorTest, APasteIsPresentedOnceItsKeysRunOut) {
    const std::string paste = std::string(200, 'p') + std::string(55, 'q');
    type(keys, paste);
    press(keys, key::enter);

    EXPECT_EQ(edit(), paste);
    ASSERT_EQ(display.presented.size(), 1u);
    const Screen& shown = display.presented.front();
    EXPECT_EQ(line_on(shown), paste.substr(0, 80 - anchor_column + 1));
    const int behind = anchor_column - 1 + static_cast<int>(paste.size());  // 0-based offset
    EXPECT_EQ(shown.cursor.row, prompt_row + behind / 80);
    EXPECT_EQ(shown.cursor.column, behind % 80 + 1);
    EXPECT_FALSE(shown.cursor.hidden());
}

TEST_F(LineEditorTest, KeyThatIsNotACharacterPlacesTheBatchFirst) {
    type(keys, "abc");
    keys.press(key::home);
    type(keys, "X");
    keys.press(key::enter);

    EXPECT_EQ(edit(), "Xbc");
}

// Redirected standard input: every byte a key, with the same control codes.
struct PipedCase {
    const char* name;
    std::string bytes;
    std::string line;
    friend void PrintTo(const PipedCase& c, std::ostream* os) { *os << c.name; }
};

const PipedCase piped_cases[] = {
    {"CarriageReturnIsEnter", "ab\rcd", "ab"},
    {"EscErasesTheLine",
     "abc\x1b"
     "d\r",
     "d"},
    {"LineFeedOnlyClearsInsertMode", "abc\x1d\x12\nX\r", "abX"},
    {"InsertModeWithoutLineFeed", "abc\x1d\x12X\r", "abXc"},
    {"ByteFDIsACharacter", "a\xFD\r", "a\xFD"},
    {"ControlCodesThatAreCharacters", "\x01z\x1a\r", "\x01z\x1a"},
    {"BackspaceByte", "abc\b\r", "ab"},
    {"BellByte",
     "ab\x07"
     "c\r",
     "abc"},
};

class LineEditorPipedTest : public LineEditorTest,
                            public ::testing::WithParamInterface<PipedCase> {};

TEST_P(LineEditorPipedTest, EditsLikeTheKeyboard) {
    const PipedCase& c = GetParam();
    piped.type(c.bytes);

    EXPECT_EQ(edit(piped), c.line);
    expect_row(screen, prompt_row, prompt + c.line);
}

INSTANTIATE_TEST_SUITE_P(Bytes, LineEditorPipedTest, ::testing::ValuesIn(piped_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, PipedInputStopsAtEnter) {
    piped.type("ab\rcd");
    edit(piped);
    EXPECT_EQ(piped.keys.size(), 2u);
}

TEST_F(LineEditorTest, EndOfPipedInputRaisesError62BehindTheText) {
    piped.type("abcd\x0b");  // Ctrl-K: the cursor to the start

    try {
        edit(piped);
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.key(), error::input_past_end_of_file);
    }
    expect_row(screen, prompt_row, prompt + "abcd");
    expect_console_at(prompt_row, anchor_column + 4);
}

TEST_F(LineEditorTest, EndOfPipedInputPlacesTheBatchFirst) {
    piped.type("abc");

    EXPECT_THROW(edit(piped), RunTimeError);
    expect_row(screen, prompt_row, prompt + "abc");
}

TEST_F(LineEditorTest, PipedInputBreaksOnCtrlCAndOnSigint) {
    piped.type(
        "ab\x03"
        "cd\r");
    EXPECT_THROW(edit(piped), BreakEnding);
    expect_row(screen, prompt_row, prompt + "ab");

    // SIGINT from outside reaches the editor as Ctrl-Break, also while the input is piped.
    ScriptedKeys interrupted{true};
    interrupted.type("xy");
    interrupted.press(key::ctrl_break);
    interrupted.type("z\r");
    console.place_cursor(prompt_row + 1, 1);
    EXPECT_THROW(edit(interrupted), BreakEnding);
    expect_row(screen, prompt_row + 1, "xy");
}

TEST_F(LineEditorTest, PipedInputIsPlacedSixteenAtATime) {
    piped.type("abcdefghijklmnopqrst\r");
    WatchedKeys watched(piped, screen, out);

    EXPECT_EQ(edit(watched), "abcdefghijklmnopqrst");
    EXPECT_EQ(watched.lines, (std::vector<std::string>{"", "abcdefghijklmnop"}));
}

// A pipe that has no byte ready yet: the screen is presented for the wait, but the batch stays
// unplaced, as it does for a file; only a full batch or a non-character places it.
TEST_F(LineEditorTest, PipedInputPresentsWhileThePipeIsEmptyWithoutPlacingTheBatch) {
    piped.type("abcdefghijklmnopqrs");
    piped.press(PcKey{'t', 0}, true);
    piped.press(PcKey{'\r', 0}, true);

    EXPECT_EQ(edit(piped), "abcdefghijklmnopqrst");
    EXPECT_EQ(shown_lines(), (std::vector<std::string>{"abcdefghijklmnop"}));
    EXPECT_EQ(display.presented.size(), 2u);
}

// Standard output redirected: the editing shows on the screen, the accepted line goes to the
// output.
class LineEditorRedirectedOutputTest : public LineEditorTest {
protected:
    void SetUp() override { prepare(true); }
};

TEST_F(LineEditorRedirectedOutputTest, KeyboardEditingShowsAndTheLineGoesToTheOutput) {
    type(keys, "abc");
    press(keys, key::home);
    press(keys, key::enter);

    EXPECT_EQ(edit(), "abc");
    expect_row(screen, prompt_row, "abc");  // the prompt went to the output, not the screen
    EXPECT_EQ(out.all(), prompt + "abc");
}

TEST_F(LineEditorRedirectedOutputTest, PipedInputShowsNothingAndMovesNoCursor) {
    const Screen before = screen;
    const int row = console.cursor_row();
    const int column = console.cursor_column();
    piped.type("abc\x1d\x12X\r");

    EXPECT_EQ(edit(piped), "abXc");
    EXPECT_EQ(screen.cells, before.cells);
    EXPECT_EQ(screen.cursor, before.cursor);
    expect_console_at(row, column);
    EXPECT_EQ(out.all(), prompt + "abXc");
}

// Whatever was written reaches standard output before the editor waits: at every byte of a
// redirected input, which has nothing shown to save, and before a keyboard wait that blocks.
TEST_F(LineEditorRedirectedOutputTest, OutputIsFlushedBeforeAWaitThatMayBlock) {
    piped.type("abc\r");
    WatchedKeys watched_pipe(piped, screen, out);
    EXPECT_EQ(edit(watched_pipe), "abc");
    EXPECT_EQ(watched_pipe.waits_with_output_held, 0);

    console.write_text(prompt);
    keys.type("ab", true);
    press(keys, key::enter);
    WatchedKeys watched_keyboard(keys, screen, out);
    EXPECT_EQ(edit(watched_keyboard), "ab");
    EXPECT_EQ(watched_keyboard.waits_with_output_held, 0);
}

TEST_F(LineEditorRedirectedOutputTest, EndOfPipedInputRaisesError62) {
    piped.type("abc");

    EXPECT_THROW(edit(piped), RunTimeError);
    EXPECT_EQ(out.all(), prompt);
}

}  // namespace
}  // namespace briskelm
