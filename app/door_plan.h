// What a run with a door starts, and on what: the door's words with their placeholders filled,
// a terminal of its own or the run's standard handles, and the translation of its bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/door_arguments.h"
#include "app/door_request.h"
#include "app/run_options.h"

namespace briskelm {

enum class DoorTerminal {
    own_pseudo_terminal,  // on a new pseudo-terminal that the run relays to the user's
    standard_handles,     // on the run's standard input, output and error as they are
};

enum class DoorTranslation {
    cp437_to_utf8,  // the door's code page 437 shown as UTF-8, the keys typed sent as code page 437
    none,           // bytes pass as they are
};

struct DoorPlan {
    std::vector<std::string> command;  // the door, then its arguments
    // TASK in the door's environment: the node, which OpenDoors takes from it and names the
    // DORINFO file it looks for by; everything else of the environment is the run's.
    std::string task;
    DoorTerminal terminal = DoorTerminal::own_pseudo_terminal;
    DoorTranslation translation = DoorTranslation::cp437_to_utf8;
};

// Where the drop files of a run with these options are, in current_directory (absolute).
DoorPlaces door_places(std::string_view current_directory, const RunOptions& options);

// The door runs on a pseudo-terminal of its own when both standard input and standard output
// are the user's terminal; with either redirected, on the standard handles as they are, with
// no translation. On its own terminal it is translated unless --utf8 asks for the bytes, or
// the user's terminal speaks code page 437 itself.
DoorPlan plan_door(const DoorRequest& request, const RunOptions& options, const DoorPlaces& places,
                   bool on_terminal, bool terminal_speaks_cp437);

}  // namespace briskelm
