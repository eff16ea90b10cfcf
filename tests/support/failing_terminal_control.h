// A TerminalControl that makes the real calls but fails some of them, either by position (from
// the N-th call on, counted from 1 over every kind of call, `failures` calls return the given
// errno without reaching the terminal) or by kind (fail_next: the next call of a kind, or the
// n-th next, fails once). An errno of 0 makes a call report success without doing anything, as
// a terminal that takes only part of a change does. The kinds: g get_attributes,
// s set_attributes, w window_size, p foreground_group. Safe in a signal handler, like the real
// calls.
#pragma once

#include <optional>

#include "posix/tty/terminal_control.h"

namespace briskelm::test {

class FailingTerminalControl final : public TerminalControl {
public:
    explicit FailingTerminalControl(int fail_at = 0, int error = 0, int failures = 1)
        : fail_at_(fail_at), error_(error), failures_(failures) {}

    int get_attributes(int fd, termios& modes) const noexcept override {
        if (const auto error = fault('g')) return *error;
        return real_.get_attributes(fd, modes);
    }
    int set_attributes(int fd, const termios& modes) const noexcept override {
        if (const auto error = fault('s')) return *error;
        return real_.set_attributes(fd, modes);
    }
    int window_size(int fd, winsize& size) const noexcept override {
        if (const auto error = fault('w')) return *error;
        return real_.window_size(fd, size);
    }
    int foreground_group(int fd, pid_t& group) const noexcept override {
        if (const auto error = fault('p')) return *error;
        return real_.foreground_group(fd, group);
    }

    // The nth next call of this kind from now on fails once, with error.
    void fail_next(char kind, int error, int nth = 1) const {
        armed_kind_ = kind;
        armed_error_ = error;
        armed_countdown_ = nth;
    }
    // Whether a fail_next is still waiting for its call.
    bool armed() const { return armed_kind_ != 0; }
    // How many calls were made so far, of every kind.
    int calls() const { return count_; }

private:
    std::optional<int> fault(char kind) const noexcept {
        ++count_;
        if (armed_kind_ == kind && --armed_countdown_ == 0) {
            armed_kind_ = 0;
            return armed_error_;
        }
        if (fail_at_ > 0 && count_ >= fail_at_ && count_ < fail_at_ + failures_) return error_;
        return std::nullopt;
    }

    const TerminalControl& real_ = system_terminal_control();
    int fail_at_;
    int error_;
    int failures_;
    mutable int count_ = 0;
    mutable char armed_kind_ = 0;
    mutable int armed_error_ = 0;
    mutable int armed_countdown_ = 0;
};

}  // namespace briskelm::test
