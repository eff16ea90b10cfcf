// The placeholders of a door's words: refused before anything runs when the run cannot fill
// them, and filled whole or inside a word, every other text left as it stands.
#include "app/door_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/door_plan.h"

namespace briskelm {
namespace {

const DoorPlaces places{"/home/me/door/DOOR.SYS", "/home/me/door/door32.sys", "/home/me/door/", 7};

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
        DoorPlaces these = places;
        if (std::string(c.name) == "a value holding braces") these.directory = "/home/{node}/";
        EXPECT_EQ(placeholder_refusal(c.words, true), std::nullopt);
        EXPECT_EQ(with_places(c.words, these), c.filled);
    }
}

TEST(DoorArguments, AnUnknownWordOrAFileNotWrittenIsRefused) {
    const std::string known = " ({doorsys} {door32} {dir} {node} {handle})";
    struct Case {
        std::vector<std::string> words;
        bool door32_written;
        std::string refusal;
    };
    const Case cases[] = {
        {{"./door", "{drop}"}, true, "unknown placeholder '{drop}' for the door" + known},
        {{"./door", "-D{DoorSys}"}, true, "unknown placeholder '{DoorSys}' for the door" + known},
        {{"./door", "{node}x{a_1}"}, true, "unknown placeholder '{a_1}' for the door" + known},
        {{"{door32}"}, false, "{door32} needs --door32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(placeholder_refusal(c.words, c.door32_written), c.refusal);
    }
}

TEST(DoorPlan, TheDropFilesAreWhereTheRunWritesThem) {
    RunOptions options;
    options.node = 3;
    const DoorPlaces in_root = door_places("/", options);
    EXPECT_EQ(in_root.door_sys, "/DOOR.SYS");
    EXPECT_EQ(in_root.directory, "/");
    EXPECT_EQ(in_root.node, 3);
    EXPECT_EQ(in_root.door32, "");
    options.door32 = true;
    const DoorPlaces in_folder = door_places("/home/me/door", options);
    EXPECT_EQ(in_folder.door_sys, "/home/me/door/DOOR.SYS");
    EXPECT_EQ(in_folder.door32, "/home/me/door/door32.sys");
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
        const DoorPlan plan = plan_door(request, places, c.on_terminal, c.terminal_speaks_cp437);
        EXPECT_EQ(plan.command,
                  (std::vector<std::string>{"./door", "-D", "/home/me/door/DOOR.SYS"}));
        EXPECT_EQ(plan.terminal, c.terminal);
        EXPECT_EQ(plan.translation, c.translation);
    }
}

}  // namespace
}  // namespace briskelm
