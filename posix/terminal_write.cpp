#include "posix/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "posix/interrupted_call.h"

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

}  // namespace

std::size_t write_bytes(int fd, std::string_view bytes, const WriteWait& wait) {
    const std::size_t size = bytes.size();
    const bool bounded = wait.most_milliseconds >= 0;
    const timespec deadline = bounded ? after(now(), wait.most_milliseconds) : timespec{};
    const std::size_t most = wait.wait_first_and_write_at_most;
    bool wait_now = most != 0;
    while (!bytes.empty()) {
        if (wait_now) {
            pollfd ready{fd, POLLOUT, 0};
            // Dropped only when it would have to wait: what can go out now goes out.
            if (::poll(&ready, 1, 0) == 0) {
                if (giving_up(wait)) break;
                timespec left = bounded ? left_until(deadline) : timespec{};
                if (bounded && left.tv_sec == 0 && left.tv_nsec == 0) break;
                const int polled = ::ppoll(&ready, 1, bounded ? &left : nullptr, wait.wake_mask);
                // EINTR: a signal ended the wait; the loop asks give_up before waiting again.
                if (polled < 0 && errno != EINTR) break;
                if (polled <= 0) continue;
            }
            wait_now = false;
        }
        const std::size_t size_now = most != 0 ? std::min(bytes.size(), most) : bytes.size();
        const ssize_t n = ::write(fd, bytes.data(), size_now);
        wait_now = most != 0;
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
            wait_now = true;
            continue;
        }
        break;  // an error, or a write that took nothing and would only spin
    }
    return size - bytes.size();
}

int open_nonblocking_copy(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return retry_interrupted(
        [&] { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK); });
}

}  // namespace briskelm
