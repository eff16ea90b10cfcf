/*
 * Holds the tables of how each kit reads the drop files and hands them out as spans. A rule ties a
 * kit, a format and a line to a quantity and a parse; the meanings table gives the format's own
 * parse for the same quantity, so the two readings can be set side by side. The other tables cover
 * files with too few lines, single values that upset a kit, names looked for in a folder, and the
 * buffers that shape a C kit's reads. The arrays have static storage, so the spans stay valid for
 * the whole run.
 */
#include "check/kit_rules.h"

#include <array>

namespace briskelm {
namespace {

using enum Kit;
using enum Quantity;
using enum Parse;
constexpr DropFormatId door_sys = DropFormatId::door_sys;
constexpr DropFormatId door32 = DropFormatId::door32_sys;
constexpr DropFormatId dorinfo = DropFormatId::dorinfo;
constexpr DropFormatId chain = DropFormatId::chain_txt;
constexpr Severity counted = Severity::counted;
constexpr Severity note = Severity::note;

constexpr auto rules = std::to_array<KitRule>({
    // DOOR.SYS
    {open_doors, door_sys, 1, connection, c_port_fourth_char, counted},
    {open_doors, door_sys, 4, node, c_number, counted},
    {open_doors, door_sys, 10, user_name, c_name_35, counted},
    {open_doors, door_sys, 11, location, c_text_25, note},
    {open_doors, door_sys, 15, security, c_number, counted},
    {open_doors, door_sys, 19, minutes_left, c_number, counted},
    {open_doors, door_sys, 20, ansi, c_graphics_first_g, counted},
    {rm_door, door_sys, 1, connection, pascal_port_to_last, counted},
    {rm_door, door_sys, 4, node, pascal_number, counted},
    {rm_door, door_sys, 10, user_name, pascal_text, counted},
    {rm_door, door_sys, 15, security, pascal_number, counted},
    {rm_door, door_sys, 18, minutes_left, pascal_seconds, counted},
    {rm_door, door_sys, 20, ansi, pascal_graphics_gr, counted},
    {notorious_pty, door_sys, 10, user_name, python_text_right_trimmed, note},
    {notorious_pty, door_sys, 22, ansi, python_graphics_from_expert, note},
    // door32.sys
    {open_doors, door32, 6, user_name, c_name_35, counted},
    {open_doors, door32, 7, alias, c_name_35, counted},
    {open_doors, door32, 8, security, c_number, counted},
    {open_doors, door32, 9, minutes_left, c_number, counted},
    {open_doors, door32, 10, ansi, c_emulation, counted},
    {open_doors, door32, 11, node, c_number, counted},
    {rm_door, door32, 1, connection, pascal_comm_type, counted},
    {rm_door, door32, 6, user_name, pascal_text, counted},
    {rm_door, door32, 7, alias, pascal_text, counted},
    {rm_door, door32, 8, security, pascal_number, counted},
    {rm_door, door32, 9, minutes_left, pascal_number, counted},
    {rm_door, door32, 10, ansi, pascal_emulation, counted},
    {rm_door, door32, 11, node, pascal_number, counted},
    {godoors, door32, 7, alias, go_text, counted},
    {godoors, door32, 9, minutes_left, go_number, counted},
    {godoors, door32, 10, ansi, go_number, counted},
    {godoors, door32, 11, node, go_number, counted},
    {doorlib, door32, 1, connection, rust_comm_type, counted},
    {doorlib, door32, 6, user_name, rust_text, counted},
    {doorlib, door32, 7, alias, rust_text, counted},
    {doorlib, door32, 8, security, rust_number, counted},
    {doorlib, door32, 9, minutes_left, rust_number, counted},
    {doorlib, door32, 10, ansi, rust_number, counted},
    {doorlib, door32, 11, node, rust_number, counted},
    // DORINFOn.DEF
    {open_doors, dorinfo, 4, connection, c_port_fourth_char, counted},
    {open_doors, dorinfo, 9, location, c_text_25, note},
    {open_doors, dorinfo, 10, ansi, c_graphics_first_not_0, counted},
    {open_doors, dorinfo, 11, security, c_number, counted},
    {open_doors, dorinfo, 12, minutes_left, c_number, counted},
    {rm_door, dorinfo, 4, connection, pascal_port_from_fourth, counted},
    {rm_door, dorinfo, 10, ansi, pascal_graphics_only_1, counted},
    {rm_door, dorinfo, 11, security, pascal_number, counted},
    {rm_door, dorinfo, 12, minutes_left, pascal_number, counted},
    // chain.txt
    {open_doors, chain, 2, alias, c_name_35, counted},
    {open_doors, chain, 3, user_name, c_name_35, counted},
    {open_doors, chain, 11, security, c_number, counted},
    {open_doors, chain, 14, ansi, c_emulation, counted},
    {open_doors, chain, 16, minutes_left, c_seconds_to_minutes, counted},
});

// Each format and quantity named in the rules has its one row here; a rule for a new pair needs a
// row as well to have a meaning to be compared with. The parse depends on the format: ansi is a
// word in DOOR.SYS, 0 to 2 in dorinfo and 0 to 4 in door32 and chain. For chain, minutes_left is
// in seconds: "3599.00" means 3599 marked in_seconds, while open_doors' own parse gives 59
// unmarked, so the units have to be matched before comparing.
constexpr auto meanings = std::to_array<FormatMeaning>({
    {door_sys, connection, "communications port", meant_port},
    {door_sys, node, "node number", meant_number},
    {door_sys, user_name, "user's full name", meant_text},
    {door_sys, location, "calling from", meant_text},
    {door_sys, security, "security level", meant_number},
    {door_sys, minutes_left, "minutes left", meant_number},
    {door_sys, ansi, "graphics mode", meant_graphics_word},
    {door32, connection, "comm type", meant_comm_type},
    {door32, user_name, "user's real name", meant_text},
    {door32, alias, "user's alias", meant_text},
    {door32, security, "security level", meant_number},
    {door32, minutes_left, "minutes left", meant_number},
    {door32, ansi, "emulation", meant_emulation},
    {door32, node, "node number", meant_number},
    {dorinfo, connection, "comm port", meant_port},
    {dorinfo, location, "location", meant_text},
    {dorinfo, ansi, "graphics", meant_graphics_digit},
    {dorinfo, security, "security level", meant_number},
    {dorinfo, minutes_left, "minutes left", meant_number},
    {chain, alias, "user's alias", meant_text},
    {chain, user_name, "user's real name", meant_text},
    {chain, security, "security level", meant_number},
    {chain, ansi, "ANSI", meant_emulation},
    {chain, minutes_left, "seconds left", meant_seconds},
});

constexpr std::string_view no_drop_file =
    "no drop file: \"Unable to read door information (drop) file.\"";

constexpr auto minimums = std::to_array<KitMinimum>({
    {open_doors, door_sys, 31, {}, no_drop_file},
    {open_doors, door32, 11, "0", "runs locally on its own defaults (60 minutes)"},
    {open_doors, door32, 11, {}, no_drop_file},
    {godoors, door32, 11, {}, "stops: lines 9 to 11 are needed"},
    {doorlib, door32, 11, {}, "panics: the file is short"},
    {open_doors, dorinfo, 12, {}, no_drop_file},
    {open_doors, chain, 30, {}, no_drop_file},
});

using enum TrapWhen;

// clang-format off
constexpr auto traps = std::to_array<KitTrap>({
    {open_doors, door32, 2, text_is, "-1", "0", counted,
     "quits: \"Unable to use provided serial port handle.\" (line 2 is -1)"},
    {open_doors, door32, 2, text_is, "-1", "2", counted,
     "takes socket -1: everything it writes goes nowhere (line 2 is -1)"},
    {open_doors, door32, 3, reads_as_0, {}, {}, counted,
     "sends no output and reads no key (line 3, the baud rate, reads as 0)"},
    {open_doors, chain, 20, reads_as_0, {}, {}, counted,
     "sends no output and reads no key (line 20, the baud rate, reads as 0: `{}`)"},
    {doorlib, door32, 1, text_is, "1", {}, counted, "panics: \"UART not supported\" (line 1 is 1)"},
    {doorlib, door32, 9, always, {}, "2", note, "counts the minutes of line 9 as seconds: {} s"},
});
// clang-format on

constexpr std::string_view folder_search_misses =
    "does not find {} in a folder: give the door the file's path";

// Case matters on Linux: a file called DOOR32.SYS is not the door32.sys that godoors opens.
constexpr auto folder_names = std::to_array<KitFolderName>({
    {open_doors, door_sys, "door.sys", folder_search_misses},
    {open_doors, door32, "door32.sys", folder_search_misses},
    {open_doors, dorinfo, "dorinfo#.def", folder_search_misses},
    {open_doors, chain, "chain.txt", folder_search_misses},
    {godoors, door32, "door32.sys", "never finds {}: it opens only door32.sys in the folder given"},
});

constexpr auto buffers = std::to_array<KitBuffer>({
    {open_doors, door_sys, {0, 255, false, false}},
    {open_doors, door_sys, {23, 80, true, false}},
    {open_doors, door_sys, {24, 255, false, true}},
    {open_doors, door32, {6, 35, false, false}},
    {open_doors, door32, {7, 35, false, false}},
    {open_doors, chain, {2, 35, false, false}},
    {open_doors, chain, {3, 35, false, false}},
});

}  // namespace

std::span<const KitRule> kit_rules() {
    return rules;
}
std::span<const FormatMeaning> format_meanings() {
    return meanings;
}
std::span<const KitMinimum> kit_minimums() {
    return minimums;
}
std::span<const KitTrap> kit_traps() {
    return traps;
}
std::span<const KitFolderName> kit_folder_names() {
    return folder_names;
}
std::span<const KitBuffer> kit_buffers() {
    return buffers;
}

}  // namespace briskelm
