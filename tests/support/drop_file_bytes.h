// DOOR.SYS and door32.sys as the program must write them, byte for byte: the expectations that
// the unit tests of the drop files and the end-to-end runs share.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace briskelm::test {

// The 32 lines, each ended by CR LF, for the name as line 10 holds it (already upper-cased).
inline std::string expected_drop_file(std::string_view name_line, std::string_view drop_date) {
    const std::string_view lines[] = {
        "COM0:",
        "0",
        "8",
        "1",
        "0",
        "Y",
        "N",
        "Y",
        "N",
        name_line,
        "BRISKELM drop maker, Briskelm Software",  // calling from: the program's credit
        "123-456-7890",
        "123-456-7890",
        "MOONKITE",
        "255",
        "871",
        drop_date,
        "13581",
        "226",
        "GR",
        "24",
        "N",
        "ABCDEFHIJKLMNOPQRSTUVWXYZ",
        "1",
        "12/31/99",
        "1",
        "X",
        "2",
        "1",
        "0",
        "999999",
        "09/09/09"};
    static_assert(std::size(lines) == 32);
    std::string file;
    for (std::string_view line : lines) (file += line) += "\r\n";
    return file;
}

// The caller's values that the options vary, as door32.sys writes them; the defaults are those
// of a run with no options.
struct Door32Values {
    std::string_view security = "255";
    std::string_view minutes = "226";
    std::string_view emulation = "1";  // 1 ANSI, 0 with --ascii
    std::string_view node = "1";
};

// The 11 lines, each ended by CR LF, for the name as lines 6 and 7 hold it (upper-cased).
inline std::string expected_door32_file(std::string_view name_line, Door32Values values = {}) {
    const std::string_view lines[] = {"0",             // comm type: local
                                      "0",             // handle
                                      "38400",         // baud: not 0
                                      "BRISKELM 1.0",  // board software
                                      "1",             // user record
                                      name_line,       // real name
                                      name_line,       // alias
                                      values.security,
                                      values.minutes,
                                      values.emulation,
                                      values.node};
    static_assert(std::size(lines) == 11);
    std::string file;
    for (std::string_view line : lines) (file += line) += "\r\n";
    return file;
}

// DOOR.SYS in 52 lines (--doorsys=52): the 32 and twenty more, the alias on line 36.
inline std::string expected_door_sys_52(std::string_view name_line, std::string_view drop_date) {
    const std::string_view more[] = {"./", "./", "SYSOP", name_line, "00:00", "Y",     "N",
                                     "N",  "7",  "0",     drop_date, "00:00", "00:00", "999",
                                     "0",  "0",  "0",     "",        "1",     "0"};
    static_assert(std::size(more) == 20);
    std::string file = expected_drop_file(name_line, drop_date);
    for (std::string_view line : more) (file += line) += "\r\n";
    return file;
}

// The caller's values that DORINFO1.DEF and chain.txt hold; the defaults are a plain run's.
struct CallerValues {
    std::string_view security = "255";
    std::string_view minutes = "226";
    std::string_view seconds = "13560";  // chain.txt: 60 times the minutes
    std::string_view ansi = "1";         // 1 ANSI, 0 with --ascii
};

// The 13 lines of DORINFO1.DEF, each ended by CR LF, for the name's first word and the rest.
inline std::string expected_dorinfo_file(std::string_view first, std::string_view last,
                                         CallerValues values = {}) {
    const std::string_view lines[] = {"BRISKELM",
                                      "SYSOP",
                                      "",
                                      "COM0",
                                      "0 BAUD,N,8,1",
                                      "0",
                                      first,
                                      last,
                                      "BRISKELM drop maker, Briskelm Software",
                                      values.ansi,
                                      values.security,
                                      values.minutes,
                                      "-1"};
    static_assert(std::size(lines) == 13);
    std::string file;
    for (std::string_view line : lines) (file += line) += "\r\n";
    return file;
}

// The 32 lines of chain.txt, each ended by CR LF, for the name as lines 2 and 3 hold it.
inline std::string expected_chain_file(std::string_view name_line, std::string_view drop_date,
                                       CallerValues values = {}) {
    const std::string_view lines[] = {"1",
                                      name_line,
                                      name_line,
                                      "",
                                      "21",
                                      "M",
                                      "0.00",
                                      drop_date,
                                      "80",
                                      "24",
                                      values.security,
                                      "0",
                                      "0",
                                      values.ansi,
                                      "0",
                                      values.seconds,
                                      "./",
                                      "./",
                                      "BRISKELM.LOG",
                                      "38400",
                                      "0",
                                      "BRISKELM",
                                      "SYSOP",
                                      "0",
                                      "0",
                                      "0",
                                      "2",
                                      "0",
                                      "1",
                                      "8N1",
                                      "0",
                                      "0"};
    static_assert(std::size(lines) == 32);
    std::string file;
    for (std::string_view line : lines) (file += line) += "\r\n";
    return file;
}

}  // namespace briskelm::test
