#include "posix/inputs/redirected_key_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "posix/inputs/input_wait.h"

namespace briskelm {
namespace {

// The line editor types 0xFE for a zero byte: 0x00 is no character of its own.
constexpr std::uint8_t zero_byte_character = 0xFE;

}  // namespace

RedirectedKeyInput::RedirectedKeyInput(int fd, std::function<void()> repaint)
    : fd_(fd), repaint_(std::move(repaint)) {}

bool RedirectedKeyInput::key_waiting() {
    if (break_or_termination_pending() || next_ != end_ || ended_) return true;
    pollfd watched{fd_, POLLIN, 0};
    // Readable covers the end of the input and a read error too: the read reports them at once.
    return ::poll(&watched, 1, 0) > 0;
}

std::optional<PcKey> RedirectedKeyInput::wait_key() {
    if (take_signal_flags(repaint_)) return ctrl_break_key;
    if (next_ == end_) {
        if (ended_) return std::nullopt;
        switch (refill()) {
            case Refill::bytes:
                break;
            case Refill::ended:
                ended_ = true;
                return std::nullopt;
            case Refill::break_requested:
                return ctrl_break_key;
        }
    }
    const auto byte = static_cast<std::uint8_t>(buffer_[next_++]);
    return PcKey{byte == 0 ? zero_byte_character : byte, 0};
}

RedirectedKeyInput::Refill RedirectedKeyInput::refill() {
    for (;;) {
        // A pipe may keep us waiting: wait where the signals are seen, then read what is there.
        if (wait_for_input(fd_, std::nullopt, repaint_) == InputWait::break_requested) {
            return Refill::break_requested;
        }
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            next_ = 0;
            end_ = static_cast<std::size_t>(n);
            return Refill::bytes;
        }
        // EINTR is not simply read again: the wait looks at the signal flags first. EAGAIN: a
        // descriptor left non-blocking by whoever handed it over, waited on again rather than
        // taken for the end of the input.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Ctrl-C at the terminal interrupts the program that feeds the pipe too, so its end
        // can arrive together with the SIGINT: the break, which the user asked for, wins.
        if (take_signal_flags(repaint_)) return Refill::break_requested;
        return Refill::ended;
    }
}

}  // namespace briskelm
