// The system's local date.
#pragma once

#include <ctime>

#include "core/clock.h"

namespace briskelm {

class PosixClock : public Clock {
public:
    // read_time: time(2), or a test's stand-in with its contract: the time, or -1 with errno
    // set when the clock cannot be read.
    explicit PosixClock(std::time_t (*read_time)(std::time_t*) = ::time) : read_time_(read_time) {}

    Date today() const override;

private:
    std::time_t (*read_time_)(std::time_t*);
};

}  // namespace briskelm
