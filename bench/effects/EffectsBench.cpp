// 1,000 beat-reactive effects (the transform and particle kinds in equal shares,
// each on its own object) over 10,000 frames at 60 frames per second, driven by
// a published value that kicks at 120 BPM: the cost per effect per frame, against
// the same objects without effects. Then the heap allocations per frame of beat
// detection and rest (no beats) and of sampling a playing song: both must be 0.
// A beat itself makes one small routine per effect (counted separately).
// Run: taskset -c 0 build/release/bench/bench_effects
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/AutoBeat.h"
#include "module/effects/ParticleEffects.h"
#include "module/effects/TransformEffects.h"
#include "tests/support/KickSong.h"

namespace pulsereel {
namespace {

constexpr int kEffects = 1000;
constexpr int kFrames = 10000;
constexpr double kFrameRate = 60;

/// The published value of frame `frame`: a kick (above the threshold 10) for 3 frames every 30.
float Kick(int frame) { return frame % 30 < 3 ? 20.0f : 2.0f; }

EngineSettings Settings() {
    EngineSettings settings;
    settings.frameRate = kFrameRate;
    return settings;
}

struct World {
    Engine engine{Settings()};
    explicit World(bool withEffects) {
        for (int i = 0; i < kEffects; ++i) {
            auto object = GameObject::Create("effect");
            object->SetActive(false);
            auto system = object->AddComponent<ParticleSystem>();
            system->main.playOnAwake = false;  // the effects' cost, not the simulation's
            object->AddComponent<ParticleSystemRenderer>();
            if (withEffects) Add(*object, i % 8);
            object->SetActive(true);
        }
        engine.RunFrame();  // every Start
    }

    static void Add(GameObject& object, int kind) {
        switch (kind) {
            case 0: object.AddComponent<AudioSyncWithGivenAxis>(); break;
            case 1: object.AddComponent<AudioSyncWithGivenPos>(); break;
            case 2: object.AddComponent<AudioSyncWithRotation>(); break;
            case 3: object.AddComponent<AudioSyncWithRandomLocalPos>(); break;
            case 4: object.AddComponent<AudioSyncWithParticleSimulation>(); break;
            case 5: object.AddComponent<AudioSyncWithParticleNoice>(); break;
            case 6: object.AddComponent<AudioSyncWithParticleScale>(); break;
            default: object.AddComponent<AudioSyncwithParticleSize>()->axis = Axis::XYZ; break;
        }
    }
};

/// Runs 10,000 frames per iteration, reports nanoseconds per object per frame and
/// returns the allocations made inside the frames (not by the benchmark library).
double RunFrames(benchmark::State& state, World& world, float (*value)(int frame)) {
    double seconds = 0;
    long made = 0;
    for (auto _ : state) {
        const long before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            AudioSpectrum::spectrumValue = value(frame);
            world.engine.RunFrame();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        made += bench::AllocationCount() - before;
    }
    const double objectFrames = static_cast<double>(state.iterations()) * kEffects * kFrames;
    state.counters["ns_per_object_frame"] = seconds * 1e9 / objectFrames;
    return static_cast<double>(made);
}

void ObjectsWithoutEffects(benchmark::State& state) {
    World world(false);
    RunFrames(state, world, Kick);
}
BENCHMARK(ObjectsWithoutEffects)->Unit(benchmark::kMillisecond)->Iterations(1);

void EffectsOnKicks(benchmark::State& state) {
    World world(true);
    const double made = RunFrames(state, world, Kick);
    // Two beats per kick (its rising and falling edge), each restarting one ramp per effect.
    const double effectBeats = static_cast<double>(state.iterations()) * kEffects * (kFrames / 30.0) * 2;
    state.counters["allocs_per_effect_beat"] = made / effectBeats;
}
BENCHMARK(EffectsOnKicks)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Whole frames of the 1,000 effects detecting no crossing and resting.
void BeatDetectionAllocations(benchmark::State& state) {
    AudioSpectrum::spectrumValue = 2;  // no crossing from the last benchmark's value either
    World world(true);
    const double made = RunFrames(state, world, [](int) { return 2.0f; });
    state.counters["allocs_per_frame"] = made / (static_cast<double>(state.iterations()) * kFrames);
}
BENCHMARK(BeatDetectionAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

/// A frame of a playing kick song and its sampler: the engine's frame with the mix and the sampling.
void SamplingAllocations(benchmark::State& state) {
    Engine engine{Settings()};
    auto song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = test::MakeKickSong({.seconds = 60});
    song->loop = true;
    song->Play();
    auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
    sampler->specturmMultipler = 20;
    engine.RunFrame();
    long made = 0;
    for (auto _ : state) {
        const long before = bench::AllocationCount();
        engine.RunFrame();
        made += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(AudioSpectrum::spectrumValue);
}
BENCHMARK(SamplingAllocations);

/// Automatic sensitivity for a three-minute song (it must stay well under a second), for
/// the export alone (--beat auto) and for the studio's 60 fps preview, which works its
/// threshold out at both rates.
void AutoBeatOfAThreeMinuteSong(benchmark::State& state) {
    const AudioClipPtr song = test::MakeKickSong({.seconds = 180});
    const auto previewFramesPerSecond = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const AutoBeatSetting setting = AnalyseAutoBeat(song, 80, previewFramesPerSecond);
        benchmark::DoNotOptimize(setting.beatValue);
    }
}
BENCHMARK(AutoBeatOfAThreeMinuteSong)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pulsereel
