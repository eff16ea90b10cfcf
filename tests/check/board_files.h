// Drop files as boards write them, made line by line for the checker's tests: a board's
// changes to a plain file of each format, its line ends, and the name it gives the file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace briskelm::test {

// A file's lines, one text each, from line 1.
using Lines = std::vector<std::string>;

// DOOR.SYS of 52 lines for a local caller, John Smith, 45 minutes, security 100, ANSI.
inline Lines plain_door_sys() {
    return {"COM0:",
            "38400",
            "8",
            "1",
            "38400",
            "Y",
            "N",
            "Y",
            "N",
            "JOHN SMITH",
            "Springfield, IL",
            "555-555-1234",
            "555-555-1234",
            "SECRET",
            "100",
            "12",
            "12/30/26",
            "2700",
            "45",
            "GR",
            "24",
            "N",
            "ABC",
            "1",
            "12/31/99",
            "1",
            "Z",
            "0",
            "0",
            "0",
            "9999",
            "01/01/70",
            "/bbs/node1/",
            "/bbs/data/",
            "SYSOP",
            "JSMITH",
            "23:59",
            "Y",
            "N",
            "Y",
            "7",
            "0",
            "12/30/26",
            "13:30",
            "12:00",
            "99",
            "0",
            "0",
            "0",
            "A comment",
            "0",
            "0"};
}

// door32.sys for the same caller, local.
inline Lines plain_door32() {
    return {"0", "0", "38400", "Test BBS 1.0", "1", "John Smith", "JSMITH", "100", "45", "1", "1"};
}

// DORINFO1.DEF for the same caller, local, all 13 lines.
inline Lines plain_dorinfo() {
    return {"Test BBS", "SYSOP",           "",  "COM0", "0 BAUD,N,8,1", "0", "JOHN",
            "SMITH",    "Springfield, IL", "1", "100",  "45",           "-1"};
}

// chain.txt for the same caller, its first 32 lines as WWIV defines them, a local console.
inline Lines plain_chain() {
    return {"1",  "JSMITH", "JOHN SMITH", "",      "21", "M",        "0.00",  "12/30/26",
            "80", "24",     "100",        "0",     "0",  "1",        "0",     "2700",
            "./", "./",     "BBS.LOG",    "38400", "0",  "Test BBS", "SYSOP", "0",
            "0",  "0",      "2",          "0",     "1",  "8N1",      "38400", "0"};
}

// The lines with some of them changed: {line number, new text}.
inline Lines changed(Lines lines, const std::map<int, std::string>& changes) {
    for (const auto& [number, text] : changes) lines[static_cast<std::size_t>(number - 1)] = text;
    return lines;
}

inline Lines first(Lines lines, std::size_t count) {
    lines.resize(count);
    return lines;
}

inline Lines without_line(Lines lines, int number) {
    lines.erase(lines.begin() + (number - 1));
    return lines;
}

// The bytes: every line followed by end, but the last only when last_end.
inline std::string joined(const Lines& lines, const std::string& end, bool last_end = true) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        if (i + 1 < lines.size() || last_end) bytes += end;
    }
    return bytes;
}

}  // namespace briskelm::test
