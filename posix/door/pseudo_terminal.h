// The door's own terminal: a new pseudo-terminal whose master side the run holds and relays to
// the user's terminal.
#pragma once

#include <termios.h>

#include <optional>

#include "terminal/terminal_size.h"

namespace briskelm {

class PseudoTerminal {
public:
    // Opens a new pair, both sides closed on exec, the door's side (the slave) given modes (the
    // user's terminal's modes before the run took it: as a fresh login's) and size. errno is
    // kept when it fails: is_open() is false then.
    PseudoTerminal(const termios* modes, std::optional<TerminalSize> size);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool is_open() const { return master_ >= 0 && door_side_ >= 0; }
    int error() const { return error_; }
    // The run's side, non-blocking: a door that reads no keys cannot hold the relay.
    int master() const { return master_; }
    // The door's side, for the door to take as its controlling terminal.
    int door_side() const { return door_side_; }
    // The run keeps no descriptor of the door's side once the door holds it, so that the master
    // reports the end (EIO) when the last process of the door has let it go.
    void close_door_side();
    // Hangs the door's terminal up, as a modem's carrier loss does: the master closed, after
    // which the kernel sends SIGHUP to the door's session.
    void hang_up();
    // A new size for the door's window; the kernel sends SIGWINCH to the door when it changed.
    void resize(TerminalSize size) const;

private:
    int master_ = -1;
    int door_side_ = -1;
    int error_ = 0;
};

}  // namespace briskelm
