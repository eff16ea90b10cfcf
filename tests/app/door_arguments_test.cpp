// The placeholders of a door's words: refused before anything runs when the run cannot fill
// them, and filled whole or inside a word, every other text left as it stands.
#include "app/door_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/door_plan.h"

namespace briskelm {
namespace {

// Puts words with placeholders through placeholder_refusal and with_places, and door plans through
// door_places and plan_door, comparing complete results row by row. The refusal check and the
// filling take the same words and the same DoorPlaces, so a row that is not refused must also fill
// as listed. The plan tests cover the step before, where paths are derived from a folder and the
// run's options, and the step after, where the filled words become a command. The places here are
// shared and const, with all four files listed, so a test needing another folder or fewer files
// makes its own value.
const DoorPlaces places{"/home/me/door/",
                        7,
                        {{DropFormatId::door_sys, "/home/me/door/DOOR.SYS"},
                         {DropFormatId::door32_sys, "/home/me/door/door32.sys"},
                         {DropFormatId::dorinfo, "/home/me/door/dorinfo7.def"},
                         {DropFormatId::chain_txt, "/home/me/door/chain.txt"}}};

TEST(DoorArguments, EachPlaceholderIsFilledWholeOrInsideAWord) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<std::string> filled;
    };
    const Case cases[] = {
        {"the C kit", {"./door", "-D", "{doorsys}"}, {"./door", "-D", "/home/me/door/DOOR.SYS"}},
        {"the Pascal kit", {"./door", "-D{doorsys}"}, {"./door", "-D/home/me/door/DOOR.SYS"}},
        {"the Python kit",
         {"./door.py", "{node}", "{doorsys}"},
         {"./door.py", "7", "/home/me/door/DOOR.SYS"}},
        {"the Go kit", {"./door", "{dir}"}, {"./door", "/home/me/door/"}},
        {"door32.sys", {"-D", "{door32}"}, {"-D", "/home/me/door/door32.sys"}},
        {"DORINFO and chain.txt",
         {"{dorinfo}", "{chain}"},
         {"/home/me/door/dorinfo7.def", "/home/me/door/chain.txt"}},
        {"DORINFO and chain.txt",
         {"{dorinfo}", "{chain}"},
         {"/home/me/door/dorinfo7.def", "/home/me/door/chain.txt"}},
        {"two in a word", {"{node}:{node}{dir}x"}, {"7:7/home/me/door/x"}},
        {"the door's own name", {"{dir}door"}, {"/home/me/door/door"}},
        // Braces that hold no word are the door's own text.
        {"no word",
         {"{}", "{ node}", "{node", "node}", "{1}", "{a-b}", "{{node}}"},
         {"{}", "{ node}", "{node", "node}", "{1}", "{a-b}", "{7}"}},
        // A value is put in as it is and never read again as a placeholder.
        {"a value holding braces", {"{dir}"}, {"/home/{node}/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each row, because the shared places are const and one row needs another
        // folder.
        DoorPlaces these = places;
        // The row is found by its name: if it is renamed in the table only, the folder stays
        // "/home/me/door/" and the row fails.
        if (std::string(c.name) == "a value holding braces") these.directory = "/home/{node}/";
        // Text such as "{1}" or "{a-b}" must pass here too: it counts as plain text, not as an
        // unknown placeholder.
        EXPECT_EQ(placeholder_refusal(c.words, &these), std::nullopt);
        // "{node}:{node}{dir}x" becomes "7:7/home/me/door/x", and in "{{node}}" just the inner
        // pair is replaced, which leaves "{7}".
        EXPECT_EQ(with_places(c.words, these), c.filled);
    }
}

TEST(DoorArguments, AnUnknownWordOrAFileNotWrittenIsRefused) {
    // The end of each unknown-word refusal, with the known words in this order. A new placeholder
    // has to be added here as well.
    const std::string known = " ({doorsys} {door32} {dorinfo} {chain} {dir} {node} {handle})";
    // Lists DOOR.SYS alone, so {door32}, {dorinfo} and {chain} are known words with no file behind
    // them, and the refusal names the option that would write it.
    const DoorPlaces door_sys_only{"/d/", 1, {{DropFormatId::door_sys, "/d/DOOR.SYS"}}};
    struct Case {
        std::vector<std::string> words;
        const DoorPlaces* places;
        std::string refusal;
    };
    // "{DoorSys}" is refused because case counts, and with null places because spelling is judged
    // without them. "{node}x{a_1}" shows that the search goes on after a known word.
    const Case cases[] = {
        {{"./door", "{drop}"}, &places, "unknown placeholder '{drop}' for the door" + known},
        {{"./door", "-D{DoorSys}"},
         nullptr,
         "unknown placeholder '{DoorSys}' for the door" + known},
        {{"./door", "{node}x{a_1}"}, &places, "unknown placeholder '{a_1}' for the door" + known},
        {{"{door32}"}, &door_sys_only, "{door32} needs --door32"},
        {{"{dorinfo}"}, &door_sys_only, "{dorinfo} needs --dorinfo"},
        {{"x", "-C{chain}"}, &door_sys_only, "{chain} needs --chain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(placeholder_refusal(c.words, c.places), c.refusal);
    }
    // Without the places, only the words are looked at.
    EXPECT_EQ(placeholder_refusal(std::vector<std::string>{"{door32}"}), std::nullopt);
}

TEST(DoorPlan, TheDropFilesAreWhereTheRunWritesThem) {
    RunOptions options;
    options.node = 3;
    // A folder that already ends in a slash gets no second one: "/DOOR.SYS", not "//DOOR.SYS".
    const DoorPlaces in_root = door_places("/", options);
    EXPECT_EQ(in_root.file(DropFormatId::door_sys), "/DOOR.SYS");
    EXPECT_EQ(in_root.directory, "/");
    EXPECT_EQ(in_root.node, 3);
    // A file that the options do not ask for has no path, while DOOR.SYS has one without any
    // option.
    EXPECT_EQ(in_root.file(DropFormatId::door32_sys), std::nullopt);
    EXPECT_EQ(in_root.file(DropFormatId::dorinfo), std::nullopt);
    options.door32 = true;
    options.dorinfo = true;
    options.chain = true;
    // This folder lacks its last slash, so door_places has to add it. Node 3 is still set, hence
    // dorinfo3.def.
    const DoorPlaces in_folder = door_places("/home/me/door", options);
    EXPECT_EQ(in_folder.file(DropFormatId::door_sys), "/home/me/door/DOOR.SYS");
    EXPECT_EQ(in_folder.file(DropFormatId::door32_sys), "/home/me/door/door32.sys");
    EXPECT_EQ(in_folder.file(DropFormatId::dorinfo), "/home/me/door/dorinfo3.def");
    EXPECT_EQ(in_folder.file(DropFormatId::chain_txt), "/home/me/door/chain.txt");
    EXPECT_EQ(in_folder.directory, "/home/me/door/");
}

TEST(DoorPlan, ATerminalOfItsOwnOnlyWhenBothHandlesAreTheTerminal) {
    struct Case {
        const char* name;
        bool utf8;
        bool on_terminal;
        bool terminal_speaks_cp437;
        DoorTerminal terminal;
        DoorTranslation translation;
    };
    // The terminal follows on_terminal alone. Translation is chosen in one row: on a terminal,
    // without --utf8, where the terminal does not speak code page 437.
    const Case cases[] = {
        {"a UTF-8 terminal", false, true, false, DoorTerminal::own_pseudo_terminal,
         DoorTranslation::cp437_to_utf8},
        {"--utf8", true, true, false, DoorTerminal::own_pseudo_terminal, DoorTranslation::none},
        {"a code page 437 terminal", false, true, true, DoorTerminal::own_pseudo_terminal,
         DoorTranslation::none},
        {"redirected", false, false, false, DoorTerminal::standard_handles, DoorTranslation::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DoorRequest request{{"./door", "-D", "{doorsys}"}, c.utf8, false};
        RunOptions options;
        // The same node as in places, so the options and the paths describe one run.
        options.node = 7;
        const DoorPlan plan =
            plan_door(request, options, places, c.on_terminal, c.terminal_speaks_cp437);
        EXPECT_EQ(plan.task, "7");
        EXPECT_EQ(plan.command,
                  (std::vector<std::string>{"./door", "-D", "/home/me/door/DOOR.SYS"}));
        EXPECT_EQ(plan.terminal, c.terminal);
        EXPECT_EQ(plan.translation, c.translation);
    }
}

}  // namespace
}  // namespace briskelm
