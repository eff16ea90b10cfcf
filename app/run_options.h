// What the command line chose for the run: the drop files to write and the caller's values that
// its options vary. The defaults are the caller that a run with no arguments describes.
#pragma once

#include <optional>

namespace briskelm {

// How the door is connected to the caller: on a terminal (local), or on a socket it inherits,
// raw or spoken to in telnet.
enum class CommType { local, socket, telnet };

// The descriptor number under which a socket door inherits its line, as door32.sys names it.
inline constexpr int door_line_handle = 3;
struct BoardProfile;

struct RunOptions {
    bool door32 = false;              // --door32: door32.sys too, after DOOR.SYS
    std::optional<int> minutes_left;  // --time-left; none: 226 minutes (DOOR.SYS: 13581 s)
    int security_level = 255;         // --security
    int node = 1;                     // --node
    bool ansi = true;                 // false with --ascii
    // The drop files' formats.
    bool dorinfo = false;                 // --dorinfo: DORINFOn.DEF too
    bool chain = false;                   // --chain: chain.txt too
    int door_sys_lines = 0;               // --doorsys: 31, 32 or 52; 0: 32, or the board's own
    const BoardProfile* board = nullptr;  // --as: the files as that board writes them
    // The door's line.
    CommType comm = CommType::local;         // --comm; socket and telnet write door32.sys too
    std::optional<int> baud = std::nullopt;  // --baud: the caller's line speed; none: not paced
    friend bool operator==(const RunOptions&, const RunOptions&) = default;
};

}  // namespace briskelm
