#include "posix/tty/terminal_display.h"

#include <string>
#include <string_view>
#include <utility>

namespace briskelm {
namespace {

constexpr std::string_view show_cursor = "\x1b[?25h";

}  // namespace

TerminalDisplay::TerminalDisplay(Terminal& terminal, RenderOptions options)
    : terminal_(terminal), renderer_(std::move(options)) {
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
            // A SIGWINCH that left the size as it was sends nothing. A new size forgets only
            // the cells: the modes and the cursor's look are as the last update left them.
            if (!take_size()) return;
            break;
        case TakeAgain::let_go:
        case TakeAgain::put_back:
            return;  // drawn in full once the terminal is taken again
    }
    if (last_presented_) draw(*last_presented_);
}

void TerminalDisplay::start_over() {
    take_size();
    // Taken again after a stop: another program may have changed the modes, so everything is
    // forgotten.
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
    if (write_changes(screen)) return;
    // An update that did not reach the terminal (let go, put back) leaves it showing something
    // else: the next one draws everything. Dropped for a stop, which the write then made, or
    // for a SIGCONT, it is drawn in full as soon as the terminal is taken again: it may be the
    // run's last.
    forget_what_is_shown();
    if (terminal_.take_again() != TakeAgain::taken_again) return;
    start_over();
    if (!write_changes(screen)) forget_what_is_shown();
}

void TerminalDisplay::forget_what_is_shown() {
    renderer_.invalidate();
    tell_cursor_reset(renderer_.cursor_known_shown());
}

bool TerminalDisplay::write_changes(const Screen& screen) {
    const bool shown_before = renderer_.cursor_known_shown();
    const std::string update = renderer_.render(screen);
    // Known to the restore point before the update is on its way: the shape it sets, and the
    // cursor to show unless it is shown both before and after the update.
    tell_cursor_reset(shown_before && renderer_.cursor_known_shown());
    const bool shown = terminal_.write(update);
    tell_cursor_reset(renderer_.cursor_known_shown());
    return shown;
}

void TerminalDisplay::tell_cursor_reset(bool cursor_shown) {
    std::string bytes(renderer_.cursor_shape_reset());
    bytes += renderer_.cursor_colour_reset();
    if (!cursor_shown) bytes += show_cursor;
    if (bytes == cursor_reset_told_) return;
    terminal_.set_cursor_shape_reset(bytes);
    cursor_reset_told_ = bytes;
}

}  // namespace briskelm
