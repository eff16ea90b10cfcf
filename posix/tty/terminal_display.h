// The Display of a run on a terminal: each present renders what changed and writes it in one
// piece through the Terminal.
#pragma once

#include <optional>
#include <string>

#include "core/display.h"
#include "posix/tty/terminal.h"
#include "terminal/renderer.h"

namespace briskelm {

class TerminalDisplay : public Display {
public:
    TerminalDisplay(Terminal& terminal, RenderOptions options);

    // One write of the changes; first, once the terminal is taken again after it was let go,
    // the size asked again and the whole screen drawn again.
    void present(const Screen& screen) override;
    void bell() override;

    // Brings the screen up to date after a signal: once the terminal is taken again (after
    // SIGCONT, or let go until now), the last screen presented is drawn in full; while it stays
    // taken, only when its size has changed (after SIGWINCH). Nothing while it is let go.
    void repaint();

private:
    // The size asked again and what the terminal shows forgotten.
    void start_over();
    // Gives the renderer the terminal's size; true when it is not the one it had.
    bool take_size();
    void draw(const Screen& screen);
    // Renders the changes and writes them; false when they did not all reach the terminal.
    bool write_changes(const Screen& screen);
    // After an update that did not reach the terminal: nothing known of what it shows.
    void forget_what_is_shown();
    // Hands the restore the bytes that give the user the cursor back: its shape and colour
    // when the run changed them, and the cursor shown unless it is known to be shown already.
    void tell_cursor_reset(bool cursor_shown);

    Terminal& terminal_;
    Renderer renderer_;
    std::optional<Screen> last_presented_;
    std::optional<TerminalSize> size_;  // the size the renderer was last given
    std::string cursor_reset_told_;     // what the restore was last given
};

}  // namespace briskelm
