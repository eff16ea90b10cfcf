#include "posix/terminal_display.h"

namespace briskelm {

TerminalDisplay::TerminalDisplay(Terminal& terminal, RenderOptions options)
    : terminal_(terminal), renderer_(options) {
    take_size();
}

void TerminalDisplay::present(const Screen& screen) {
    if (terminal_.take_again() == TakeAgain::taken_again) start_over();
    draw(screen);
}

void TerminalDisplay::bell() {
    terminal_.write("\a");
}

void TerminalDisplay::repaint() {
    switch (terminal_.take_again()) {
        case TakeAgain::taken_again:
            start_over();
            break;
        case TakeAgain::taken_already:
            // A SIGWINCH that left the size as it was sends nothing.
            if (!take_size()) return;
            renderer_.invalidate();
            break;
        case TakeAgain::let_go:
        case TakeAgain::put_back:
            return;  // drawn in full once the terminal is taken again
    }
    if (last_presented_) draw(*last_presented_);
}

void TerminalDisplay::start_over() {
    take_size();
    renderer_.invalidate();
}

bool TerminalDisplay::take_size() {
    // A terminal that does not tell its size is taken to be the model's size.
    const auto size = terminal_.size();
    if (!size || size == size_) return false;
    size_ = size;
    renderer_.set_terminal_size(*size);
    return true;
}

void TerminalDisplay::draw(const Screen& screen) {
    last_presented_ = screen;
    if (!terminal_.has_screen()) return;
    const std::string update = renderer_.render(screen);
    // Known to the restore point before the update that changes the shape is on its way.
    if (!renderer_.cursor_shape_reset().empty()) {
        terminal_.set_cursor_shape_reset(renderer_.cursor_shape_reset());
    }
    // An update that did not reach the terminal (let go, put back) leaves it showing something
    // else: the next one draws everything.
    if (!terminal_.write(update)) renderer_.invalidate();
}

}  // namespace briskelm
