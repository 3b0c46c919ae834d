// What one durable settings write costs (a committed, synced transaction) and what
// a read costs. The folder is on the same disk as the system's temporary folder.
// Run: build/release/bench/store/bench_store
#include <benchmark/benchmark.h>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

void BM_DurableIntWrite(benchmark::State& state) {
    const test::TempDir folder;
    SqliteStore store(folder / SqliteStore::kFileName);
    std::int32_t value = 0;
    for (auto _ : state) store.SetInt("17Fav", ++value);
}

void BM_DurableTextWrite(benchmark::State& state) {
    const test::TempDir folder;
    SqliteStore store(folder / SqliteStore::kFileName);
    // Each text differs: rewriting an identical value changes no page and costs no sync.
    std::string text(200, 't');
    std::size_t i = 0;
    for (auto _ : state) {
        text[i++ % text.size()] ^= 1;
        store.SetString("LastEditedText", text);
    }
}

void BM_Read(benchmark::State& state) {
    const test::TempDir folder;
    SqliteStore store(folder / SqliteStore::kFileName);
    for (int i = 0; i < 500; ++i) store.SetInt(std::to_string(i) + "Fav", i);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("250Fav"));
}

BENCHMARK(BM_DurableIntWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableTextWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pulsereel
