// The system's local date.
#pragma once

#include "core/clock.h"

namespace briskelm {

class PosixClock : public Clock {
public:
    Date today() const override;
};

}  // namespace briskelm
