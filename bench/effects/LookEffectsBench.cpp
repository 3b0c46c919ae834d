// 1,000 colour, fill, light and gradient beat effects (250 of each, every one on
// its own object with its target) driven by a spectrum value that crosses the
// threshold every 8th frame. One iteration is one 1/60 s engine frame; the
// reported time per item is the cost per effect per frame.
// Run: taskset -c 0 build/release/bench/bench_effects --benchmark_filter=LookEffects
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/particles/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/GradientEffect.h"
#include "module/effects/LevelEffects.h"

namespace pulsereel {
namespace {

constexpr int kEffectsPerKind = 250;
constexpr int kBeatPeriod = 8;  // frames between threshold crossings

EngineSettings SixtyFps() {
    EngineSettings settings;
    settings.frameRate = 60;
    return settings;
}

void LookEffects(benchmark::State& state) {
    Engine engine(SixtyFps());
    for (int i = 0; i < kEffectsPerKind; ++i) {
        auto tinted = GameObject::Create("tint");
        tinted->AddComponent<Image>();
        tinted->AddComponent<AudioSyncWithColor>()->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        auto filled = GameObject::Create("fill");
        filled->AddComponent<Image>();
        filled->AddComponent<AudioSyncWithImageFillAmount>();
        auto lit = GameObject::Create("light");
        lit->AddComponent<Light>();
        lit->AddComponent<AudioSyncWithLight>()->max = 2;
        auto shaded = GameObject::Create("gradient");
        shaded->AddComponent<UiGradient>()->direction = GradientDirection::Angle;
        auto gradient = shaded->AddComponent<AudioSyncWithGradiant>();
        gradient->IsSynchronizeOffset = true;
        gradient->IsSynchronizeVerticleHorizontalOffset = true;
        gradient->IsSynchronizeRotation = true;
        gradient->maxGradiant = 0.5f;
        gradient->maxVhOffset = {0.3f, 0.6f};
        gradient->gradiantRotateMax = 360;
    }
    int frame = 0;
    for (auto _ : state) {
        AudioSpectrum::spectrumValue = (frame++ / kBeatPeriod) % 2 ? 12.0f : 4.0f;
        engine.RunFrame();
    }
    AudioSpectrum::spectrumValue = 0;
    state.SetItemsProcessed(state.iterations() * 4 * kEffectsPerKind);
}
BENCHMARK(LookEffects)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pulsereel
