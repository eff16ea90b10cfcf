// Reading the output of tmux capture-pane -p -e -N: lines of UTF-8 text with SGR sequences
// wherever the attributes change, the attributes carrying over from one line to the next.
#pragma once

#include <string_view>
#include <vector>

#include "e2e/terminal_cell.h"

namespace briskelm::e2e {

using CellRows = std::vector<std::vector<TerminalCell>>;

// One row of cells for each line.
CellRows parse_capture(std::string_view captured);

}  // namespace briskelm::e2e
