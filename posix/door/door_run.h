// A door's whole run, from its start to its end: on a pseudo-terminal of its own relayed to the
// user's terminal, or on the run's standard handles.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace briskelm {

struct DoorRun {
    // The errno of a door terminal that could not be set up (the user's in raw mode, or a new
    // pseudo-terminal); the door was not started then.
    int terminal_error = 0;
    // The errno of a door that could not be started (ENOENT: not found); 0 once it ran.
    int start_error = 0;
    int wait_status = 0;  // as waitpid gave it
    // SIGTERM or SIGHUP to the run while the door ran, 0 for none: the door was hung up and
    // ended, and the run must end by this signal.
    int termination_signal = 0;
    std::chrono::milliseconds ran{0};
};

// On a new pseudo-terminal, in a session of its own: the user's terminal is taken in raw mode
// for the door's run (with the run's signal handlers) and put back when it ends, on every
// ending. The door's output is shown, and the keys typed are sent, translated when translate
// says so (code page 437 on the door's side, UTF-8 on the user's); its window follows the
// user's. A termination of the run hangs the door's terminal up.
// TASK in the door's environment is task.
DoorRun run_door_on_own_terminal(const std::vector<std::string>& command, const std::string& task,
                                 bool translate);

// On the run's standard handles as they are, in the run's process group; a termination of the
// run sends the door SIGHUP.
DoorRun run_door_on_standard_handles(const std::vector<std::string>& command,
                                     const std::string& task);

}  // namespace briskelm
