// What the two relays of a door's run share, the one on the door's own terminal (door_run.cpp)
// and the one on its line (line_relay.cpp): the modes the door's terminal starts in, what the
// user's terminal gets back after a door, and the keys handed on to the door's side.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

namespace briskelm {

// What the restore string gives back after a door, besides plain colours and auto-wrap: the
// whole screen as the scrolling region, the cursor where the door left it, and shown.
inline constexpr std::string_view after_door_reset =
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[?25h";

// The modes of the user's terminal (standard input) before anything took it, which the door's
// terminal starts in; none when standard input is no terminal.
std::optional<termios> modes_before_the_door();

// As much of the keys held for the door as its side (descriptor fd) takes now, sent; the rest
// stays held. A write that fails (the door has closed its end) sends nothing; SIGPIPE is ignored
// by the run's signal handling.
void send_held_keys(int fd, std::string& held);

}  // namespace briskelm
