// A socket door's line, measured in one sitting: the pace of the door's output at 2400, 9600 and
// 38400 baud over ten seconds of it, against the nominal rate; then the relay's throughput and
// the time from a key written into the terminal to its echo read back, on a socket, in telnet,
// and on the door's own terminal (the local runner). The door is the tests' line door; the
// "terminal" a pseudo-terminal whose master this program reads as fast as it can. See
// BENCHMARKS.md.
//   briskelm_socket_line BRISKELM LINE_DOOR [SECONDS [MEGABYTES]]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "on_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::string_view question = "What is your name? :";

// BRISKELM on a pseudo-terminal of 80 by 25, the question answered with John.
class Session {
public:
    Session(const std::vector<std::string>& argv, const fs::path& directory) {
        pid_ = bench::start_on_terminal(argv, directory, master_);
        wait_for(question);
        (void)!write(master_, "John\r", 5);
    }
    ~Session() {
        kill(pid_, SIGTERM);
        close(master_);
        waitpid(pid_, nullptr, 0);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads until text has come. What came before it is dropped.
    void wait_for(std::string_view text) {
        for (;;) {
            const auto at = seen_.find(text);
            if (at != std::string::npos) {
                seen_.erase(0, at + text.size());
                return;
            }
            // Keep only what may be the start of text.
            if (seen_.size() > text.size()) seen_.erase(0, seen_.size() - text.size());
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) throw std::runtime_error("waited in vain for output");
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) throw std::runtime_error("the program's terminal closed");
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    void type(std::string_view keys) { (void)!write(master_, keys.data(), keys.size()); }

    // The door's flood as the line carried it: from the first x shown to "flood done", the
    // bytes the door sent (each x, and the CR LF of each row, however the terminal's own
    // output modes render them) and the seconds they took.
    std::pair<std::size_t, double> time_flood() {
        std::size_t line_bytes = 0;
        std::optional<Clock::time_point> first;
        Clock::time_point last_row_end;  // the flood's own last byte, before "flood done"
        std::size_t bytes_at_last_row_end = 0;
        std::string tail;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) throw std::runtime_error("waited in vain for the flood");
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) throw std::runtime_error("the program's terminal closed");
            const auto now = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (c == 'x') {
                    if (!first) first = now;
                    ++line_bytes;
                } else if (c == '\n' && first) {
                    line_bytes += 2;
                    last_row_end = now;
                    bytes_at_last_row_end = line_bytes;
                }
                tail += c;
                if (tail.size() > 16) tail.erase(0, tail.size() - 16);
                if (first && tail.ends_with("flood done")) {
                    // The first x had gone before the clock started.
                    return {bytes_at_last_row_end - 1,
                            std::chrono::duration<double>(last_row_end - *first).count()};
                }
            }
        }
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string seen_;
};

// The flood's rows are 79 bytes and CR LF: "flood done" follows the last.
double flood_seconds(const std::string& briskelm, const std::string& door,
                     const std::vector<std::string>& options, long bytes, const fs::path& dir,
                     std::size_t* shown) {
    std::vector<std::string> argv{briskelm};
    argv.insert(argv.end(), options.begin(), options.end());
    for (const std::string& a :
         {door, std::string("{door32}"), std::string("--flood"), std::to_string(bytes)}) {
        argv.push_back(a);
    }
    Session s(argv, dir);
    const auto [bytes_carried, seconds] = s.time_flood();
    *shown = bytes_carried;
    return seconds;
}

std::pair<double, double> echo_latency(const std::string& briskelm, const std::string& door,
                                       const std::vector<std::string>& options, const fs::path& dir,
                                       int keys) {
    std::vector<std::string> argv{briskelm};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(door);
    argv.push_back("{door32}");
    argv.push_back("--echo");
    Session s(argv, dir);
    s.wait_for("ready for keys");
    std::vector<double> took;
    for (int i = 0; i < keys; ++i) {
        const char key[2] = {static_cast<char>('a' + i % 26), 0};
        const auto start = Clock::now();
        s.type(key);
        s.wait_for(key);
        const auto end = Clock::now();
        took.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(took.begin(), took.end());
    return {took[took.size() / 2], took.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BRISKELM LINE_DOOR [SECONDS [MEGABYTES]]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string briskelm = fs::absolute(argv[1]).string();
    const std::string door = fs::absolute(argv[2]).string();
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    const long megabytes = argc > 4 ? std::atol(argv[4]) : 20;
    const fs::path dir =
        fs::temp_directory_path() / ("briskelm-socket-line-" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::printf("pace of the door's output on a socket, %d s of it at each rate\n", seconds);
    std::printf("%8s %10s %12s %12s %9s\n", "baud", "bytes", "seconds", "bits/s", "off");
    for (const int baud : {2400, 9600, 38400}) {
        const long bytes = static_cast<long>(baud) / 10 * seconds;
        std::size_t shown = 0;
        const double took =
            flood_seconds(briskelm, door, {"--comm=socket", "--baud=" + std::to_string(baud)},
                          bytes, dir, &shown);
        const double rate = static_cast<double>(shown) * 10 / took;
        std::printf("%8d %10zu %12.3f %12.1f %8.2f%%\n", baud, shown, took, rate,
                    100.0 * (rate - baud) / baud);
    }

    std::printf("\nthroughput, %ld MB of the door's text, unpaced\n", megabytes);
    struct Mode {
        const char* name;
        std::vector<std::string> options;
    };
    const Mode modes[] = {
        {"door's own terminal (local)", {"--door32"}},
        {"socket", {"--comm=socket"}},
        {"telnet", {"--comm=telnet"}},
    };
    for (const Mode& mode : modes) {
        std::size_t shown = 0;
        const double took =
            flood_seconds(briskelm, door, mode.options, megabytes * 1000 * 1000, dir, &shown);
        std::printf("%-30s %8.3f s %8.1f MB/s\n", mode.name, took,
                    static_cast<double>(shown) / took / 1e6);
    }

    std::printf("\nkey to echo through the door, 500 keys: median and largest\n");
    for (const Mode& mode : modes) {
        const auto [median, largest] = echo_latency(briskelm, door, mode.options, dir, 500);
        std::printf("%-30s %8.0f us %8.0f us\n", mode.name, median, largest);
    }
    fs::remove_all(dir);
    return 0;
}
