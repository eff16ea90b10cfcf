// A TerminalControl that makes the real calls but fails some of them: from the N-th call on
// (counted from 1 over every kind of call), `failures` calls return the given errno without
// reaching the terminal. An errno of 0 makes them report success without doing anything, as a
// terminal that takes only part of a change does. It records the kinds of the calls made, one
// letter each, to name the positions: g get_attributes, s set_attributes, w window_size,
// p foreground_group. Safe in a signal handler, like the real calls.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "posix/tty/terminal_control.h"

namespace briskelm::test {

class FailingTerminalControl final : public TerminalControl {
public:
    explicit FailingTerminalControl(int fail_at = 0, int error = 0, int failures = 1)
        : fail_at_(fail_at), error_(error), failures_(failures) {}

    int get_attributes(int fd, termios& modes) const noexcept override {
        return fails('g') ? error_ : real_.get_attributes(fd, modes);
    }
    int set_attributes(int fd, const termios& modes) const noexcept override {
        return fails('s') ? error_ : real_.set_attributes(fd, modes);
    }
    int window_size(int fd, winsize& size) const noexcept override {
        return fails('w') ? error_ : real_.window_size(fd, size);
    }
    int foreground_group(int fd, pid_t& group) const noexcept override {
        return fails('p') ? error_ : real_.foreground_group(fd, group);
    }

    // The calls made so far, one letter each, in order.
    std::string calls() const { return std::string(kinds_.data(), recorded_); }

private:
    bool fails(char kind) const noexcept {
        ++count_;
        if (recorded_ < kinds_.size()) kinds_[recorded_++] = kind;
        return fail_at_ > 0 && count_ >= fail_at_ && count_ < fail_at_ + failures_;
    }

    const TerminalControl& real_ = system_terminal_control();
    int fail_at_;
    int error_;
    int failures_;
    mutable int count_ = 0;
    mutable std::array<char, 256> kinds_{};
    mutable std::size_t recorded_ = 0;
};

}  // namespace briskelm::test
