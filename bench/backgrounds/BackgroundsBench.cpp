// One frame of the theme-and-transition pass (depth 0) at 720 x 1280: every
// built-in theme and transition with photos in its slots, its effects, its
// animator and its drawing, as the export screen runs it each frame. A
// transition is timed while it moves from one photo to the next, its motion
// started again every few frames.
//
//   build/release/bench/backgrounds/bench_backgrounds

#include <benchmark/benchmark.h>

#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ThemeDetails.h"
#include "module/shell/ModuleTypes.h"
#include "tools/content/composition/CompositionStage.h"

namespace {

using namespace pulsereel;

GameObject& Lists(Engine&) {
    RegisterEngineTypes();
    RegisterModuleComponents();
    return Assets::Load<ObjectTemplate>("prefabs/BackgroundCatalogue.prefab")->Root();
}

void Theme(benchmark::State& state) {
    Engine engine;
    const ThemePrefabList& entry = Lists(engine).GetComponentInChildren<ThemeManager>()->lstOFThemePrefab.at(state.range(0));
    const auto photo = Assets::Load<Sprite>("sprites/backgrounds/photo_dusk.png");
    content::CompositionStage stage;
    Handle<GameObject> shown = stage.Place(*entry._Prefab);
    for (const UserImageList& slot : shown->GetComponent<ThemeDetails>()->lstOfUserImage)
        for (const auto& image : slot._Images) image->sprite = photo;
    engine.RunFrames(3);
    for (auto _ : state) engine.RunFrame();
    state.SetLabel(entry.ThemeName);
}
BENCHMARK(Theme)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void Transition(benchmark::State& state) {
    Engine engine;
    const Transactions& entry = Lists(engine).GetComponentInChildren<TransactionManager>()->lstOfTranscation.at(state.range(0));
    const auto photo = Assets::Load<Sprite>("sprites/backgrounds/photo_sea.png");
    content::CompositionStage stage;
    Handle<GameObject> shown = stage.Place(*entry.Prefab);
    auto slides = shown->GetComponent<ImageSetupManager>();
    for (const ImageData& slot : slides->lstOFImage)
        for (const auto& image : slot._Image) image->sprite = photo;
    engine.RunFrames(3);
    slides->animator->SetBool("Image0", true);  // both photos on screen while it moves
    engine.RunFrames(3);
    // Timed within the first 0.3 s of the motion, when every transition shows both photos.
    constexpr int kMovingFrames = 9;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kMovingFrames == 0) slides->animator->Play("Image1");
        engine.RunFrame();
    }
    state.SetLabel(entry.TransactionName);
}
BENCHMARK(Transition)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
