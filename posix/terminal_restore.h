// The restore point: what a signal handler needs to put the terminal back. It is the one piece
// of terminal state kept outside the Terminal object, because handlers must reach it. Every
// function here is safe in a signal handler (write(2) and the TerminalControl's calls only:
// tcgetattr, tcsetattr, tcgetpgrp). Outside a
// handler, call them with terminal_signals() held off (SignalBlock), so that a handler never
// sees the state half changed and never writes into the middle of a frame.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

#include "posix/terminal_control.h"

namespace briskelm::terminal_restore {

// The signals whose handlers touch the terminal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP,
// SIGCONT, SIGWINCH), held off around every change of the restore point; also the mask of every
// handler, so that no two of them run at once.
sigset_t terminal_signals();

// Why the terminal is being let go.
enum class Release {
    stop,    // SIGTSTP: taken again on SIGCONT
    ending,  // the run ends (put back, a termination signal, a crash): never taken again
};

// Holds the terminal from now on: raw mode given by raw (applied by the caller) is put back to
// saved on release; either may be null when the keyboard is not a terminal. output_fd < 0: no
// screen. Every terminal call goes through control, which must outlive the hold.
void arm(const TerminalControl& control, int input_fd, const termios* saved, const termios* raw,
         int output_fd);
// Lets go of a terminal whose raw mode could not be set up: the saved modes again, in case the
// terminal took part of the change, and no restore string, since nothing was drawn.
void withdraw();
// Forgets the terminal once it has been released for good.
void disarm();
// Adds the bytes that put the user's cursor shape back to the restore string.
void set_cursor_shape_reset(std::string_view bytes);

// Puts the terminal back when it is held: the restore string, then the saved termios. The string
// is written once; the modes are set again by every later call for as long as the terminal does
// not show them, so that each ending tries again what an earlier one could not do.
void restore(Release why);
// Raw mode again after a stop, unless the process now runs in the background (then it waits for
// the SIGCONT of the next `fg`). True when the terminal is held afterwards; when raw mode could
// not be set, it stays let go and the saved modes are due again at the end.
bool retake();
// Writes to the screen while the terminal is held; false otherwise, or when the write failed.
bool write_while_held(std::string_view bytes);

}  // namespace briskelm::terminal_restore
