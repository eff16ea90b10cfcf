// Keys from a redirected standard input: every byte is one key, with no decoding at all.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "core/key_input.h"

namespace briskelm {

class RedirectedKeyInput : public KeyInput {
public:
    // fd: standard input. repaint: called when SIGWINCH or SIGCONT asked for the screen to be
    // drawn again while input was awaited (the screen may still be the terminal).
    explicit RedirectedKeyInput(int fd, std::function<void()> repaint = {});

    // A byte can be read now (a file always has one), the input has ended, or a signal is
    // pending. The line editor does not place its batch on this answer: from a redirected input
    // a batch is placed only when it is full or a non-character comes.
    bool key_waiting() override;
    // The next byte b as the key {b, 0}, a 0x00 byte as {0xFE, 0}; no value at the end of the
    // input or when it cannot be read. SIGINT from outside gives Ctrl-Break; SIGTERM and
    // SIGHUP throw SignalEnding.
    std::optional<PcKey> wait_key() override;
    // Nothing: bytes of a file are not typed ahead.
    void discard_waiting() override {}
    bool redirected() const override { return true; }

private:
    enum class Refill { bytes, ended, break_requested };
    // Reads the next byte into buffer_, waiting for it as long as it takes.
    Refill refill();

    int fd_;
    std::function<void()> repaint_;
    // One byte per read: whatever follows the line in standard input is left there for the
    // next program that reads it (a script that pipes in more than the name).
    std::array<char, 1> buffer_{};
    std::size_t next_ = 0;  // the next byte of buffer_ to hand out
    std::size_t end_ = 0;   // the bytes read into buffer_
    bool ended_ = false;
};

}  // namespace briskelm
