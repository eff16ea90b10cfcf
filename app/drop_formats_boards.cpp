// The boards that --as writes as: how each writes the drop files for a caller at its own
// console, quirks included, as their sources write them on Linux. Only what a board writes
// otherwise than this program stands here; the rest of every line is the format's own.
#include <array>

#include "app/drop_formats.h"

namespace briskelm {
namespace {

using enum LineValue;

constexpr std::string_view upper_credit = "BRISKELM DROP MAKER, BRISKELM SOFTWARE";

// ---- Synchronet: upper-case names, every line end CR LF (LF alone for a "native" door) ----

constexpr FileName synchronet_door_sys[] = {{"DOOR.SYS"}};
constexpr FileName synchronet_door32[] = {{"DOOR32.SYS"}};
constexpr FileName synchronet_dorinfo[] = {{"DORINFO#.DEF", NodeInName::hex}};
constexpr FileName synchronet_chain[] = {{"CHAIN.TXT"}};

constexpr LineChange synchronet_door_sys_changes[] = {
    {2, literal, "38400"},  // the DTE rate, not the caller's
    {18, seconds_at_most_32767, {}}, {24, literal, "0"}, {33, node, "/sbbs/node{}/"},
    {34, literal, "/sbbs/data/"},    {51, literal, "0"},
};
constexpr LineChange synchronet_door32_changes[] = {
    {2, literal, "-1"},  // no handle: a door on standard input and output
    {4, literal, "Synchronet 3.20a"},
};
constexpr LineChange synchronet_dorinfo_changes[] = {
    {5, literal, "38400 BAUD,N,8,1"}, {9, literal, upper_credit},  // the whole file in upper case
};
constexpr LineChange synchronet_chain_changes[] = {
    {7, literal, "0"},         {16, seconds_at_most_32767, {}},
    {19, literal, "node.log"}, {20, literal, "38400"},  // the DTE rate, never KB
    {21, literal, "1"},  // the configured port, even for a local caller
};

template <LineEnds ends>
constexpr std::array<BoardFile, 5> synchronet_files = {{
    {DropFormatId::door_sys, synchronet_door_sys, 52, {}, synchronet_door_sys_changes, ends},
    // The 31-line GAP form, padded with empty lines to 52.
    {DropFormatId::door_sys, synchronet_door_sys, 31, {}, synchronet_door_sys_changes, ends, 0, 21},
    {DropFormatId::door32_sys, synchronet_door32, 11, {}, synchronet_door32_changes, ends},
    {DropFormatId::dorinfo, synchronet_dorinfo, 12, {}, synchronet_dorinfo_changes, ends},
    {DropFormatId::chain_txt, synchronet_chain, 30, {}, synchronet_chain_changes, ends},
}};

// ---- WWIV: lower-case names; on Linux LF, but CR LF in dorinfo1.def and on chain.txt line 20

constexpr FileName wwiv_door_sys[] = {{"door.sys"}};
constexpr FileName wwiv_door32[] = {{"door32.sys"}};
constexpr FileName wwiv_dorinfo[] = {{"dorinfo1.def"}};
constexpr FileName wwiv_chain[] = {{"chain.txt"}};

constexpr LineChange wwiv_door_sys_changes[] = {
    {1, literal, "COM0"},  // no colon
    {5, literal, "38400"},  {7, literal, "N"},      {8, literal, "N"},    {9, literal, "N"},
    {13, user_name, {}},  // the real name, where a phone belongs
    {14, literal, "X"},     {23, literal, "1,2,3"}, {27, literal, "Y"},   {30, literal, "0"},
    {31, literal, "0"},     {37, literal, "00:01"}, {39, by_ansi, "N|Y"}, {40, literal, "N"},
    {45, literal, "00:01"}, {46, literal, "99"},
};
constexpr LineChange wwiv_door32_changes[] = {
    {4, literal, "WWIV"}, {9, seconds_left, {}},  // seconds, where minutes belong
};
constexpr LineChange wwiv_dorinfo_changes[] = {
    {7, user_name, {}},  // the whole alias, and no last name
    {8, literal, {}},
    {9, literal, {}},
};
constexpr LineChange wwiv_chain_changes[] = {
    {7, literal, "      0.00"},
    {16, seconds_left, "{8}.00"},
    {20, literal, "KB"},  // a local caller
};

constexpr std::array<BoardFile, 4> wwiv_files = {{
    {DropFormatId::door_sys, wwiv_door_sys, 52, {}, wwiv_door_sys_changes, LineEnds::lf},
    {DropFormatId::door32_sys, wwiv_door32, 11, {}, wwiv_door32_changes, LineEnds::lf},
    {DropFormatId::dorinfo, wwiv_dorinfo, 12, {}, wwiv_dorinfo_changes, LineEnds::crlf},
    {DropFormatId::chain_txt, wwiv_chain, 37, {}, wwiv_chain_changes, LineEnds::lf, 20},
}};

// ---- ENiGMA 1/2: CR LF; fixed values where the caller's belong ----

constexpr FileName enigma_door_sys[] = {{"DOOR.SYS"}};
constexpr FileName enigma_door32[] = {{"door32.sys"}};
constexpr FileName enigma_dorinfo[] = {{"DORINFO#.DEF", NodeInName::enigma}};

constexpr LineChange enigma_door_sys_changes[] = {
    {1, literal, "COM1:"},  {2, literal, "57600"},  {5, literal, "57600"},
    {14, literal, "NOPE"},  {18, literal, "15360"}, {19, literal, "256"},
    {20, literal, "GR"},    {44, literal, "12:00"},  // a 12-hour clock
    {45, literal, "12:00"},
};
constexpr LineChange enigma_door32_changes[] = {
    {1, literal, "2"},      {2, literal, "-1"},
    {3, literal, "115200"}, {4, literal, "BRISKELM"},  // the board's name
    {9, literal, "546"},    {10, literal, "1"},
};
constexpr LineChange enigma_dorinfo_changes[] = {
    {3, literal, "SYSOP"},                         // the sysop's first word twice
    {4, literal, "COM1"},  {5, literal, "57600"},  // without BAUD,N,8,1
    {8, first_name, {}},                           // the caller's first word twice
    {10, literal, "2"},    {12, literal, "546"},
};

constexpr std::array<BoardFile, 3> enigma_files = {{
    {DropFormatId::door_sys, enigma_door_sys, 52, {}, enigma_door_sys_changes},
    {DropFormatId::door32_sys, enigma_door32, 11, {}, enigma_door32_changes},
    {DropFormatId::dorinfo, enigma_dorinfo, 13, {}, enigma_dorinfo_changes},
}};

// ---- Maximus NG: names in mixed case, LF; a chain.txt of its own ----

constexpr FileName maximus_door_sys[] = {{"Door.Sys"}};
constexpr FileName maximus_door32[] = {{"door32.sys"}};
constexpr FileName maximus_dorinfo[] = {{"Dorinfo1.Def"}};
constexpr FileName maximus_chain[] = {{"Chain.Txt"}};

constexpr LineChange maximus_door_sys_changes[] = {
    {5, literal, "N"},
    {17, literal, "01/01/90"},
    {26, literal, "0"},
};
constexpr LineChange maximus_door32_changes[] = {
    {4, literal, "BRISKELM"},
    {5, literal, "0"},
    {10, by_ansi, "ANSI|ASCII"},  // words, where digits belong
};
constexpr LineChange maximus_dorinfo_changes[] = {
    {6, literal, " 0"},
};

constexpr FieldKind text{};
constexpr FieldKind count{FieldForm::number, 0, 2147483647, {}, {}};
constexpr FieldKind yes_no{FieldForm::word, 0, 0, {}, "Y|N"};

// Maximus's own chain.txt, nothing like WWIV's.
constexpr std::array<DropLine, 29> maximus_chain_lines = {{
    {"user record number", count, literal, "1"},
    {"user's first name", text, first_name, {}},
    {"user's last name", text, last_name, {}},
    {"callsign", text, literal, {}},
    {"security level", count, security_level, {}},
    {"minutes left", count, minutes_left, {}},
    {"graphics", {FieldForm::number, 0, 1, {}, {}}, by_ansi, "1|0"},
    {"node number", count, node, {}},
    {"comm port", count, literal, "0"},
    {"baud rate", count, literal, "0"},
    {"board name", text, literal, "BRISKELM"},
    {"sysop's first name", text, literal, "SYSOP"},
    {"sysop's last name", text, literal, {}},
    {"sysop's callsign", text, literal, {}},
    {"next event time", {FieldForm::pattern, 0, 0, "##:##", {}}, literal, "00:00"},
    {"error-correcting connection", yes_no, literal, "N"},
    {"ANSI supported but not used", yes_no, literal, "N"},
    {"record locking", yes_no, literal, "Y"},
    {"default colour", count, literal, "7"},
    {"total times on", count, literal, "871"},
    {"last date called", {FieldForm::pattern, 0, 0, "##/##/##", {}}, literal, "01/01/90"},
    {"seconds left", count, seconds_left, {}},
    {"most files a day", count, literal, "9999"},
    {"files downloaded today", count, literal, "0"},
    {"kilobytes uploaded", count, literal, "0"},
    {"kilobytes downloaded", count, literal, "0"},
    {"user comment", text, literal, {}},
    {"doors opened", count, literal, "0"},
    {"messages left", count, literal, "0"},
}};

constexpr std::array<BoardFile, 4> maximus_files = {{
    {DropFormatId::door_sys, maximus_door_sys, 31, {}, maximus_door_sys_changes, LineEnds::lf},
    {DropFormatId::door32_sys, maximus_door32, 11, {}, maximus_door32_changes, LineEnds::lf},
    {DropFormatId::dorinfo, maximus_dorinfo, 13, {}, maximus_dorinfo_changes, LineEnds::lf},
    {DropFormatId::chain_txt, maximus_chain, 29, maximus_chain_lines, {}, LineEnds::lf},
}};

// ---- Renegade: lower-case names, CR LF; no door32.sys ----

constexpr FileName renegade_door_sys[] = {{"door.sys"}};
constexpr FileName renegade_dorinfo[] = {{"dorinfo1.def"}};
constexpr FileName renegade_chain[] = {{"chain.txt"}};

constexpr LineChange renegade_door_sys_changes[] = {
    {12, literal, "123 456-7890"},  // the phone's first three, a blank, then 5 to 12
    {13, literal, "123 456-7890"},
    {14, literal, "PASSWORD"},
    {23, literal, "0"},
    {24, literal, "7"},
    {27, literal, "Z"},
    {33, literal, "\\"},
    {34, literal, "\\"},
    {41, literal, "3"},
    {52, literal, "10"},
};
constexpr LineChange renegade_dorinfo_changes[] = {
    {13, literal, "0"},
};
constexpr LineChange renegade_chain_changes[] = {
    {16, seconds_left, "{10}"},
    {19, literal, "SYSOP.LOG"},
    {20, literal, "0"},
};

constexpr std::array<BoardFile, 3> renegade_files = {{
    {DropFormatId::door_sys, renegade_door_sys, 52, {}, renegade_door_sys_changes},
    {DropFormatId::dorinfo, renegade_dorinfo, 13, {}, renegade_dorinfo_changes},
    {DropFormatId::chain_txt, renegade_chain, 30, {}, renegade_chain_changes},
}};

// ---- MagickaBBS: lower-case names, CR LF even on Linux; no chain.txt ----

constexpr FileName magicka_door_sys[] = {{"door.sys"}};
constexpr FileName magicka_door32[] = {{"door32.sys"}};
constexpr FileName magicka_dorinfo[] = {{"dorinfo1.def"}};

constexpr LineChange magicka_door_sys_changes[] = {
    {1, literal, "COM1:"},
    {2, literal, "38400"},
    {5, literal, "38400"},
    {12, literal, "00-0000-0000"},
    {13, literal, "00-0000-0000"},
    {17, literal, "01-01-1971"},
    {23, literal, {}},
    {24, literal, {}},
    {25, literal, {}},
    {27, literal, {}},
    {32, literal, "01-01-1971"},
    {33, literal, {}},
    {34, literal, {}},
    {37, literal, "none"},
    {43, literal, "01-01-1971"},
};
// A telnet caller always, on the caller's socket, of which a local run has none: the handle
// stays 0, and a door that needs the socket stops as it would on a board that gave it none.
constexpr LineChange magicka_door32_changes[] = {
    {1, literal, "2"},
    {4, literal, "Magicka 0.15"},
    {10, literal, "1"},
};
constexpr LineChange magicka_dorinfo_changes[] = {
    {4, literal, "COM1"},
    {5, literal, "38400 BAUD,N,8,1"},
    {10, literal, "1"},
};

constexpr std::array<BoardFile, 3> magicka_files = {{
    {DropFormatId::door_sys, magicka_door_sys, 52, {}, magicka_door_sys_changes},
    {DropFormatId::door32_sys, magicka_door32, 11, {}, magicka_door32_changes},
    {DropFormatId::dorinfo, magicka_dorinfo, 13, {}, magicka_dorinfo_changes},
}};

// ---- GameSrv: lower-case names, CR LF between lines and none after the last ----

constexpr FileName gamesrv_door_sys[] = {{"door.sys"}};
constexpr FileName gamesrv_door32[] = {{"door32.sys"}};
constexpr FileName gamesrv_dorinfo[] = {
    {"dorinfo.def"}, {"dorinfo1.def"}, {"dorinfo#.def", NodeInName::decimal}};

constexpr LineChange gamesrv_door_sys_changes[] = {
    {1, literal, "COM1:"},     {2, literal, "57600"},     {5, literal, "57600"},
    {17, literal, "00/00/00"}, {23, literal, {}},         {24, literal, {}},
    {25, literal, "00/00/00"}, {26, literal, "0"},  // the record counted from 0
    {32, literal, "00/00/00"}, {43, literal, "00/00/00"},
};
constexpr LineChange gamesrv_door32_changes[] = {
    {1, literal, "2"},
    {3, literal, "57600"},
    {4, literal, "GameSrv"},
};
constexpr LineChange gamesrv_dorinfo_changes[] = {
    {4, literal, "COM1"}, {5, literal, "57600 BAUD,N,8,1"},
    {7, user_name, {}},  // the alias, and no last name
    {8, literal, {}},     {13, literal, "1"},
};

constexpr std::array<BoardFile, 3> gamesrv_files = {{
    {DropFormatId::door_sys,
     gamesrv_door_sys,
     52,
     {},
     gamesrv_door_sys_changes,
     LineEnds::crlf_between},
    {DropFormatId::door32_sys,
     gamesrv_door32,
     11,
     {},
     gamesrv_door32_changes,
     LineEnds::crlf_between},
    {DropFormatId::dorinfo,
     gamesrv_dorinfo,
     13,
     {},
     gamesrv_dorinfo_changes,
     LineEnds::crlf_between},
}};

constexpr std::array<BoardProfile, 8> profiles = {{
    {"synchronet",
     "DOOR.SYS, DOOR32.SYS, DORINFOn.DEF (n the node in hexadecimal), CHAIN.TXT in upper case; "
     "DOOR.SYS in 52 lines, or in 31 padded with 21 empty lines (--doorsys=31), seconds left "
     "held at 32767, its node and data directories on lines 33 and 34; door32.sys handle -1; "
     "DORINFO in 12 lines; chain.txt in 30 lines, the DTE rate for KB, port 1",
     synchronet_files<LineEnds::crlf>},
    {"synchronet-native", "as synchronet, for a door marked native: every line ended by LF alone",
     synchronet_files<LineEnds::lf>},
    {"wwiv",
     "lower-case names; LF, but CR LF in dorinfo1.def and on chain.txt line 20; door.sys line "
     "1 COM0 without its colon, the real name for the data phone on line 13; door32.sys line 9 "
     "the seconds left, not the minutes; dorinfo1.def in 12 lines, the whole name on line 7; "
     "chain.txt in 37 lines, the seconds in 8 columns and .00",
     wwiv_files},
    {"enigma",
     "DOOR.SYS, door32.sys, DORINFOn.DEF (n: 0 for node 10, a lower-case letter from 11); fixed "
     "values for the caller's: COM1:, 57600, 15360 seconds and 256 minutes, GR, password NOPE, "
     "times on a 12-hour clock; door32.sys comm type 2, handle -1, 546 minutes; DORINFO the "
     "first names twice, 57600 without BAUD,N,8,1, graphics 2; no chain.txt",
     enigma_files},
    {"maximus",
     "Door.Sys, door32.sys, Dorinfo1.Def, Chain.Txt, LF; Door.Sys in 31 lines, line 5 N; "
     "door32.sys line 10 the word ANSI or ASCII; Dorinfo1.Def line 6 a blank and 0; Chain.Txt "
     "a layout of its own in 29 lines",
     maximus_files},
    {"renegade",
     "lower-case names, CR LF; door.sys phones as 123 456-7890, password PASSWORD, line 52 10; "
     "dorinfo1.def line 13 0; chain.txt in 30 lines, seconds in 10 columns; no door32.sys",
     renegade_files},
    {"magicka",
     "lower-case names, CR LF; door.sys COM1:, 38400, dates as 01-01-1971, empty conference and "
     "directory lines, line 37 none; door32.sys comm type 2, a socket, with handle 0, as a "
     "local run has no socket; dorinfo1.def COM1; no chain.txt",
     magicka_files},
    {"gamesrv",
     "lower-case names, no line end after the last line; door.sys COM1:, 57600, dates 00/00/00, "
     "the record counted from 0; door32.sys comm type 2, a socket, with handle 0; dorinfo.def, "
     "dorinfo1.def and "
     "dorinfoN.def (N the node) alike, the whole name on line 7; no chain.txt",
     gamesrv_files},
}};

}  // namespace

std::span<const BoardProfile> board_profiles() {
    return profiles;
}

const BoardProfile* find_board_profile(std::string_view name) {
    for (const BoardProfile& profile : profiles) {
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

}  // namespace briskelm
