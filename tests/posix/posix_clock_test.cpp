#include "posix/posix_clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace briskelm {
namespace {

// The local time zone set to UTC for the test's lifetime.
class InUtc {
public:
    InUtc() {
        if (const char* tz = std::getenv("TZ")) before_ = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~InUtc() {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    InUtc(const InUtc&) = delete;
    InUtc& operator=(const InUtc&) = delete;

private:
    std::optional<std::string> before_;
};

// Stand-ins for time(2), as a test can only choose the clock through them.
std::time_t one_second_before_1970(std::time_t*) {
    return -1;  // a time, not a failure: errno is left alone
}
std::time_t failing_clock(std::time_t*) {
    errno = EOVERFLOW;
    return -1;
}
std::time_t start_of_1970(std::time_t*) {
    return 0;
}

TEST(PosixClockTest, TheSecondBefore1970IsADateAndOnlyAFailureFallsBackTo1980) {
    const InUtc utc;
    struct Case {
        const char* name;
        std::time_t (*read_time)(std::time_t*);
        Date today;
    };
    const Case cases[] = {
        {"1969-12-31 23:59:59, which time(2) gives as -1", one_second_before_1970, {1969, 12, 31}},
        {"a clock that fails: -1 with errno set", failing_clock, {1980, 1, 1}},
        {"the start of 1970", start_of_1970, {1970, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = ENOENT;  // left by an earlier call that failed (a file not found): stale
        const Date d = PosixClock(c.read_time).today();
        EXPECT_EQ(d.year, c.today.year);
        EXPECT_EQ(d.month, c.today.month);
        EXPECT_EQ(d.day, c.today.day);
    }
}

}  // namespace
}  // namespace briskelm
