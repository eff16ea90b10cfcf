// The Display of a run on a terminal: each present renders what changed and writes it in one
// piece through the Terminal.
#pragma once

#include <optional>
#include <string>

#include "core/display.h"
#include "posix/terminal.h"
#include "terminal/renderer.h"

namespace briskelm {

class TerminalDisplay : public Display {
public:
    TerminalDisplay(Terminal& terminal, RenderOptions options);

    // One write of the changes; first, after SIGWINCH or SIGCONT, the size asked again and
    // the whole screen drawn again.
    void present(const Screen& screen) override;
    void bell() override;

    // Forgets what the terminal shows and draws the last screen presented again, taking the
    // terminal again first (after SIGCONT) and asking its size (after SIGWINCH).
    void repaint();

private:
    // The terminal taken again, its size asked, and what it shows forgotten.
    void start_over();
    void take_size();
    void draw(const Screen& screen);
    // Hands the restore the bytes that give the user the cursor back: its shape when the run
    // changed it, and the cursor shown unless it is known to be shown already.
    void tell_cursor_reset(bool cursor_shown);

    Terminal& terminal_;
    Renderer renderer_;
    std::optional<Screen> last_presented_;
    std::string cursor_reset_told_;  // what the restore was last given
};

}  // namespace briskelm
