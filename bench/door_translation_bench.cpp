// The door's output translated from code page 437 to UTF-8, a buffer at a time as the relay
// reads it: ANSI art (mostly three-byte glyphs, with colour sequences) and plain text.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/door_translation.h"

namespace briskelm::bench {
namespace {

constexpr std::size_t buffer_size = std::size_t{64} * 1024;

std::string ansi_art() {
    std::string text;
    for (std::size_t row = 0; text.size() < buffer_size; ++row) {
        text += "\x1b[1;3" + std::to_string(1 + row % 7) + "m";
        for (int column = 0; column < 80; ++column) text += "\xB0\xB1\xB2\xDB\xC9\xCD"[column % 6];
        text += "\x1b[0m\r\n";
    }
    text.resize(buffer_size);
    return text;
}

std::string plain_text() {
    std::string text;
    while (text.size() < buffer_size) text += "The dragon waits in its lair for the brave.\r\n";
    text.resize(buffer_size);
    return text;
}

void translate(benchmark::State& state, const std::string& door) {
    DoorOutputTranslator translator;
    std::string shown;
    for (auto _ : state) {
        shown.clear();
        translator.translate(door, shown);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * door.size()));
}

void BM_TranslateAnsiArt(benchmark::State& state) {
    translate(state, ansi_art());
}
BENCHMARK(BM_TranslateAnsiArt);

void BM_TranslatePlainText(benchmark::State& state) {
    translate(state, plain_text());
}
BENCHMARK(BM_TranslatePlainText);

}  // namespace
}  // namespace briskelm::bench
