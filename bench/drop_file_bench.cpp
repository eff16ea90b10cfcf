// Writing DOOR.SYS through the numbered output files over an in-memory file system: the 32
// lines into the 512-byte buffer and the one write-out at close.
#include <benchmark/benchmark.h>

#include "app/drop_file.h"
#include "app/main_texts.h"
#include "core/clock.h"
#include "files/output_files.h"
#include "support/fake_file_system.h"

namespace briskelm::bench {
namespace {

class FixedClock : public Clock {
public:
    Date today() const override { return {2026, 12, 23}; }
};

void BM_WriteDropFile(benchmark::State& state) {
    test::FakeFileSystem file_system;
    OutputFiles files(file_system);
    const FixedClock clock;
    MainTexts texts;
    texts.user_name = Text("John Smith");
    std::size_t data_calls = 0;
    for (auto _ : state) {
        file_system.calls.clear();
        write_drop_files(files, clock, texts);
        data_calls = file_system.data_calls().size();
        benchmark::DoNotOptimize(file_system.content("DOOR.SYS").data());
    }
    // The cut of the old file and the one write of all 32 lines.
    state.counters["cuts_and_writes_per_file"] = static_cast<double>(data_calls);
}
BENCHMARK(BM_WriteDropFile);

}  // namespace
}  // namespace briskelm::bench
