/*
 * Asks the terminal for its cursor cell and picks the answer out of whatever else arrives on the
 * same descriptor. Input piles up in one buffer that is searched again from its start after each
 * read, so a reply split over several reads is still found. Bytes outside the reply go to the
 * caller in the order they came.
 */
#include "platform/terminal_cursor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signal_flags.h"

namespace briskelm {
namespace {

// Reads a decimal number at bytes[i]; i moves past it. No value when no digit is there.
std::optional<int> number_at(std::string_view bytes, std::size_t& i) {
    const std::size_t first = i;
    int n = 0;
    // At most five digits are taken, so n stays within 99999 and cannot overflow; a sixth digit
    // then fails the caller's test for the separator.
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - first < 5) {
        n = n * 10 + (bytes[i] - '0');
        ++i;
    }
    if (i == first) return std::nullopt;
    return n;
}

}  // namespace

std::optional<CursorReport> find_cursor_report(std::string_view bytes) {
    for (std::size_t start = bytes.find('\x1b'); start != std::string_view::npos;
         start = bytes.find('\x1b', start + 1)) {
        std::size_t i = start + 1;
        // A mismatch moves the search to the next ESC, so an arrow key (ESC [ A) ahead of the
        // reply is passed over.
        if (i >= bytes.size() || bytes[i] != '[') continue;
        ++i;
        const auto row = number_at(bytes, i);
        if (!row || i >= bytes.size() || bytes[i] != ';') continue;
        ++i;
        const auto column = number_at(bytes, i);
        if (!column || i >= bytes.size() || bytes[i] != 'R') continue;
        // i stands on the R: for "ab" and then ESC [5;10R, start is 2, i is 8 and the length 7.
        return CursorReport{*row, *column, start, i + 1 - start};
    }
    return std::nullopt;
}

std::optional<CursorReport> ask_cursor_position(Terminal& terminal, std::string& typed_ahead,
                                                std::chrono::milliseconds limit) {
    const int fd = terminal.input_fd();
    if (fd < 0 || !terminal.write("\x1b[6n")) return std::nullopt;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string read_so_far;
    for (;;) {
        // Searching before the time check lets a reply from the last read count even if the limit
        // has just passed.
        if (auto report = find_cursor_report(read_so_far)) {
            typed_ahead += read_so_far.substr(0, report->start);
            typed_ahead += read_so_far.substr(report->start + report->length);
            return report;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A termination signal ends the wait: the run is about to end anyway.
        if (left.count() <= 0 || signal_flags::termination_signal != 0) break;
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left.count()));
        // An interrupted wait goes round again, which rechecks the termination flag and the time
        // left.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // end of input or an error: the key input will see it too
        read_so_far.append(buffer, static_cast<std::size_t>(got));
    }
    typed_ahead += read_so_far;
    return std::nullopt;
}

}  // namespace briskelm
