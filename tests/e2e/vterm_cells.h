// What libvterm shows, read back as the end-to-end tests compare it: a cell with its colours,
// and the cursor. The program's session in a pseudo-terminal and the replay of the Renderer's
// updates read libvterm the same way.
#pragma once

#include "e2e/terminal_cell.h"

struct VTerm;
struct VTermScreen;

namespace briskelm::e2e {

// The cell at row and column (counted from 1) of libvterm's screen.
TerminalCell vterm_cell(const VTermScreen* screen, int row, int column);

// Where libvterm's cursor stands, counted from 1.
Position vterm_cursor(VTerm* vt);

}  // namespace briskelm::e2e
