// Who holds the terminal: taken by the run, let go for a stop, put back for good; and the
// updates, which go out only while the run holds it. Its state is the restore point: what a
// signal handler needs to put the terminal back or let it go, the one piece of terminal state
// kept outside the Terminal object, because handlers must reach it. Every function here but
// take_again is safe in a signal handler (write_bytes's calls: write(2), poll(2), ppoll(2),
// clock_gettime(2); and the TerminalControl's calls: tcgetattr, tcsetattr, tcgetpgrp). Outside
// a handler, call them with held_signals() held off (SignalBlock), so that a handler never sees
// the state half changed and never writes into the middle of an update.
//
// The terminal is never drawn on and its modes are never changed while another process group
// owns it (a shell that took it back after a stop): the restore string and the saved modes wait
// until the run is in the foreground again.
#pragma once

#include <signal.h>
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
// that each ending tries again what an earlier one could not do. After put_back the terminal is
// never taken again; after let_go, take_again takes it.
void put_back();
void let_go();
// SIGCONT: the run may have been stopped without being told (SIGSTOP) and may now be in the
// background, so the terminal counts as let go until take_again has found it in the
// foreground. Nothing is written and no mode is changed.
void mark_continued();

enum class TakeAgain {
    taken_already,  // taken, and never let go since the last call
    taken_again,    // it was let go and is taken again: the screen must be drawn in full
    let_go,         // still let go: another process group owns the terminal, or raw mode failed
    put_back,       // put back for good (or never taken)
};
// Raw mode again after the terminal was let go. Not for a signal handler: in the background the
// kernel stops the process in here until it is in the foreground (see the .cpp). Call it with
// no signal held off, so that a termination still ends the wait.
TakeAgain take_again();
// True while the terminal is let go and not yet taken again.
bool is_let_go();

// Writes an update to the screen while the terminal is taken; false otherwise, or when it did
// not go out whole. A write that must wait for the terminal waits with wake_mask (see
// run_signals.h), so that a signal's handler can run meanwhile; the rest is dropped once
// the terminal is let go or put back (asked before every write), or a break or termination came
// while it waited.
bool write_update(std::string_view bytes, const sigset_t& wake_mask);

}  // namespace briskelm::terminal_ownership
