// The caller's line speed: a door's output let through no faster than a modem of that many bits
// per second would carry it, ten bits a byte (a start bit, eight data bits, a stop bit). Pure
// code over bytes and time: the relay asks how many bytes may go now and when the next may.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace briskelm {

class LinePacer {
public:
    using Nanoseconds = std::chrono::nanoseconds;

    // bits_per_second above 0. Times are any steady clock's, in the same epoch every call.
    explicit LinePacer(int bits_per_second);

    // How many of wanted bytes may go at now, counted as sent: the bytes whose time on the line
    // begins within a short lead (smooth_lead) of now, so that the output comes in small,
    // even steps rather than in bursts. A line left idle saves up no bytes.
    std::size_t take(Nanoseconds now, std::size_t wanted);

    // When the next byte may go: now or earlier when one may go at once.
    Nanoseconds next_byte_at() const;

    // How far ahead of the line's own pace bytes may be handed over.
    static constexpr Nanoseconds smooth_lead{std::chrono::milliseconds(10)};

private:
    // The time at which byte number index (from origin_) begins on the line.
    Nanoseconds byte_start(std::uint64_t index) const;

    std::int64_t bits_per_second_;
    Nanoseconds origin_{0};   // when the line last began to carry after being idle
    std::uint64_t sent_ = 0;  // bytes handed over since origin_
    bool started_ = false;
};

}  // namespace briskelm
