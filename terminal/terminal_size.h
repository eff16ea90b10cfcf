// The size of the terminal window in character cells.
#pragma once

namespace briskelm {

struct TerminalSize {
    int rows = 25;
    int columns = 80;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace briskelm
