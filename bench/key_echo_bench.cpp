// Key-to-echo latency in a real pseudo-terminal: the time from writing a key into the terminal
// to the moment the program's update showing it has been read back through libvterm. One typed
// character, and a paste of 255 characters (the longest line), which the editor takes in
// batches of 16.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/pty_session.h"
#include "e2e/run_texts.h"
#include "e2e/temp_dir.h"

namespace briskelm::bench {
namespace {

using namespace std::chrono_literals;
using e2e::behind_name;
using e2e::Clock;
using e2e::name_column;
using e2e::Position;
using e2e::PtySession;
using e2e::question_row;

bool shows(const PtySession& p, int index, char c) {
    const Position at = behind_name(index);
    return p.cell(at.row, at.column).text == std::string(1, c) &&
           p.cursor() == behind_name(index + 1);
}

bool line_empty(const PtySession& p) {
    return p.cell(question_row, name_column).text == " " &&
           p.cursor() == Position{question_row, name_column};
}

// The program at its question, in a directory of its own.
struct AtTheQuestion {
    e2e::TempDir dir;
    PtySession program{e2e::briskelm_in(dir.path())};
    bool ready = static_cast<bool>(
        program.wait_for([&] { return program.cursor_visible() && line_empty(program); }, 10s));
};

// Times one key (or paste) until its echo shows, then undoes it untimed.
void measure(benchmark::State& state, const std::string& keys, int last_index,
             const std::string& undo) {
    AtTheQuestion run;
    if (!run.ready) {
        state.SkipWithError("the question did not show");
        return;
    }
    const char last = keys.back();
    std::size_t bytes = 0;
    try {
        for (auto _ : state) {
            const std::size_t bytes_before = run.program.received().size();
            const auto start = Clock::now();
            run.program.send(keys);
            if (!run.program.wait_for([&] { return shows(run.program, last_index, last); }, 5s)) {
                state.SkipWithError("no echo");
                return;
            }
            const std::chrono::duration<double> took = Clock::now() - start;
            state.SetIterationTime(took.count());
            bytes += run.program.received().size() - bytes_before;
            run.program.send(undo);
            if (!run.program.wait_for([&] { return line_empty(run.program); }, 5s)) {
                state.SkipWithError("the line was not cleared");
                return;
            }
        }
    } catch (const std::runtime_error& e) {  // the program stopped taking keys
        state.SkipWithError(e.what());
        return;
    }
    state.counters["bytes_to_terminal"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_KeyToEcho_TypedCharacter(benchmark::State& state) {
    measure(state, "x", 0, "\x7f");  // Backspace undoes it
}
BENCHMARK(BM_KeyToEcho_TypedCharacter)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KeyToEcho_Paste255(benchmark::State& state) {
    const std::string paste = std::string(254, 'a') + 'z';
    measure(state, paste, 254, "\x1b");  // Esc erases the line
}
BENCHMARK(BM_KeyToEcho_Paste255)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace briskelm::bench
