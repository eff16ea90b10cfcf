#include "posix/inputs/tty_key_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "core/endings.h"
#include "posix/inputs/input_wait.h"
#include "posix/job_control/signal_flags.h"

namespace briskelm {
namespace {

KeyDecoder::Clock::time_point now() {
    return KeyDecoder::Clock::now();
}

}  // namespace

TtyKeyInput::TtyKeyInput(int fd, InputCodeset codeset, std::function<void()> repaint)
    : fd_(fd), decoder_(codeset), repaint_(std::move(repaint)) {}

bool TtyKeyInput::key_waiting() {
    if (break_or_termination_pending()) return true;
    read_while_ready();
    decoder_.tick(now());
    return decoder_.key_ready() || hung_up_ || read_failed_;
}

std::optional<PcKey> TtyKeyInput::wait_key() {
    for (;;) {
        // Before the queued keys: a break from outside is not held up behind a paste.
        if (take_signal_flags(repaint_)) return ctrl_break_key;
        decoder_.tick(now());
        if (std::optional<PcKey> key = decoder_.next()) return key;
        if (hung_up_) throw SignalEnding{SIGHUP};
        if (read_failed_) raise_error(error::device_io_error);
        switch (wait_for_input(fd_, decoder_.deadline(), repaint_)) {
            case InputWait::break_requested:
                return ctrl_break_key;
            case InputWait::readable:
                read_ready();
                break;
            case InputWait::timed_out:
            case InputWait::also_ready:  // nothing else is waited on here
                break;                   // the tick at the top settles the sequence
        }
    }
}

void TtyKeyInput::discard_waiting() {
    // A SIGINT from outside is a Ctrl-Break key typed ahead: it goes with the others.
    signal_flags::interrupt_requested = 0;
    decoder_.drop_keys();
    for (;;) {
        while (!hung_up_ && !read_failed_ && byte_ready()) read_ready();
        if (hung_up_ || read_failed_ || !decoder_.partial()) break;
        // The rest of a sequence may still be on its way: wait for it until its deadline.
        const auto due = *decoder_.deadline();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now()).count();
        pollfd watched{fd_, POLLIN, 0};
        if (::poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0) == 0) {
            decoder_.tick(now());
        }
    }
    decoder_.drop_keys();
}

bool TtyKeyInput::byte_ready() {
    pollfd watched{fd_, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0;
}

void TtyKeyInput::read_ready() {
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        // End of input on a terminal is a hang-up, and so is EIO from a terminal whose other
        // side has gone, which poll marks POLLHUP. Any other failure (standard input opened for
        // writing only: EBADF) leaves the terminal there: the keyboard is a device that failed.
        if (n == 0 || other_side_gone()) {
            hung_up_ = true;
        } else {
            read_failed_ = true;
        }
    }
}

bool TtyKeyInput::other_side_gone() {
    pollfd watched{fd_, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLHUP) != 0;
}

void TtyKeyInput::read_while_ready() {
    while (!hung_up_ && !read_failed_ && !decoder_.key_ready() && byte_ready()) read_ready();
}

}  // namespace briskelm
