/*
 * Opens a pseudo-terminal pair and owns both descriptors: the master for the relay, the other side
 * for the door to be started on. The caller starts the door, then closes its own copy of the
 * door's side; closing the master later is what hangs the line up.
 */
#include "posix/door/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "posix/interrupted_call.h"

namespace briskelm {
namespace {

// The size a door gets when the user's terminal does not tell: the PC screen's.
constexpr TerminalSize pc_screen{25, 80};

winsize window_of(TerminalSize size) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(size.rows);
    ws.ws_col = static_cast<unsigned short>(size.columns);
    return ws;
}

}  // namespace

PseudoTerminal::PseudoTerminal(const termios* modes, std::optional<TerminalSize> size) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[PATH_MAX] = {};
    // The door's side can be opened only after grantpt and unlockpt. On failure the master may
    // stay open until the destructor closes it.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = errno;
        return;
    }
    door_side_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (door_side_ < 0) {
        error_ = errno;
        return;
    }
    if (modes != nullptr) {
        (void)retry_interrupted([&] { return ::tcsetattr(door_side_, TCSANOW, modes); });
    }
    const winsize ws = window_of(size.value_or(pc_screen));
    (void)::ioctl(master_, TIOCSWINSZ, &ws);
    // Non-blocking, so that a door that reads nothing cannot stall a write to the master.
    const int flags = ::fcntl(master_, F_GETFL);
    if (flags >= 0) (void)::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    close_door_side();
    hang_up();
}

// While the run holds this descriptor, the master's reads cannot report that the door's side is
// closed.
void PseudoTerminal::close_door_side() {
    if (door_side_ < 0) return;
    ::close(door_side_);  // not made again on EINTR: Linux has released it
    door_side_ = -1;
}

void PseudoTerminal::hang_up() {
    if (master_ < 0) return;
    ::close(master_);
    // The -1 makes a second call, such as the destructor's, do nothing.
    master_ = -1;
}

void PseudoTerminal::resize(TerminalSize size) const {
    if (master_ < 0) return;
    const winsize ws = window_of(size);
    (void)::ioctl(master_, TIOCSWINSZ, &ws);
}

}  // namespace briskelm
