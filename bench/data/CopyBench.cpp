// Copying an object template of a few hundred objects must fit in one frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel {
namespace {

// The fields mix floats, vectors, a colour, a bool and a list of handles, so a copy has to deal
// with references between components as well as plain values.
class Pulse : public Behaviour {
public:
    float bias = 10;
    float timeStep = 0.005f;
    Vector3 max{1.01f, 1.01f, 1.01f};
    Vector3 min{1, 1, 1};
    Color tint = Color::White();
    std::vector<Handle<Pulse>> linked;
    bool _IsAffectedToUserSetting = false;
    // These strings are the keys that a document uses under "fields"; TemplateDocument writes
    // "bias" and "linked", so renaming either here means renaming it there.
    static void Describe(FieldList<Pulse>& f) {
        f.Field("bias", &Pulse::bias);
        f.Field("timeStep", &Pulse::timeStep);
        f.Field("max", &Pulse::max);
        f.Field("min", &Pulse::min);
        f.Field("tint", &Pulse::tint);
        f.Field("linked", &Pulse::linked);
        f.Field("_IsAffectedToUserSetting", &Pulse::_IsAffectedToUserSetting);
    }
};

/// A root with `count` objects in groups of ten, each with a beat component
/// that refers to the root's.
nlohmann::json TemplateDocument(int count) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"id", 1}, {"name", "root"}, {"components", {{{"type", "Pulse"}, {"id", 2}}}}});
    // Ids 1 and 2 belong to the root and its Pulse, so the other objects start at 3.
    int id = 3;
    int group = 1;
    for (int i = 1; i < count; ++i) {
        // When i % 10 is 1, the object hangs from the root and leads a new group. So i = 1 gets id
        // 3 and parent 1, i = 2 to 10 get parent 3, and i = 11 gets id 13 and parent 1 again.
        const int parent = i % 10 == 1 ? 1 : group;
        const int objectId = id++;
        if (i % 10 == 1) group = objectId;
        objects.push_back({{"id", objectId},
                           {"name", "part" + std::to_string(i)},
                           {"parent", parent},
                           {"transform", {{"localPosition", {i, 0, 0}}}},
                           {"components", {{{"type", "Pulse"}, {"fields", {{"bias", 4}, {"linked", {2}}}}}}}});
    }
    return {{"objects", objects}};
}

void CopyTemplate(benchmark::State& state) {
    Engine engine;
    RegisterComponent<Pulse>("Pulse");
    ObjectTemplate prefab(TemplateDocument(static_cast<int>(state.range(0))), "bench");
    for (auto _ : state) {
        Handle<GameObject> copy = Instantiate(prefab);
        // Only Instantiate is timed. The copy is destroyed at once because no frame runs in this
        // loop, and the pause keeps that cost out of the result.
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(CopyTemplate)->Arg(300)->Unit(benchmark::kMicrosecond);

void LoadPrefabDocument(benchmark::State& state) {
    Engine engine;
    RegisterComponent<Pulse>("Pulse");
    const nlohmann::json document = TemplateDocument(static_cast<int>(state.range(0)));
    // The JSON is built before the loop, so the time is that of turning a parsed document into a
    // template, plus destroying that template at the end of each pass.
    for (auto _ : state) ObjectTemplate prefab(document, "bench");
}
BENCHMARK(LoadPrefabDocument)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pulsereel
