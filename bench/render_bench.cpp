// The Renderer's two kinds of update: the whole screen at the question, as the first update and
// every repaint after a resize or a stop draw it, and the update for one typed character.
#include <benchmark/benchmark.h>

#include "bench/bench_screens.h"
#include "terminal/renderer.h"

namespace briskelm::bench {
namespace {

void BM_RenderWholeScreen(benchmark::State& state) {
    const QuestionScreen question;
    Renderer renderer;
    renderer.set_terminal_size({25, 80});
    std::size_t bytes = 0;
    for (auto _ : state) {
        renderer.invalidate();
        const std::string update = renderer.render(question.screen);
        bytes = update.size();
        benchmark::DoNotOptimize(update.data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderWholeScreen);

// Alternates between the question alone and the question with one letter typed behind it, so
// that each update carries one changed cell and the cursor's move.
void BM_RenderOneTypedCharacter(benchmark::State& state) {
    const QuestionScreen before;
    Screen after = before.screen;
    after.at(8, 21) = Cell{'J', 0x0C};
    after.cursor.column = 22;
    Renderer renderer;
    renderer.set_terminal_size({25, 80});
    (void)renderer.render(before.screen);
    std::size_t bytes = 0;
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        const std::string update = renderer.render(typed ? after : before.screen);
        bytes += update.size();
        benchmark::DoNotOptimize(update.data());
    }
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderOneTypedCharacter);

}  // namespace
}  // namespace briskelm::bench
