// Line input over the screen model and scripted keys: the prompt, the refusal rows of a line
// that does not hold the fields asked for, the line accepted after them, the variables, and the
// endings that leave the variables as they were.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/endings.h"
#include "support/console_rig.h"
#include "support/fakes.h"

namespace briskelm {
namespace {

using test::ConsoleRig;
using test::ScriptedKeys;
using test::trimmed_rows;

constexpr PcKey enter{0x0D, 0x1C};
constexpr PcKey ctrl_c{0x03, 0x2E};

// The one message line input asks for itself; any other key would be a fault here.
Text message_text(ErrorKey key) {
    return key == 0x8000 ? "Redo from start" : "unexpected message";
}

// Each line typed ahead and ended with Enter.
void type_lines(ScriptedKeys& keys, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        keys.type(line);
        keys.press(enter);
    }
}

// A Console over a screen model and scripted keys, wired as the program wires line input.
struct InputRig {
    explicit InputRig(ConsoleRig::Options console = {}, bool redirected_input = false)
        : rig(console), keys(redirected_input) {}
    ConsoleRig rig;
    ScriptedKeys keys;
    LineInput input{rig.console, keys, message_text};
};

// The arguments of one call of read_line_input.
struct Call {
    Text prompt;
    bool question_mark;
    bool end_line_after;
    std::size_t field_count;
};
// The program's own call, behind its question.
const Call program_call{"", false, true, 1};
// A call of two fields whose prompt has its question mark and no line end. Made here, not in the
// table: g++ 12 at -O3 reports a false -Wmaybe-uninitialized for a prompt built in the table.
const Call values_call{"Values", true, false, 2};
const Text question = "What is your name? :";

TEST(LineInputTest, RefusedLinesAreAskedForAgainBelowTheirRefusal) {
    struct Case {
        const char* name;
        Text before;  // written by the caller in front of the call
        Call call;
        std::vector<std::string> lines;
        std::vector<std::string> rows;  // from row 1
        std::pair<int, int> cursor;     // row and column afterwards
        std::vector<Text> fields;
    };
    const Case cases[] = {
        {"the program's call, accepted at once",
         question,
         program_call,
         {"John Smith"},
         {question + "John Smith", ""},
         {2, 1},
         {"John Smith"}},
        {"the program's call, a name with a comma refused",
         question,
         program_call,
         {"Smith, John", "John Smith"},
         {question + "Smith, John", "", "Redo from start", "John Smith", ""},
         {5, 1},
         {"John Smith"}},
        {"the program's call, refused twice, then an empty line",
         question,
         program_call,
         {",", "\"a\"b", ""},
         {question + ",", "", "Redo from start", "\"a\"b", "", "Redo from start", "", ""},
         {8, 1},
         {""}},
        {"a prompt with its question mark is written again for every attempt",
         "",
         values_call,
         {"1", "1, two"},
         {"Values? 1", "Redo from start", "Values? 1, two", ""},
         {3, 15},
         {"1", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig r;
        r.rig.console.clear_screen();
        r.rig.console.write_text(c.before);
        type_lines(r.keys, c.lines);
        std::vector<Text> values(c.call.field_count, "unchanged");
        std::vector<Text*> fields;
        for (Text& value : values) fields.push_back(&value);

        read_line_input(r.input, c.call.prompt, c.call.question_mark, c.call.end_line_after,
                        fields);

        EXPECT_EQ(trimmed_rows(r.rig.screen, 1, static_cast<int>(c.rows.size())), c.rows);
        EXPECT_EQ(std::pair(r.rig.console.cursor_row(), r.rig.console.cursor_column()), c.cursor);
        EXPECT_EQ(values, c.fields);
        EXPECT_TRUE(r.keys.keys.empty()) << "every line typed was read";
    }
}

TEST(LineInputTest, RefusalIsWrittenInTheColoursOfTheMoment) {
    InputRig r;
    r.rig.console.clear_screen();
    r.rig.console.set_colour(12, 1);
    type_lines(r.keys, {"a,b", "ok"});
    Text name;
    read_line_input(r.input, "", false, true, {&name});
    EXPECT_EQ(test::trimmed_row(r.rig.screen, 3), "Redo from start");
    EXPECT_EQ(r.rig.screen.at(3, 1).attribute, 0x1C);  // light red on blue
    EXPECT_EQ(name, "ok");
}

TEST(LineInputTest, EndingsAfterARefusalLeaveTheVariablesAsTheyWere) {
    struct Case {
        const char* name;
        bool redirected_input;
        std::vector<PcKey> after_refusal;
        ErrorKey error;  // 0 for a break
    };
    const Case cases[] = {
        {"a break", false, {PcKey{'J', 0}, ctrl_c}, 0},
        {"the end of redirected input inside a line",
         true,
         {PcKey{'J', 0}},
         error::input_past_end_of_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig r({}, c.redirected_input);
        type_lines(r.keys, {"x"});  // too few fields for two
        for (PcKey key : c.after_refusal) r.keys.press(key);
        Text first = "old first";
        Text second = "old second";

        try {
            read_line_input(r.input, "", false, true, {&first, &second});
            ADD_FAILURE() << "the call returned";
        } catch (const BreakEnding&) {
            EXPECT_EQ(c.error, 0);
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.key(), c.error);
        }
        EXPECT_EQ(first, "old first");
        EXPECT_EQ(second, "old second");
        EXPECT_EQ(test::trimmed_row(r.rig.screen, 3), "Redo from start");
    }
}

TEST(LineInputTest, WithOutputRedirectedTheLinesAndTheRefusalGoToTheOutput) {
    InputRig r({.redirected = true});
    r.rig.console.write_text(question);
    type_lines(r.keys, {"Smith, John", "John Smith"});
    Text name;
    read_line_input(r.input, "", false, true, {&name});
    EXPECT_EQ(r.rig.output.all(),
              "What is your name? :Smith, John\r\n\r\nRedo from start\r\nJohn Smith\r\n");
    EXPECT_EQ(name, "John Smith");
}

}  // namespace
}  // namespace briskelm
