// Per-frame cost of the engine core in offline mode: many updating components,
// many running routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace pulsereel {
namespace {

class Spinner : public Behaviour {
public:
    void Update() override { transform().localPosition.x += Time::DeltaTime(); }
};

class Pulser : public Behaviour {
public:
    float value = 0;
    // The loop has no exit, so a started routine goes on until it is stopped. Each resume adds one
    // frame's delta to the component's value and then yields until the next frame.
    Routine Pulse() {
        for (;;) {
            value += Time::DeltaTime();
            co_await NextFrame();
        }
    }
};

void UpdatingComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    // One frame runs untimed, so work done once for new components stays out of the measurement.
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(UpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RunningRoutines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto pulser = GameObject::Create("pulser")->AddComponent<Pulser>();
        pulser->StartCoroutine("Pulse", pulser->Pulse());
    }
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    // The count is read from the engine after the loop, not taken from the argument, so it shows
    // how many routines were still running.
    state.counters["routines"] = static_cast<double>(engine.routines().RunningCount());
}
BENCHMARK(RunningRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void RestartedRoutines(benchmark::State& state) {
    // A beat restarts a short ramp: stop by name, start again, every frame.
    Engine engine;
    std::vector<Handle<Pulser>> pulsers;
    for (int i = 0; i < state.range(0); ++i) pulsers.push_back(GameObject::Create("pulser")->AddComponent<Pulser>());
    engine.RunFrame();
    // The timing covers every stop, every start and the frame that follows. Both calls must use
    // the same name, and Pulse() makes a new routine each time, while value lives in the component
    // and carries on across restarts.
    for (auto _ : state) {
        for (auto& p : pulsers) {
            p->StopCoroutine("Pulse");
            p->StartCoroutine("Pulse", p->Pulse());
        }
        engine.RunFrame();
    }
}
BENCHMARK(RestartedRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pulsereel
