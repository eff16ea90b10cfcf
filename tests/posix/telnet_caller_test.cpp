/*
 * Plays the door's side of a telnet connection against a TelnetCaller and compares the exact bytes
 * that come back. Door bytes go in through from_door, which splits them into text to show and
 * replies to the door, while typed and resized produce bytes for the door alone. The caller
 * remembers what was negotiated, so several cases first send a DO and only then check what it
 * changes.
 */
#include "posix/door/telnet_caller.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace briskelm {
namespace {

// The telnet bytes by name, so that the cases read as the protocol does.
constexpr char iac = '\xFF';
// Puts one FFh in front and doubles nothing: a data byte of 255 must be listed twice, and a
// subnegotiation needs a second call for its closing IAC SE.
std::string iac_seq(std::initializer_list<int> bytes) {
    std::string out(1, iac);
    for (const int b : bytes) out += static_cast<char>(b);
    return out;
}
constexpr int will = 251, wont = 252, do_ = 253, dont = 254, sb = 250, se = 240;
constexpr int binary = 0, echo = 1, sga = 3, ttype = 24, naws = 31, linemode = 34, status = 5;

struct Exchange {
    std::string shown;
    std::string to_door;
};

// The result starts empty on each call, so it holds this call's output only; what was negotiated
// stays in the caller.
Exchange door_sends(TelnetCaller& caller, std::string_view bytes) {
    Exchange out;
    caller.from_door(bytes, out.shown, out.to_door);
    return out;
}

TEST(TelnetCallerTest, AnswersTheDoorsNegotiationAsACommonClient) {
    struct Case {
        const char* name;
        std::string door;
        std::string answer;
    };
    const Case cases[] = {
        {"echo by the door", iac_seq({will, echo}), iac_seq({do_, echo})},
        {"no go-ahead from the door", iac_seq({will, sga}), iac_seq({do_, sga})},
        {"no go-ahead from the caller", iac_seq({do_, sga}), iac_seq({will, sga})},
        {"binary from the door", iac_seq({will, binary}), iac_seq({do_, binary})},
        {"binary from the caller", iac_seq({do_, binary}), iac_seq({will, binary})},
        {"the caller's echo is refused", iac_seq({do_, echo}), iac_seq({wont, echo})},
        {"linemode is refused", iac_seq({do_, linemode}), iac_seq({wont, linemode})},
        {"the door's status is refused", iac_seq({will, status}), iac_seq({dont, status})},
        {"the window size, at once", iac_seq({do_, naws}),
         iac_seq({will, naws}) + iac_seq({sb, naws, 0, 80, 0, 25}) + iac_seq({se})},
        {"the terminal type, offered", iac_seq({do_, ttype}), iac_seq({will, ttype})},
    };
    for (const Case& c : cases) {
        // A new caller for each case, so that no option agreed in one affects the next.
        // TerminalSize takes rows first, but NAWS sends the width first: {25, 80} goes out as 0 80
        // 0 25.
        TelnetCaller caller("ANSI", TerminalSize{25, 80});
        const Exchange got = door_sends(caller, c.door);
        EXPECT_EQ(got.to_door, c.answer) << c.name;
        EXPECT_EQ(got.shown, "") << c.name;
    }
}

TEST(TelnetCallerTest, NamesTheTerminalWhenAsked) {
    TelnetCaller caller("ANSI", TerminalSize{});
    (void)door_sends(caller, iac_seq({do_, ttype}));
    // In the terminal type subnegotiation, 1 asks for the name (SEND) and 0 introduces it (IS).
    const Exchange got = door_sends(caller, iac_seq({sb, ttype, 1}) + iac_seq({se}));
    EXPECT_EQ(got.to_door, iac_seq({sb, ttype, 0}) + "ANSI" + iac_seq({se}));
}

TEST(TelnetCallerTest, SendsEveryNewWindowSizeOnceAskedWithFFhDoubled) {
    TelnetCaller caller("ANSI", TerminalSize{25, 80});
    std::string to_door;
    caller.resized(TerminalSize{30, 100}, to_door);
    EXPECT_EQ(to_door, "") << "not asked for yet";
    (void)door_sends(caller, iac_seq({do_, naws}));
    caller.resized(TerminalSize{60, 255}, to_door);
    // 255 columns are the bytes 0 and 255, the latter doubled; 60 rows follow as 0 60.
    EXPECT_EQ(to_door, iac_seq({sb, naws, 0, 255, 255, 0, 60}) + iac_seq({se}));
}

TEST(TelnetCallerTest, ShowsTheDoorsTextWithoutItsCommandsAcrossReads) {
    TelnetCaller caller("ANSI", TerminalSize{});
    std::string shown;
    std::string to_door;
    // A command cut between two reads, a doubled FFh (code page 437's no-break space), a box.
    for (const std::string_view part :
         {std::string_view("\xC9\xCD\xBB\xFF"), std::string_view("\xFB\x01 A\xFF"),
          std::string_view("\xFF"
                           "B\xFF\xF1")}) {  // the last: IAC NOP
        // The FFh ending the first part joins FBh 01h to make WILL ECHO; the one ending the second
        // joins the next FFh as a single shown character.
        caller.from_door(part, shown, to_door);
    }
    // The literal is split before B, which would otherwise be read as another digit of the hex
    // escape.
    EXPECT_EQ(shown,
              "\xC9\xCD\xBB A\xFF"
              "B");
    EXPECT_EQ(to_door, iac_seq({do_, echo}));
}

TEST(TelnetCallerTest, TypedKeysInTelnetsForm) {
    TelnetCaller caller("ANSI", TerminalSize{});
    std::string to_door;
    caller.typed("a\xFF\r", to_door);
    // The length is given because the string ends in a NUL, which would otherwise be dropped.
    EXPECT_EQ(to_door, std::string("a\xFF\xFF\r\0", 5)) << "FFh doubled, Enter as CR NUL";
    (void)door_sends(caller, iac_seq({do_, binary}));
    to_door.clear();
    caller.typed("\rb\r", to_door);
    EXPECT_EQ(to_door, "\rb\r") << "Enter as CR alone in binary";
    EXPECT_TRUE(caller.sends_binary());
}

}  // namespace
}  // namespace briskelm
