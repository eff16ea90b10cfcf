// Keys as the PC keyboard delivers them: a character code and a scan code. An extended key has
// character code 0 and its scan code (0xE0 is the character alpha, never an extended key);
// Ctrl-Break is the key 0/0.
#pragma once

#include <cstdint>
#include <optional>

namespace briskelm {

struct PcKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

inline constexpr PcKey ctrl_break_key{0, 0};

class KeyInput {
public:
    virtual ~KeyInput() = default;
    // True when wait_key would return at once, without blocking: a key is there, or the input
    // has ended, or a signal is about to end the wait. Never waits itself.
    virtual bool key_waiting() = 0;
    // Waits for the next key; no value when the input has ended (redirected input only).
    virtual std::optional<PcKey> wait_key() = 0;
    // Throws away every key typed so far (the key prompt does this before it waits).
    virtual void discard_waiting() = 0;
    // True when keys are bytes of a redirected standard input rather than a keyboard.
    virtual bool redirected() const = 0;
    // True once the keys can no longer be read (the keyboard is a device that failed): no wait
    // for a key can end with one.
    virtual bool failed() const { return false; }
};

}  // namespace briskelm
