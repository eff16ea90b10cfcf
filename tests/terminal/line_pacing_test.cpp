#include "terminal/line_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

namespace briskelm {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// The bytes a relay that asks every step for as many as it likes gets over span.
std::size_t bytes_over(LinePacer& pacer, nanoseconds start, nanoseconds span, nanoseconds step,
                       std::size_t* largest_step = nullptr) {
    std::size_t total = 0;
    for (nanoseconds now = start; now < start + span; now += step) {
        const std::size_t given = pacer.take(now, 1'000'000);
        total += given;
        if (largest_step != nullptr && given > *largest_step) *largest_step = given;
    }
    return total;
}

TEST(LinePacer, CarriesTenBitsAByteAtEveryRate) {
    // Asked every millisecond, or at odd moments, for ten seconds: the rate's bytes, give or
    // take the lead's few.
    for (const int rate : {300, 2400, 9600, 14400, 38400, 115200}) {
        for (const nanoseconds step : {nanoseconds(milliseconds(1)), nanoseconds(3'333'333)}) {
            LinePacer pacer(rate);
            std::size_t largest = 0;
            const std::size_t total = bytes_over(pacer, seconds(5000), seconds(10), step, &largest);
            const double expected = rate;  // 10 s at rate/10 bytes a second
            EXPECT_NEAR(static_cast<double>(total), expected, expected * 0.002 + 2) << rate;
            // Smooth: no step hands over more than the lead and the step carry, plus one byte.
            const double per_step_bytes =
                static_cast<double>(rate) / 10 *
                std::chrono::duration<double>(step + LinePacer::smooth_lead).count();
            EXPECT_LE(static_cast<double>(largest), per_step_bytes + 1) << rate;
        }
    }
}

TEST(LinePacer, AnIdleLineSavesNothingUp) {
    LinePacer pacer(2400);  // 240 bytes a second
    EXPECT_EQ(pacer.take(seconds(1), 1), 1U);
    // A minute later, the line is free but has not saved a minute's bytes.
    EXPECT_LE(pacer.take(seconds(61), 100'000), 4U);
}

TEST(LinePacer, NextByteAtIsWhenTheNextByteMayGo) {
    LinePacer pacer(9600);
    EXPECT_GT(pacer.take(seconds(2), 100'000), 0U);
    const nanoseconds due = pacer.next_byte_at();
    EXPECT_GT(due, seconds(2));
    EXPECT_EQ(pacer.take(due - nanoseconds(1), 100'000), 0U);
    EXPECT_EQ(pacer.take(due, 1), 1U);
}

TEST(LinePacer, GivesNoMoreThanWanted) {
    LinePacer pacer(115200);
    EXPECT_EQ(pacer.take(seconds(1), 3), 3U);
    EXPECT_EQ(pacer.take(seconds(1), 0), 0U);
}

}  // namespace
}  // namespace briskelm
