// A door's run on a line that is more than its own terminal: on a socket it inherits (raw, or
// spoken to as a telnet caller's client), at the caller's line speed, or with its carrier lost
// after a time. The user's terminal sees the door's output through the same translation as on
// the door's own terminal, and the door gets the keys typed.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "posix/door/door_run.h"

namespace briskelm {

struct DoorLine {
    enum class Kind {
        pseudo_terminal,  // the door's own terminal, as the plain door run gives it
        socket,           // a loopback TCP socket, raw bytes both ways
        telnet,           // the same socket, spoken to as a telnet caller's client
    };
    Kind kind = Kind::pseudo_terminal;
    // The door's code page 437 shown as UTF-8 and the keys typed sent as code page 437.
    bool translate = true;
    // The door's output shown no faster than this many bits a second; none: as fast as it comes.
    std::optional<int> baud;
    // The carrier lost this long after the door's start; none: never.
    std::optional<std::chrono::seconds> hang_up_after;
    int handle = 3;                      // the socket's descriptor number in the door
    std::string terminal_type = "ANSI";  // telnet's TERMINAL-TYPE answer
};

// How long a door whose carrier was lost may go on before it is ended as a termination ends it:
// a door notices at its next read or write, and writes its drop file back.
inline constexpr std::chrono::seconds carrier_loss_grace{10};

// The carrier's loss, when it came: from --hangup-after, or from a termination of the run.
struct CarrierLoss {
    bool lost = false;
    std::chrono::milliseconds after{0};  // from the door's start
    // From the loss to the door's end; ended_by_run: the door had not ended by
    // carrier_loss_grace, and was ended as a termination ends it.
    std::chrono::milliseconds door_took{0};
    bool ended_by_run = false;
};

struct LineRun {
    DoorRun run;
    CarrierLoss carrier;
};

// The door started on the line, run to its end, and reaped. On a terminal, the user's terminal
// is taken in raw mode for the door's run and put back at its end, on every ending; with the
// standard handles redirected, the keys are read from standard input and the door's output
// written to standard output. On a socket the door's standard handles are /dev/null and it
// inherits nothing of the run's but the socket. The door's environment has TASK as task, as on
// its own terminal.
LineRun run_door_on_line(const std::vector<std::string>& command, const std::string& task,
                         const DoorLine& line);

}  // namespace briskelm
