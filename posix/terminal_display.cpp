#include "posix/terminal_display.h"

#include "posix/signal_flags.h"

namespace briskelm {

TerminalDisplay::TerminalDisplay(Terminal& terminal, RenderOptions options)
    : terminal_(terminal), renderer_(options) {
    take_size();
}

void TerminalDisplay::present(const Screen& screen) {
    if (signal_flags::take_repaint_request()) start_over();
    draw(screen);
}

void TerminalDisplay::bell() {
    terminal_.write("\a");
}

void TerminalDisplay::repaint() {
    start_over();
    if (last_presented_) draw(*last_presented_);
}

void TerminalDisplay::start_over() {
    terminal_.take_again();
    take_size();
    renderer_.invalidate();
}

void TerminalDisplay::take_size() {
    // A terminal that does not tell its size is taken to be the model's size.
    if (auto size = terminal_.size()) renderer_.set_terminal_size(*size);
}

void TerminalDisplay::draw(const Screen& screen) {
    last_presented_ = screen;
    if (!terminal_.has_screen()) return;
    const std::string frame = renderer_.render(screen);
    // Known to the restore before the frame that changes the shape is on its way.
    if (!renderer_.cursor_shape_reset().empty()) {
        terminal_.set_cursor_shape_reset(renderer_.cursor_shape_reset());
    }
    // A frame that did not reach the terminal (stopped in the background, put back) leaves it
    // showing something else: the next one draws everything.
    if (!terminal_.write(frame)) renderer_.invalidate();
}

}  // namespace briskelm
