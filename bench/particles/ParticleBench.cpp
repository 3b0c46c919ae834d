// 10,000 glowing sparks in a 720x1280 frame: a looping system at its particle
// cap, stirred by two octaves of noise, coloured and sized along the lifetime,
// drawn additively. Frame/N simulates one 1/30 s frame and draws it, both on N
// threads (fps counter); Simulate/N and Draw/N time the two halves.
// Run: taskset -c 0,1 build/release/bench/bench_particles
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/ParticleWorkers.h"
#include "engine/render/CpuRenderDevice.h"
#include "engine/render/ShaderRegistry.h"

namespace pulsereel {
namespace {

// Times a particle system's simulation and its drawing on the CPU, together and apart. A single
// scene, built on first use and kept for the whole run, holds the engine, the system and its
// renderer, so a benchmark that simulates leaves its particles moved on for the next one. Drawing
// goes through a separate picture made per benchmark, which turns the renderer's particles into a
// draw list and renders that into its own target. Thread counts come from the benchmark argument
// and are set apart for the two halves: through the engine's worker service for simulation,
// through the device for drawing.
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kParticles = 10000;
constexpr float kFrame = 1.0f / 30.0f;

TexturePtr Spark() {
    PixelBuffer pb(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
            // The test on d is needed because the square would grow again outside the circle: a
            // corner has d = 1.37 and would get 34 instead of 0. The four middle pixels have d =
            // 0.044 and get 232.
            const auto a = static_cast<std::uint8_t>(d < 1 ? (1 - d) * (1 - d) * 255 : 0);
            for (int i = 0; i < 4; ++i) pb.Row(y)[x * 4 + i] = a;
        }
    return std::make_shared<Texture>(std::move(pb));
}

// The engine is the first member, so it exists before the constructor body creates objects and is
// destroyed after the other members.
struct Scene {
    Engine engine;
    Handle<ParticleSystem> system;
    Handle<ParticleSystemRenderer> renderer;
    std::shared_ptr<Material> material = std::make_shared<Material>("Spark", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Additive"));

    Scene() {
        material->SetTexture("_MainTex", Spark());
        material->SetColor("_TintColor", {1.0f, 0.8f, 0.5f, 0.5f});
        auto object = GameObject::Create("sparks");
        // Kept inactive while the components are added and set, so that the system first becomes
        // active with its full settings.
        object->SetActive(false);
        system = object->AddComponent<ParticleSystem>();
        renderer = object->AddComponent<ParticleSystemRenderer>();
        system->randomSeed = 3;
        auto& main = system->main;
        main.maxParticles = kParticles;
        main.startLifetime = MinMaxCurve::Between(1.5f, 2.5f);
        main.startSpeed = MinMaxCurve::Between(0.5f, 2.5f);
        main.startSize = MinMaxCurve::Between(0.08f, 0.14f);
        main.gravityModifier = 0.05f;
        main.prewarm = true;
        // Even at the shortest lifetime, 8000 x 1.5 s = 12,000 would be alive, above the cap of
        // 10,000, so the cap stays the limit.
        system->emission.rateOverTime = 8000.0f;
        system->shape.shapeType = ShapeType::Box;
        // Fills the camera's view: a half height of 6.4 gives 12.8 units, and 12.8 x 720 / 1280 =
        // 7.2 across.
        system->shape.boxSize = {7.2f, 12.8f, 0.0f};
        system->shape.randomDirectionAmount = 1.0f;
        system->noise.enabled = true;
        system->noise.strength = 1.5f;
        system->noise.frequency = 0.6f;
        system->noise.scrollSpeed = 0.4f;
        system->noise.octaveCount = 2;
        system->colorOverLifetime.enabled = true;
        system->colorOverLifetime.color = {{{0.0f, {1, 1, 1, 0}}, {0.1f, {1, 0.9f, 0.6f, 1}}, {1.0f, {1, 0.3f, 0.1f, 0}}}};
        system->sizeOverLifetime.enabled = true;
        system->sizeOverLifetime.x = MinMaxCurve(1.0f, AnimationCurve::Linear(1.0f, 0.3f));
        renderer->sharedMaterial = material;
        renderer->minParticleSize = 0.004f;
        object->SetActive(true);
        // One simulated second, outside the timed loops.
        for (int i = 0; i < 30; ++i) system->Simulate(kFrame);
    }
};

Scene& SharedScene() {
    static Scene scene;
    return scene;
}

struct Picture {
    CpuRenderDevice device;
    RenderCamera camera;
    DrawList list;
    explicit Picture(int threads) : device(threads, kWidth, kHeight) {
        camera.target = device.CreateRenderTarget(kWidth, kHeight, 24);
        camera.orthographicSize = 6.4f;
    }
    void Draw(ParticleSystemRenderer& renderer) {
        // Without this, each draw would add to the particles of the draws before it.
        list.Clear();
        renderer.AddToDrawList(list, 0);
        device.Render(camera, list);
        benchmark::DoNotOptimize(camera.target->pixels().rgba.data());
    }
};

void Frame(benchmark::State& state) {
    Scene& scene = SharedScene();
    const int threads = static_cast<int>(state.range(0));
    scene.engine.Service<ParticleWorkers>().SetThreads(threads);
    Picture picture(threads);
    for (auto _ : state) {
        scene.system->Simulate(kFrame);
        picture.Draw(*scene.renderer);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["particles"] = static_cast<double>(scene.system->particleCount());
}

void Simulate(benchmark::State& state) {
    Scene& scene = SharedScene();
    scene.engine.Service<ParticleWorkers>().SetThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.system->Simulate(kFrame);
    state.counters["particles"] = static_cast<double>(scene.system->particleCount());
}

// Nothing is simulated between iterations, so each one draws the same particles.
void Draw(benchmark::State& state) {
    Scene& scene = SharedScene();
    Picture picture(static_cast<int>(state.range(0)));
    for (auto _ : state) picture.Draw(*scene.renderer);
}

// Wall time, because the library's default CPU time covers the main thread and would miss work
// done on other threads.
BENCHMARK(Frame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Simulate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Draw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
