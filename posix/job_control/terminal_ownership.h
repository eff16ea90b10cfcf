// Who holds the terminal: taken by the run, let go for a stop, put back for good; and the
// updates, which go out only while the run holds it. Its state is the restore point: what a
// signal handler needs to put the terminal back, the one piece of terminal state kept outside
// the Terminal object, because the handlers of the deadly signals (termination, hang-up, quit, a
// crash) must reach it.
//
// Only those handlers change it, and only by put_back; everything else is done by the run's own
// flow, at its wake points (the input wait, the write of an update): the handlers of SIGTSTP and
// SIGCONT only set flags (see run_signals.h). Each function holds the handled signals off
// itself while it changes the state, so callers keep no rule of their own; put_back is also
// safe in a signal handler (it calls write(2), poll(2), ppoll(2), clock_gettime(2), tcflush(3)
// and the TerminalControl's calls: tcgetattr, tcsetattr, tcgetpgrp).
//
// The terminal is never drawn on and its modes are never changed while another process group
// owns it (a shell that took it back after a stop): the restore string and the saved modes wait
// until the run is in the foreground again.
#pragma once

#include <termios.h>

#include <string_view>

#include "posix/tty/terminal_control.h"

namespace briskelm::terminal_ownership {

// Takes the terminal from now on: raw mode given by raw (applied by the caller) is put back to
// saved when the terminal is put back or let go; either may be null when the keyboard is not a
// terminal. modes_fd: the terminal whose modes those are. output_fd < 0: no screen; else the
// screen's descriptor, best opened non-blocking (a stopped terminal then never holds a write).
// Every terminal call goes through control, which must outlive the take.
void take(const TerminalControl& control, int modes_fd, const termios* saved, const termios* raw,
          int output_fd);
// Gives up a terminal whose raw mode could not be set up: the saved modes again, in case the
// terminal took part of the change, and no restore string, since nothing was drawn.
void give_up();
// Forgets the terminal once it has been put back.
void forget();
// Adds the bytes that put the user's cursor shape back to the restore string.
void set_cursor_shape_reset(std::string_view bytes);

// The end of the run (put_back) and a stop (let_go): the restore string, then the saved
// termios, each when it is due and the run is in the foreground. The string is written once; the
// modes are set again by every later call for as long as the terminal does not show them, so
// that each ending tries again what an earlier one could not do. A terminal that takes nothing
// more (a stalled line) has what it holds of the screen discarded, so that the restore string
// fits. After put_back the terminal is never taken again; after let_go, take_again takes it.
void put_back();
void let_go();

// SIGCONT came (signal_flags::continued), taken: the run may have been stopped without being
// told (SIGSTOP) and may now be in the background, so the terminal counts as let go until
// take_again has found it in the foreground. Nothing is written and no mode is changed. True
// when a SIGCONT had come.
bool take_continued();

enum class TakeAgain {
    taken_already,  // taken, and never let go since the last call
    taken_again,    // it was let go and is taken again: the screen must be drawn in full
    let_go,         // still let go: another process group owns the terminal, or raw mode failed
    put_back,       // put back for good (or never taken)
};
// Raw mode again after the terminal was let go, or after a SIGCONT. In the background the kernel
// stops the process in here until it is in the foreground (see the .cpp); a termination ends
// that wait, and so does a stop asked for meanwhile, which the caller then makes.
TakeAgain take_again();
// True while the terminal is let go, or a SIGCONT has not been acted on yet.
bool is_let_go();

// Writes an update to the screen while the terminal is taken; false otherwise, or when it did
// not go out whole. A write that must wait for the terminal waits where the handled signals are
// let through; the rest is dropped once the terminal is put back, or a stop or a SIGCONT came
// (asked before every write): the run acts on those first. A break does not drop it: the screen
// must still show the break and the key prompt once the terminal takes output again.
bool write_update(std::string_view bytes);

}  // namespace briskelm::terminal_ownership
