// The door relay against its yardsticks, in one sitting: a door's code page 437 output shown on
// a UTF-8 terminal through BRISKELM, through `luit -encoding CP437`, and the same output already
// in UTF-8 sent straight to the terminal; then the time from a key written into the terminal to
// its echo read back, for the same three. The "terminal" is a pseudo-terminal whose master this
// program reads as fast as it can. See BENCHMARKS.md.
//   briskelm_door_relay BRISKELM [MEGABYTES [RUNS [BEFORE]]]
// BEFORE: another build of BRISKELM, measured in the same sitting as "before".
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "on_terminal.h"
#include "terminal/door_translation.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A door's screen of ANSI art, as code page 437 bytes: rows of shades, blocks and box drawing
// in colours, each colour an SGR sequence, each row ended by CR LF. Most of its bytes are glyphs
// that take three bytes in UTF-8, as in the door screens that are heavy to show.
std::string door_text(std::size_t bytes) {
    const char art[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xC9\xCD\xBB\xBA\xC8\xBC\xC4\xB3\xC5";
    std::string text;
    text.reserve(bytes + 128);
    for (std::size_t row = 0; text.size() < bytes; ++row) {
        for (int half = 0; half < 2; ++half) {
            text +=
                "\x1b[1;3" + std::to_string(1 + (row + static_cast<std::size_t>(half)) % 7) + "m";
            for (int column = 0; column < 40; ++column) {
                text += art[(row * 7 + static_cast<std::size_t>(column)) % (sizeof art - 1)];
            }
        }
        text += "\x1b[0m\r\n";
    }
    return text;
}

constexpr std::string_view question = "What is your name? :";

using bench::start_on_terminal;

struct Run {
    double seconds = 0;
    std::size_t bytes = 0;
};

// Runs argv on a new pseudo-terminal of 80 by 25 in directory, types `typed` at once, and reads
// everything until the program's side closes.
Run read_all(const std::vector<std::string>& argv, const fs::path& directory,
             const std::string& typed, bool emulate) {
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = start_on_terminal(argv, directory, master);
    std::vector<char> buffer(1 << 16);
    Run run;
    // BRISKELM's question is answered once it shows: typed earlier, the terminal would still be
    // in its first modes, which turn Enter into a line feed.
    bool answered = typed.empty();
    std::string head;
    // A terminal that draws: libvterm's parser and screen, as the tests' terminal.
    VTerm* terminal = emulate ? vterm_new(25, 80) : nullptr;
    if (terminal != nullptr) {
        vterm_set_utf8(terminal, 1);
        vterm_screen_reset(vterm_obtain_screen(terminal), 1);
    }
    for (;;) {
        const ssize_t n = read(master, buffer.data(), buffer.size());
        if (n <= 0) break;
        run.bytes += static_cast<std::size_t>(n);
        if (terminal != nullptr) {
            vterm_input_write(terminal, buffer.data(), static_cast<std::size_t>(n));
        }
        if (!answered) {
            head.append(buffer.data(), static_cast<std::size_t>(n));
            if (head.find(question) != std::string::npos) {
                (void)!write(master, typed.data(), typed.size());
                answered = true;
            }
        }
    }
    if (terminal != nullptr) vterm_free(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(master);
    return run;
}

// A program on a pseudo-terminal that echoes keys: started, its question answered with
// `typed`, then ready once it has written "READY". Each key is timed from its write to its echo
// read back.
class EchoSession {
public:
    EchoSession(const std::vector<std::string>& argv, const fs::path& directory,
                const std::string& typed)
        : name_(argv.front()) {
        pid_ = start_on_terminal(argv, directory, master_);
        if (!typed.empty()) {
            wait_for(question);
            (void)!write(master_, typed.data(), typed.size());
        }
        wait_for("READY");
    }
    ~EchoSession() {
        kill(pid_, SIGHUP);
        close(master_);
        waitpid(pid_, nullptr, 0);
    }
    EchoSession(const EchoSession&) = delete;
    EchoSession& operator=(const EchoSession&) = delete;

    // One key, in microseconds; every 64th is followed by Enter, so the door's line never fills.
    double time_key() {
        const char key = static_cast<char>('a' + keys_ % 26);
        seen_.clear();
        const auto start = Clock::now();
        (void)!write(master_, &key, 1);
        wait_for(std::string(1, key));
        const double took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (++keys_ % 64 == 0) {
            (void)!write(master_, "\r", 1);
            while (read_some(20)) {
            }
        }
        return took;
    }

private:
    bool read_some(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    void wait_for(std::string_view text) {
        while (seen_.find(text) == std::string::npos) {
            if (!read_some(5000)) throw std::runtime_error("nothing more from " + name_);
        }
    }

    std::string name_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::string seen_;
    int keys_ = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int measure(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BRISKELM [MEGABYTES [RUNS [BEFORE]]]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string briskelm = fs::absolute(argv[1]).string();
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string before = argc > 4 ? fs::absolute(argv[4]).string() : "";
    const fs::path dir =
        fs::temp_directory_path() / ("briskelm-door-relay-" + std::to_string(getpid()));
    fs::create_directories(dir);

    const std::string cp437 = door_text(megabytes * 1000 * 1000);
    std::string utf8;
    briskelm::DoorOutputTranslator().translate(cp437, utf8);
    std::ofstream(dir / "door.cp437", std::ios::binary) << cp437;
    std::ofstream(dir / "door.utf8", std::ios::binary) << utf8;
    std::printf("door output: %zu bytes of code page 437, %zu bytes in UTF-8; %d runs each\n",
                cp437.size(), utf8.size(), runs);

    struct Way {
        const char* name;
        std::vector<std::string> argv;
        std::string typed;
    };
    const std::string cp437_file = (dir / "door.cp437").string();
    std::vector<Way> ways = {
        {"straight", {"cat", (dir / "door.utf8").string()}, ""},
        {"luit", {"luit", "-encoding", "CP437", "--", "cat", cp437_file}, ""},
        {"briskelm", {briskelm, "-q", "cat", cp437_file}, "x\r"},
    };
    if (!before.empty()) ways.push_back({"before", {before, "-q", "cat", cp437_file}, "x\r"});
    for (const bool emulate : {true, false}) {
        std::vector<std::vector<double>> times(std::size(ways));
        std::vector<std::size_t> bytes(std::size(ways));
        for (int r = 0; r < runs; ++r) {
            for (std::size_t w = 0; w < std::size(ways); ++w) {
                const Run run = read_all(ways[w].argv, dir, ways[w].typed, emulate);
                times[w].push_back(run.seconds);
                bytes[w] = run.bytes;
            }
        }
        std::printf("\n%s\n%-10s %12s %10s %10s %10s %16s\n",
                    emulate ? "read by a terminal that draws (libvterm, 80x25):"
                            : "read as bytes only, 64 KiB at a time:",
                    "way", "bytes read", "median s", "best s", "worst s", "median/straight");
        const double straight = median(times[0]);
        for (std::size_t w = 0; w < std::size(ways); ++w) {
            std::printf("%-10s %12zu %10.3f %10.3f %10.3f %16.2f\n", ways[w].name, bytes[w],
                        median(times[w]), *std::min_element(times[w].begin(), times[w].end()),
                        *std::max_element(times[w].begin(), times[w].end()),
                        median(times[w]) / straight);
        }
    }

    const std::string echo_door = "printf READY; exec cat >/dev/null";
    std::vector<Way> echo_ways = {
        {"straight", {"sh", "-c", echo_door}, ""},
        {"luit", {"luit", "-encoding", "CP437", "--", "sh", "-c", echo_door}, ""},
        {"briskelm", {briskelm, "-q", "sh", "-c", echo_door}, "x\r"},
    };
    if (!before.empty())
        echo_ways.push_back({"before", {before, "-q", "sh", "-c", echo_door}, "x\r"});
    // The ways take turns key by key, so that the machine's load falls on all of them alike.
    constexpr int keys = 2000;
    std::vector<std::unique_ptr<EchoSession>> sessions;
    for (const Way& way : echo_ways) {
        sessions.push_back(std::make_unique<EchoSession>(way.argv, dir, way.typed));
    }
    std::vector<std::vector<double>> took(sessions.size());
    for (int k = 0; k < keys; ++k) {
        for (std::size_t w = 0; w < sessions.size(); ++w)
            took[w].push_back(sessions[w]->time_key());
    }
    std::printf("\nkey to echo, %d keys each, the ways taking turns:\n%-10s %12s %12s %12s\n", keys,
                "way", "median us", "90 % us", "largest us");
    for (std::size_t w = 0; w < sessions.size(); ++w) {
        std::sort(took[w].begin(), took[w].end());
        std::printf("%-10s %12.1f %12.1f %12.1f\n", echo_ways[w].name, took[w][took[w].size() / 2],
                    took[w][took[w].size() * 9 / 10], took[w].back());
    }
    fs::remove_all(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return measure(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "briskelm_door_relay: %s\n", e.what());
        return 1;
    }
}
