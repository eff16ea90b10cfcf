// Terminal bytes to PC keys. The decoder is fed bytes and the passing of time and never reads,
// so that both sides of the Esc timeout can be tested without a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "core/key_input.h"

namespace briskelm {

// How the terminal sends characters beyond ASCII.
enum class InputCodeset {
    utf8,   // as UTF-8, mapped back to code page 437
    cp437,  // as the code page 437 bytes themselves
};

class KeyDecoder {
public:
    using Clock = std::chrono::steady_clock;

    // How long a lone ESC (or ESC [, ESC O) waits for more before it counts as the key typed:
    // long enough for a terminal's sequence to arrive whole, too short for a typist.
    static constexpr Clock::duration escape_timeout = std::chrono::milliseconds(50);
    // How long a sequence under way waits for its rest before it is dropped. No typist makes
    // ESC [ 1 ; in 50 ms, so this only waits out a slow line.
    static constexpr Clock::duration sequence_timeout = std::chrono::milliseconds(500);

    explicit KeyDecoder(InputCodeset codeset = InputCodeset::utf8) : codeset_(codeset) {}

    // A byte from the terminal, arrived at now. A sequence that timed out before now is
    // settled first, so a late byte never joins it.
    void feed(std::uint8_t byte, Clock::time_point now);
    void feed(std::string_view bytes, Clock::time_point now);
    // Settles a sequence whose deadline has passed.
    void tick(Clock::time_point now);
    // When the bytes held so far must be settled, if any are held.
    std::optional<Clock::time_point> deadline() const;

    // The next decoded key.
    std::optional<PcKey> next();
    bool key_ready() const { return !keys_.empty(); }
    // True while the start of a sequence is held, waiting for its rest.
    bool partial() const { return !pending_.empty() || skipping_sequence_; }

    // Throws away the keys decoded so far; a sequence under way is kept, so that its rest is
    // recognised when it arrives.
    void drop_keys() { keys_.clear(); }

private:
    // Turns the held bytes into keys for as long as they make complete keys. After the
    // deadline no more bytes are waited for.
    void settle(bool expired);

    InputCodeset codeset_;
    std::vector<std::uint8_t> pending_;  // the start of a sequence or a UTF-8 character
    bool skipping_sequence_ = false;     // dropping the rest of an overlong sequence
    Clock::time_point last_byte_{};
    std::deque<PcKey> keys_;
};

}  // namespace briskelm
