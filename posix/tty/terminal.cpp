#include "posix/tty/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "posix/descriptor_write.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/terminal_ownership.h"
#include "posix/tty/terminal_calls.h"
#include "posix/tty/terminal_reopen.h"

namespace briskelm {
namespace {

bool terminal_alive = false;

// The keyboard's modes for the run: every byte as typed, at once, and nothing acted on by the
// terminal driver.
termios raw_mode_of(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // bytes at once, not a line at a time
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // the line editor draws what is typed
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG);    // Ctrl-C, Ctrl-Z, Ctrl-\ are keys, not signals
    t.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl-V and Ctrl-O are keys too
    t.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl-S and Ctrl-Q are keys, not flow control
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL);   // Enter stays 0x0D, apart from Ctrl-J 0x0A
    t.c_iflag &= ~static_cast<tcflag_t>(BRKINT);  // a break condition sends no SIGINT
    t.c_iflag &= ~static_cast<tcflag_t>(INLCR);   // 0x0A stays 0x0A
    t.c_iflag &= ~static_cast<tcflag_t>(IGNCR);   // 0x0D is not dropped
    t.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);  // code page 437 and UTF-8 need all 8 bits
    t.c_iflag &= ~static_cast<tcflag_t>(PARMRK);  // no 0xFF 0x00 marks put into the bytes
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);   // eight-bit characters
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;   // a read waits for one byte ...
    t.c_cc[VTIME] = 0;  // ... with no timer: the key decoder keeps its own time
    return t;
}

// Standard input is redirected but the screen is a terminal: the keyboard is not read, so its
// keys must not be echoed into the drawing. Only the echo goes; Ctrl-C still sends SIGINT,
// which counts as Ctrl-Break.
termios quiet_mode_of(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    return t;
}

// Standard output is redirected but the keyboard is a terminal: a descriptor on which to draw
// on that terminal. Standard input itself when it was opened for reading and writing (as a
// shell opens its terminal); else its terminal opened again (open_terminal_again).
TerminalDescriptors screen_of_keyboard(TerminalDescriptors descriptors) {
    const int flags = ::fcntl(0, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDWR) {
        descriptors.output_fd = 0;
        return descriptors;
    }
    const int fd = open_terminal_again(0, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        descriptors.output_fd = fd;
        descriptors.owns_output_fd = true;
    }
    return descriptors;
}

bool is_terminal(int fd) {
    return is_terminal(system_terminal_control(), fd);
}

}  // namespace

TerminalDescriptors choose_terminal_descriptors() {
    TerminalDescriptors descriptors;
    const bool keyboard = is_terminal(0);
    if (keyboard) descriptors.input_fd = 0;
    if (is_terminal(1)) {
        descriptors.output_fd = 1;
        return descriptors;
    }
    return keyboard ? screen_of_keyboard(descriptors) : descriptors;
}

Terminal::Terminal() : Terminal(choose_terminal_descriptors()) {}

Terminal::Terminal(TerminalDescriptors descriptors, Signals signals, const TerminalControl& control)
    : descriptors_(descriptors), control_(control) {
    if (terminal_alive) throw std::logic_error("one Terminal at a time");
    terminal_alive = true;
    // The handlers come first: a signal that arrives once raw mode is set must find them.
    if (signals == Signals::handled) signals_ = std::make_unique<SignalGuard>();
    if (descriptors_.output_fd >= 0) {
        const int copy = open_nonblocking_copy(descriptors_.output_fd);
        screen_fd_ = copy >= 0 ? copy : descriptors_.output_fd;
        owns_screen_fd_ = copy >= 0;
    }

    termios saved{};
    // ENOTTY: the keyboard is not a terminal after all, and is read as redirected input.
    const int keyboard_error =
        descriptors_.input_fd >= 0 ? read_modes(control_, descriptors_.input_fd, saved) : ENOTTY;
    if (keyboard_error == 0) {
        const termios raw = raw_mode_of(saved);
        const SignalBlock held(held_signals());
        terminal_ownership::take(control_, descriptors_.input_fd, &saved, &raw, screen_fd_);
        setup_error_ = change_modes(control_, descriptors_.input_fd, raw);
        raw_mode_ = setup_error_ == 0;
        if (!raw_mode_) terminal_ownership::give_up();
        return;
    }
    if (keyboard_error != ENOTTY) {
        setup_error_ = keyboard_error;
        return;
    }
    // The screen without a keyboard: quiet mode is a comfort, not a need, so the run goes on
    // without it when the terminal refuses.
    const bool screen_tty =
        descriptors_.output_fd >= 0 && read_modes(control_, descriptors_.output_fd, saved) == 0;
    const termios quiet = quiet_mode_of(saved);
    const SignalBlock held(held_signals());
    terminal_ownership::take(control_, screen_tty ? descriptors_.output_fd : -1,
                             screen_tty ? &saved : nullptr, screen_tty ? &quiet : nullptr,
                             screen_fd_);
    if (screen_tty) (void)change_modes(control_, descriptors_.output_fd, quiet);
}

Terminal::~Terminal() {
    put_back();
    terminal_ownership::forget();
    if (owns_screen_fd_) ::close(screen_fd_);
    if (descriptors_.owns_output_fd) ::close(descriptors_.output_fd);
    terminal_alive = false;
}

std::optional<TerminalSize> Terminal::size() const {
    if (!has_screen()) return std::nullopt;
    winsize ws{};
    if (read_window_size(control_, descriptors_.output_fd, ws) != 0 || ws.ws_row == 0 ||
        ws.ws_col == 0) {
        return std::nullopt;
    }
    return TerminalSize{ws.ws_row, ws.ws_col};
}

bool Terminal::write(std::string_view bytes) {
    if (!has_screen()) return false;
    const bool shown = terminal_ownership::write_update(bytes);
    // A stop that came while the update waited for the terminal, or before it, is made here,
    // where the run is drawing, rather than after the drawing is done.
    (void)stop_if_requested();
    return shown;
}

TakeAgain Terminal::take_again() {
    return terminal_ownership::take_again();
}

bool Terminal::is_let_go() const {
    return terminal_ownership::is_let_go();
}

void Terminal::set_cursor_shape_reset(std::string_view bytes) {
    terminal_ownership::set_cursor_shape_reset(bytes);
}

void Terminal::put_back() {
    terminal_ownership::put_back();
    if (put_back_) return;
    put_back_ = true;
    if (signals_) signals_->put_back();
}

void report_terminal_setup_failure(int error) {
    const std::string line =
        std::string("briskelm: cannot set up the terminal: ") + std::strerror(error) + "\n";
    (void)write_all(STDERR_FILENO, line);
}

}  // namespace briskelm
