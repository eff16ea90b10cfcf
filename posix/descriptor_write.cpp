#include "posix/descriptor_write.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace briskelm {
namespace {

constexpr long nanoseconds_per_millisecond = 1'000'000;
constexpr long nanoseconds_per_second = 1'000'000'000;

timespec now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

timespec after(timespec t, int milliseconds) {
    t.tv_sec += milliseconds / 1000;
    t.tv_nsec += static_cast<long>(milliseconds % 1000) * nanoseconds_per_millisecond;
    if (t.tv_nsec >= nanoseconds_per_second) {
        t.tv_sec += 1;
        t.tv_nsec -= nanoseconds_per_second;
    }
    return t;
}

// The time from now until the deadline, or zero when it has passed.
timespec left_until(timespec deadline) {
    const timespec t = now();
    timespec left{deadline.tv_sec - t.tv_sec, deadline.tv_nsec - t.tv_nsec};
    if (left.tv_nsec < 0) {
        left.tv_sec -= 1;
        left.tv_nsec += nanoseconds_per_second;
    }
    if (left.tv_sec < 0) return {0, 0};
    return left;
}

bool giving_up(const WriteWait& wait) {
    return wait.give_up != nullptr && wait.give_up();
}

// Waits until fd takes bytes again; false when the write gives up instead. A descriptor that
// takes bytes now is written whatever give_up says: only a wait is given up (may_write, asked
// before every write, is what stops the writes themselves).
bool wait_until_writable(int fd, const WriteWait& wait, const std::optional<timespec>& deadline) {
    pollfd ready{fd, POLLOUT, 0};
    while (::poll(&ready, 1, 0) == 0) {
        if (giving_up(wait)) return false;
        timespec left{};
        if (deadline) {
            left = left_until(*deadline);
            if (left.tv_sec == 0 && left.tv_nsec == 0) return false;
        }
        const int polled = ::ppoll(&ready, 1, deadline ? &left : nullptr, wait.wake_mask);
        if (polled > 0) return true;
        // EINTR: a signal ended the wait, and give_up is asked before the next one.
        if (polled < 0 && errno != EINTR) return false;
    }
    return true;
}

}  // namespace

std::size_t write_bytes(int fd, std::string_view bytes, const WriteWait& wait) {
    const std::size_t size = bytes.size();
    std::optional<timespec> deadline;
    if (wait.most_milliseconds >= 0) deadline = after(now(), wait.most_milliseconds);
    const std::size_t most = wait.wait_first_and_write_at_most;
    while (!bytes.empty()) {
        if (wait.may_write != nullptr && !wait.may_write()) break;
        if (most != 0 && !wait_until_writable(fd, wait, deadline)) break;
        const ssize_t n =
            ::write(fd, bytes.data(), most != 0 ? std::min(bytes.size(), most) : bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        // Not simply made again: a signal that cut into a blocking write may be one that ends
        // the run.
        if (n < 0 && errno == EINTR) {
            if (giving_up(wait)) break;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_until_writable(fd, wait, deadline)) break;
            continue;
        }
        break;  // an error, or a write that took nothing and would only spin
    }
    return size - bytes.size();
}

}  // namespace briskelm
