#include "terminal/line_pacing.h"

namespace briskelm {
namespace {

constexpr std::int64_t bits_per_byte = 10;
constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

}  // namespace

LinePacer::LinePacer(int bits_per_second)
    : bits_per_second_(bits_per_second > 0 ? bits_per_second : 1) {}

LinePacer::Nanoseconds LinePacer::byte_start(std::uint64_t index) const {
    // index x 10 bits / rate, in nanoseconds, split so that no product overflows over days of
    // output: whole seconds' worth of bytes first, then the rest.
    const auto rate = static_cast<std::uint64_t>(bits_per_second_);
    const std::uint64_t bits = index * bits_per_byte;
    const std::uint64_t seconds = bits / rate;
    const std::uint64_t rest = bits % rate;
    const auto offset = static_cast<std::int64_t>(seconds * nanoseconds_per_second +
                                                  rest * nanoseconds_per_second / rate);
    return origin_ + Nanoseconds(offset);
}

std::size_t LinePacer::take(Nanoseconds now, std::size_t wanted) {
    // The line has carried everything handed over: it starts again from now, with nothing saved.
    if (!started_ || byte_start(sent_) < now) {
        started_ = true;
        origin_ = now;
        sent_ = 0;
    }
    const Nanoseconds horizon = now + smooth_lead;
    std::size_t given = 0;
    while (given < wanted && byte_start(sent_) <= horizon) {
        ++sent_;
        ++given;
    }
    return given;
}

LinePacer::Nanoseconds LinePacer::next_byte_at() const {
    if (!started_) return Nanoseconds::min();
    return byte_start(sent_) - smooth_lead;
}

}  // namespace briskelm
