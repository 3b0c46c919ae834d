// The template store's two costs a user waits for: downloading and installing a
// 5 MB bundle from a server on the loopback address (fetch, signature check,
// keep), and decrypting it into the cache (the signature checked again, then
// decryption). Run: build/release/bench/store/bench_store --benchmark_filter=Template
#include <benchmark/benchmark.h>

#include <mutex>

#include "app/host/store/StoreBuilder.h"
#include "app/host/store/TemplateStore.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

// Builds a small store on disk with a single 5 MB template and times a client's work on it.
// BenchStore makes the keys, the payload and the store tree. The download benchmark serves that
// tree and gives the client the matching keys, while the decrypt benchmark seals the same payload
// in memory and opens it repeatedly, with no server involved.
constexpr std::size_t kFiveMegabytes = 5u << 20;

struct BenchStore {
    test::TempDir keysFolder, sources, tree;
    store::StoreKeys keys;
    std::vector<std::uint8_t> plain = std::vector<std::uint8_t>(kFiveMegabytes);

    BenchStore() {
        store::LoadOrMakeKeys(keysFolder / "keys", keys);
        // The 256-byte pattern shifts by one every 4096 bytes: byte 0 is 0, byte 4096 is 1.
        for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
        // The tree is built from these source files and the keys, so both must exist before
        // BuildStoreTree runs.
        const auto bundle = sources.Write("big.bundle", std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
        const auto picture = sources.Write("big.png", "picture");
        store::BuildStoreTree({{"Bench", picture, {{{"7", "Big", "Big", "bundles/7.sealed", "thumbs/7.png", false}, bundle, picture}}}},
                              keys, tree.path());
    }
};

void BM_TemplateDownloadAndInstall5MB(benchmark::State& state) {
    BenchStore source;
    test::LoopbackHttpServer server(source.tree.path());
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each iteration, so no earlier install can shorten the download.
        test::TempDir data;
        store::StoreSettings settings{server.address(), store::KeyToHex(source.keys.publicKey),
                                      source.keysFolder / "keys" / "content.key", data.path()};
        // The callback captures the mutex and the counter by reference, so both are declared
        // before the store and outlive it.
        std::mutex mutex;
        int answers = 0;
        store::StoreOutlets outlets{[&](const std::string&, const std::string&, const std::string&) {
                                        std::lock_guard lock(mutex);
                                        ++answers;
                                    },
                                    {}};
        store::TemplateStore templates(settings, outlets);
        // The catalogue is fetched while the clock is stopped, which leaves only the template's
        // download in the measurement.
        templates.RefreshCatalogue();
        templates.WaitIdle();
        state.ResumeTiming();
        templates.DownloadTheme("7");
        // The clock runs until the store is idle, not just until the request is made.
        templates.WaitIdle();
        state.PauseTiming();
        if (answers != 1) state.SkipWithError("the download did not complete");
        state.ResumeTiming();
    }
    // Counts the plain payload, 5,242,880 bytes an iteration, not the sealed size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFiveMegabytes));
}
BENCHMARK(BM_TemplateDownloadAndInstall5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TemplateDecrypt5MB(benchmark::State& state) {
    BenchStore source;
    // Sealed once outside the loop, under the same id and key pair that OpenSeal is given.
    const std::vector<std::uint8_t> sealed =
        store::Seal(source.plain, "7", source.keys.secretKey, source.keys.contentKey);
    for (auto _ : state) {
        store::Opened opened = store::OpenSeal(sealed, "7", source.keys.publicKey, source.keys.contentKey);
        benchmark::DoNotOptimize(opened.plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFiveMegabytes));
}
BENCHMARK(BM_TemplateDecrypt5MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pulsereel
