// The line editor placing 16 characters typed ahead: one batch, one redraw, rendered as the
// terminal would receive it; the same 16 characters typed one by one, for comparison; and a
// paste of the longest line, 255 characters, counted in updates.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "bench/bench_screens.h"
#include "console/line_editor.h"
#include "core/key_input.h"

namespace briskelm::bench {
namespace {

// Keys typed ahead: all waiting at once, or each only once the editor waits for it. Enter
// comes last, typed after a pause: the editor waits for it with nothing else to take.
class TypedKeys : public KeyInput {
public:
    TypedKeys(const std::string& text, bool typed_ahead) : typed_ahead_(typed_ahead) {
        for (unsigned char c : text) keys_.push_back(PcKey{c, 0});
        keys_.push_back(PcKey{'\r', 0x1C});
    }
    bool key_waiting() override { return typed_ahead_ && keys_.size() > 1; }
    std::optional<PcKey> wait_key() override {
        if (keys_.empty()) return std::nullopt;
        const PcKey key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void discard_waiting() override { keys_.clear(); }
    bool redirected() const override { return false; }

private:
    std::deque<PcKey> keys_;
    bool typed_ahead_;
};

void edit_sixteen_characters(benchmark::State& state, bool typed_ahead) {
    QuestionScreen question;
    // Two lines in turn, so that every line changes all 16 cells.
    const std::string lines[] = {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop"};
    const std::size_t writes_before = question.display.writes;
    const std::size_t bytes_before = question.display.bytes;
    std::size_t n = 0;
    for (auto _ : state) {
        question.console.place_cursor(8, 21);
        TypedKeys keys(lines[n++ % 2], typed_ahead);
        const Text line = edit_line(question.console, keys);
        benchmark::DoNotOptimize(line.data());
    }
    const auto edited = static_cast<double>(state.iterations());
    state.counters["writes_per_line"] =
        static_cast<double>(question.display.writes - writes_before) / edited;
    state.counters["bytes_per_line"] =
        static_cast<double>(question.display.bytes - bytes_before) / edited;
}

void BM_EditorPlacesABatchOf16(benchmark::State& state) {
    edit_sixteen_characters(state, true);
}
BENCHMARK(BM_EditorPlacesABatchOf16);

void BM_EditorTypes16OneByOne(benchmark::State& state) {
    edit_sixteen_characters(state, false);
}
BENCHMARK(BM_EditorTypes16OneByOne);

// 255 characters arriving at once, as a paste does, then Enter: the updates rendered (present
// calls) and the updates that had something to write.
void BM_EditorTakesAPasteOf255(benchmark::State& state) {
    QuestionScreen question;
    const std::string pastes[] = {std::string(255, 'p'), std::string(255, 'q')};
    const std::size_t presents_before = question.display.presents;
    const std::size_t writes_before = question.display.writes;
    std::size_t n = 0;
    for (auto _ : state) {
        question.console.place_cursor(8, 21);
        TypedKeys keys(pastes[n++ % 2], true);
        const Text line = edit_line(question.console, keys);
        benchmark::DoNotOptimize(line.data());
    }
    const auto pasted = static_cast<double>(state.iterations());
    state.counters["renders_per_paste"] =
        static_cast<double>(question.display.presents - presents_before) / pasted;
    state.counters["writes_per_paste"] =
        static_cast<double>(question.display.writes - writes_before) / pasted;
}
BENCHMARK(BM_EditorTakesAPasteOf255);

}  // namespace
}  // namespace briskelm::bench
