#include "posix/posix_clock.h"

#include <time.h>

#include <cerrno>

namespace briskelm {

Date PosixClock::today() const {
    // -1 is also a time (one second before 1970): only errno tells a failure apart.
    errno = 0;
    time_t now = read_time_(nullptr);
    const bool failed = now == static_cast<time_t>(-1) && errno != 0;
    struct tm local {};
    // A clock that cannot be read falls back to the first day DOS knows.
    if (failed || ::localtime_r(&now, &local) == nullptr) return {1980, 1, 1};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace briskelm
