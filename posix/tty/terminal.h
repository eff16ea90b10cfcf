// The Terminal: the tty of the run, owned by one object. It takes the keyboard's terminal into
// raw mode, installs the signal handlers (SignalGuard), tells the screen's size, writes to the
// screen, lets the terminal go for a stop and takes it again, and puts everything back on every
// ending: its destructor, put_back(), the signal handlers and std::terminate share one
// idempotent put back.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "posix/job_control/terminal_ownership.h"
#include "posix/tty/terminal_control.h"
#include "terminal/terminal_size.h"

namespace briskelm {

class SignalGuard;

using TakeAgain = terminal_ownership::TakeAgain;

// The descriptors of the terminal: the keyboard (-1 when standard input is not a terminal) and
// the screen (-1 when there is none to draw on).
struct TerminalDescriptors {
    int input_fd = -1;
    int output_fd = -1;
    bool owns_output_fd = false;  // opened for the run; closed with the Terminal

    // Standard input is not the keyboard: the name comes from a file or a pipe.
    bool input_redirected() const { return input_fd < 0; }
    // Standard output is not the screen (the screen, if any, is the keyboard's terminal).
    bool output_redirected() const { return output_fd != 1; }
};

// The screen is standard output when that is a terminal; else, when standard input is one, that
// same terminal (opened again for writing, since standard output went elsewhere); else none.
// Whether a descriptor is a terminal is asked as the Terminal asks (see terminal_calls.h): an
// interrupted question is asked again, and a terminal that fails is still one.
TerminalDescriptors choose_terminal_descriptors();

// The one line on standard error for a Terminal's setup_error(), such as
// "briskelm: cannot set up the terminal: Input/output error".
void report_terminal_setup_failure(int error);

class Terminal {
public:
    enum class Signals { handled, left_alone };

    // Takes the terminal chosen from the standard descriptors, with the signal handlers.
    Terminal();
    // Takes the given descriptors (the chosen ones, or a test's pseudo-terminal), making every
    // terminal call through control, which must outlive the Terminal. One Terminal at a time.
    explicit Terminal(TerminalDescriptors descriptors, Signals signals = Signals::handled,
                      const TerminalControl& control = system_terminal_control());
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Why the keyboard could not be taken into raw mode (an errno), or 0. The run cannot go on
    // then: the line editor would wait for keys that a cooked terminal holds back or changes
    // (Enter arrives as Ctrl-J). The terminal has been left as it was and nothing was drawn.
    int setup_error() const { return setup_error_; }
    bool has_screen() const { return descriptors_.output_fd >= 0; }
    // The keyboard's descriptor, in raw mode; -1 when standard input is not a terminal.
    int input_fd() const { return raw_mode_ ? descriptors_.input_fd : -1; }
    // The window's size; none when there is no screen or the terminal does not say.
    std::optional<TerminalSize> size() const;

    // Writes the bytes to the screen in one piece. A write that must wait for the terminal (its
    // output stopped, a slow line) waits where the signals' handlers can run, so that a stop or
    // a termination is not held up; what is not written then is dropped, and a stop asked for
    // is made before it returns. False when not all was shown: no screen, the terminal let go or
    // put back, or the write failed.
    bool write(std::string_view bytes);
    // Raw mode again once the terminal was let go (after SIGCONT, or a stop): in the background
    // the process stops in here until it is in the foreground. See TakeAgain.
    TakeAgain take_again();
    // True while the terminal is let go and not yet taken again.
    bool is_let_go() const;
    // The bytes that put the user's cursor shape back, sent with the restore string once the run
    // has changed the shape.
    void set_cursor_shape_reset(std::string_view bytes);

    // The end of the run: the restore string, the saved termios, the signal dispositions.
    // The cursor stays where the last update put it. Idempotent, except that modes the terminal
    // did not take back are tried again by each call and by the destructor.
    void put_back();

private:
    TerminalDescriptors descriptors_;
    const TerminalControl& control_;
    int setup_error_ = 0;
    bool raw_mode_ = false;
    std::unique_ptr<SignalGuard> signals_;
    // Where the screen is written: a non-blocking copy of the screen's descriptor, or the
    // descriptor itself when no copy could be opened (see open_nonblocking_copy), whose writes
    // then block on a stopped terminal, signals held off, and the restore string's with them.
    int screen_fd_ = -1;
    bool owns_screen_fd_ = false;
    bool put_back_ = false;
};

}  // namespace briskelm
