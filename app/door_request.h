// The door that the command line asks to start once the drop files are written, and how.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace briskelm {

struct DoorRequest {
    // The door and its arguments as given, placeholders unreplaced; empty: no door.
    std::vector<std::string> command;
    bool utf8 = false;   // --utf8: the door's bytes pass as they are, both ways
    bool quiet = false;  // -q, --quiet: no report of what the door wrote back
    // --hangup-after: the seconds from the door's start to the loss of its carrier.
    std::optional<int> hangup_after = std::nullopt;
    friend bool operator==(const DoorRequest&, const DoorRequest&) = default;
};

}  // namespace briskelm
