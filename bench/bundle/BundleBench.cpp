// Time to open a 2 MB bundle from a file and load its prefab, the way the
// template loader does it (open request, then asset request, each polled).

#include <filesystem>
#include <random>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundlePacker.h"

namespace pulsereel {
namespace {

constexpr int kTextures = 8;
constexpr std::size_t kTextureBytes = 240 << 10;
constexpr int kPrefabObjects = 3000;

std::string PngWithNoise(std::mt19937& random) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\0\0\0\x04\0", 24);
    while (bytes.size() < kTextureBytes) bytes.push_back(static_cast<char>(random()));
    return bytes;
}

// About 2 MB on disk: a prefab of a few thousand objects (JSON deflates well)
// and textures of incompressible pixels.
BundleSource TwoMegabyteSource() {
    std::mt19937 random(7);
    BundleSource source{"Bench", {}, {}, {}};
    std::string prefab = "{\"objects\":[";
    for (int i = 0; i < kPrefabObjects; ++i)
        prefab += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"parent\":" +
                  std::to_string(i / 2) + ",\"components\":[{\"type\":\"ParticleSystem\",\"speed\":" +
                  std::to_string(random() % 1000) + "}]}";
    prefab += "]}";
    source.prefabs.push_back({"Bench", "prefabs/Bench.json", prefab});
    for (int i = 0; i < kTextures; ++i) {
        std::string name = "t" + std::to_string(i);
        source.materials.push_back({name, "materials/" + name + ".json", "{\"shader\":\"Particles/Alpha Blended\"}"});
        source.textures.push_back({name, "textures/" + name + ".png", PngWithNoise(random)});
    }
    return source;
}

template <class T>
void Wait(const AsyncRequest<T>& request) {
    while (!request.isDone()) std::this_thread::yield();
}

void BM_OpenAndLoadBundle(benchmark::State& state) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "pulsereel-bench.bundle";
    std::string error;
    if (!WriteBundleFile(TwoMegabyteSource(), path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        AssetBundleCreateRequest open = AssetBundle::LoadFromFileAsync(path);
        Wait(open);
        AssetBundleRequest load = open.result()->LoadAssetAsync("Bench");
        Wait(load);
        benchmark::DoNotOptimize(load.result()->bytes.data());
        open.result()->Unload(false);
    }
    state.counters["bundle_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndLoadBundle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
