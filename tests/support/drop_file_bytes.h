// DOOR.SYS as the program must write it, byte for byte: the expectation that the unit tests of
// the drop file and the end-to-end runs share.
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

}  // namespace briskelm::test
