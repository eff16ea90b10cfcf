// The bytes on the wire: what each step of a run sends to the terminal, read on the master side
// of a pseudo-terminal (80x25, TERM=xterm-256color, libvterm answering as the terminal), for
// BRISKELM and for the ncurses yardstick (bench/ncurses_yardstick.cpp), one after the other in
// the same sitting. Prints a Markdown table of bytes per step, and the time each takes at 9600
// and 38400 baud (10 bits a byte, 8N1).
//
//   briskelm_wire_bytes [NAME=PROGRAM ...]
//
// Without arguments: briskelm=the build's program, ncurses=the build's yardstick (when built).
// A relative PROGRAM is taken from the current directory: each run starts in a folder of its own.
// A NAME starting with "ncurses" is driven as the yardstick: it has no line editor, so only the
// question, the typed keys, the sizes and Enter are measured.
//
// Each step's bytes are those that came until the output was quiet for 250 ms: longer than any
// wait the program makes before it draws (a burst of size changes is drawn once it has settled).
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/keys.h"
#include "e2e/pty_session.h"
#include "e2e/run_texts.h"
#include "e2e/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using briskelm::e2e::Command;
using briskelm::e2e::name_column;
using briskelm::e2e::Position;
using briskelm::e2e::PtySession;
using briskelm::e2e::question_row;
using briskelm::e2e::TerminalCell;
namespace keys = briskelm::e2e::keys;

constexpr const char* name = "John Smith";
constexpr auto quiet = 250ms;

struct Program {
    std::string name;
    std::string path;
    bool yardstick = false;
};

struct Step {
    std::string name;
    std::optional<std::size_t> bytes;  // none: not measured for this program
};

struct Measured {
    std::vector<Step> steps;
    std::vector<TerminalCell> first_screen;  // 25 rows of 80 cells, at the question
};

// Takes in output until none has come for the quiet time.
void settle(PtySession& p) {
    for (;;) {
        const std::size_t before = p.received().size();
        if (!p.wait_for([&] { return p.received().size() != before; }, quiet)) return;
    }
}

// Takes in output for a while, as the terminal would while the user goes on.
void pass(PtySession& p, std::chrono::milliseconds time) {
    (void)p.wait_for([] { return false; }, time);
}

void require(const ::testing::AssertionResult& result, const std::string& what) {
    if (!result) throw std::runtime_error(what + ": " + result.message());
}

Measured measure(const Program& program) {
    briskelm::e2e::TempDir dir;
    PtySession p(Command{{program.path}, dir.path(), {}});
    Measured m;
    std::size_t mark = 0;
    const auto record = [&](const std::string& step) {
        settle(p);
        m.steps.push_back({step, p.received().size() - mark});
        mark = p.received().size();
    };
    const auto skip = [&](const std::string& step) { m.steps.push_back({step, std::nullopt}); };
    const auto cursor_at = [&](int column) {
        return [&p, column] {
            return p.cursor_visible() && p.cursor() == Position{question_row, column};
        };
    };

    require(p.wait_for(cursor_at(name_column), 10s), "the question");
    record("start until the question waits");
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) m.first_screen.push_back(p.cell(row, column));
    }
    const std::string typed = name;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        p.send(typed.substr(i, 1));
        require(p.wait_for(cursor_at(name_column + static_cast<int>(i) + 1), 5s), "a key");
        record(std::string("key ") + (typed[i] == ' ' ? "blank" : typed.substr(i, 1)));
    }
    const int end_column = name_column + static_cast<int>(typed.size());
    if (program.yardstick) {
        for (const char* step : {"Backspace at the end of the line", "Home", "End"}) skip(step);
    } else {
        p.send(keys::backspace);
        require(p.wait_for(cursor_at(end_column - 1), 5s), "Backspace");
        record("Backspace at the end of the line");
        p.send(keys::home);
        require(p.wait_for(cursor_at(name_column), 5s), "Home");
        record("Home");
        p.send(keys::end);
        require(p.wait_for(cursor_at(end_column - 1), 5s), "End");
        record("End");
    }
    p.resize({30, 100});
    record("resize to 100x30");
    p.send_signal(SIGWINCH);
    record("SIGWINCH with the size unchanged");
    // A window dragged: ten sizes 5 ms apart, then back to 80x25.
    for (int k = 1; k <= 10; ++k) {
        p.resize({30 + k, 100 + k});
        pass(p, 5ms);
    }
    p.resize({25, 80});
    record("10 size changes 5 ms apart, then back to 80x25");
    p.send(keys::enter);
    if (!p.exit_status(10s)) throw std::runtime_error("the program did not end");
    m.steps.push_back({"Enter until the exit", p.received().size() - mark});
    return m;
}

// How many cells of two first screens differ, a blank's foreground (which cannot be seen) left
// out; the first that differs is described in where.
int differing_cells(const Measured& a, const Measured& b, std::string& where) {
    int count = 0;
    for (std::size_t i = 0; i < a.first_screen.size() && i < b.first_screen.size(); ++i) {
        TerminalCell x = a.first_screen[i];
        TerminalCell y = b.first_screen[i];
        if (x.text == " " && y.text == " ") y.fg = x.fg;
        if (x == y) continue;
        if (count++ == 0) {
            where = "row " + std::to_string(i / 80 + 1) + " column " + std::to_string(i % 80 + 1);
        }
    }
    return count;
}

std::string seconds_at(std::size_t bytes, int baud) {
    char out[32];
    std::snprintf(out, sizeof out, "%.2f s", static_cast<double>(bytes) * 10.0 / baud);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "usage: briskelm_wire_bytes [NAME=PROGRAM ...]\n");
            return 2;
        }
        const std::string program_name = argument.substr(0, equals);
        const std::string path = std::filesystem::absolute(argument.substr(equals + 1)).string();
        programs.push_back({program_name, path, program_name.rfind("ncurses", 0) == 0});
    }
    if (programs.empty()) {
        programs.push_back({"briskelm", BRISKELM_BINARY});
#ifdef BRISKELM_YARDSTICK
        programs.push_back({"ncurses", BRISKELM_YARDSTICK, true});
#endif
    }

    std::vector<Measured> results;
    try {
        for (const Program& program : programs) results.push_back(measure(program));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "briskelm_wire_bytes: %s\n", e.what());
        return 1;
    }

    std::printf("| Step |");
    for (const Program& program : programs) std::printf(" %s |", program.name.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < programs.size(); ++i) std::printf("---:|");
    std::printf("\n");
    for (std::size_t s = 0; s < results.front().steps.size(); ++s) {
        std::printf("| %s |", results.front().steps[s].name.c_str());
        for (const Measured& m : results) {
            const auto& bytes = m.steps[s].bytes;
            if (bytes) {
                std::printf(" %zu (%s, %s) |", *bytes, seconds_at(*bytes, 9600).c_str(),
                            seconds_at(*bytes, 38400).c_str());
            } else {
                std::printf(" - |");
            }
        }
        std::printf("\n");
    }
    std::printf("\n(bytes, then the time at 9600 and at 38400 baud)\n");
    for (std::size_t i = 1; i < results.size(); ++i) {
        std::string where;
        const int differ = differing_cells(results.front(), results[i], where);
        if (differ == 0) {
            std::printf("The first screens of %s and %s are the same, cell for cell.\n",
                        programs.front().name.c_str(), programs[i].name.c_str());
        } else {
            std::printf("The first screens of %s and %s differ in %d cells, from %s.\n",
                        programs.front().name.c_str(), programs[i].name.c_str(), differ,
                        where.c_str());
        }
    }
    return 0;
}
