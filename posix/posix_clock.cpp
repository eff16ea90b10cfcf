#include "posix/posix_clock.h"

#include <time.h>

namespace briskelm {

Date PosixClock::today() const {
    time_t now = ::time(nullptr);
    struct tm local {};
    // A clock that cannot be read falls back to the first day DOS knows.
    if (now == static_cast<time_t>(-1) || ::localtime_r(&now, &local) == nullptr) {
        return {1980, 1, 1};
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace briskelm
