#include "posix/terminal_display.h"

#include <string>
#include <string_view>

#include "posix/signal_flags.h"

namespace briskelm {
namespace {

constexpr std::string_view show_cursor = "\x1b[?25h";

}  // namespace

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
    // SIGWINCH and SIGCONT come as one request: after a stop another program may have changed
    // the modes, so everything is forgotten (a new size alone would need only take_size).
    renderer_.invalidate();
}

void TerminalDisplay::take_size() {
    // A terminal that does not tell its size is taken to be the model's size.
    if (auto size = terminal_.size()) renderer_.set_terminal_size(*size);
}

void TerminalDisplay::draw(const Screen& screen) {
    last_presented_ = screen;
    if (!terminal_.has_screen()) return;
    const bool shown_before = renderer_.cursor_known_shown();
    const std::string update = renderer_.render(screen);
    // Known to the restore before the update is on its way: the shape it sets, and the cursor
    // to show unless it is shown both before and after the update.
    tell_cursor_reset(shown_before && renderer_.cursor_known_shown());
    // An update that did not reach the terminal (stopped in the background, put back) leaves it
    // showing something else: the next one draws everything.
    if (!terminal_.write(update)) renderer_.invalidate();
    tell_cursor_reset(renderer_.cursor_known_shown());
}

void TerminalDisplay::tell_cursor_reset(bool cursor_shown) {
    std::string bytes(renderer_.cursor_shape_reset());
    if (!cursor_shown) bytes += show_cursor;
    if (bytes == cursor_reset_told_) return;
    terminal_.set_cursor_shape_reset(bytes);
    cursor_reset_told_ = bytes;
}

}  // namespace briskelm
