// One frame of the editor screen at 720 x 1280, as a person watching the live
// preview sees it: the heaviest template (18) over each built-in theme, and
// over a transition while it moves between photos. A frame is everything the
// engine runs: the song and the spectrum, every effect and particle system,
// the shared preview picture and the editor's interface drawn on the screen.
//
//   taskset -c 0,1 build/release/bench/editor/bench_editor

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/data/Assets.h"
#include "engine/ui/Animator.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/SettingController.h"
#include "tests/support/EditorStage.h"

namespace {

using namespace pulsereel;

constexpr int kHeaviestTemplate = 18;

ObjectTemplatePtr BuiltInTemplate(int id) {
    const ObjectTemplatePtr catalogue = Assets::Load<ObjectTemplate>("prefabs/Catalogue.prefab");
    for (const CategoryList& category : catalogue->Root().GetComponent<CategoryManagement>()->catList)
        for (const ParticlePrefab& entry : category._myParticleList->_particlePrefab)
            if (entry.UniqueID == id) return entry.Prefab;
    return nullptr;
}

GameObject& Backgrounds() { return Assets::Load<ObjectTemplate>("prefabs/BackgroundCatalogue.prefab")->Root(); }

/// The editor open on its edit layer with the song playing.
struct OpenEditor {
    Engine engine;
    test::EditorStage stage{engine, std::filesystem::temp_directory_path() / "pulsereel-bench-editor"};
    OpenEditor() {
        stage.Open();
        engine.RunFrames(20);  // the edit layer has slid in
    }
};

/// What the screen costs by itself: the interface over an empty preview picture.
void InterfaceOnly(benchmark::State& state) {
    OpenEditor editor;
    for (auto _ : state) editor.engine.RunFrame();
}
BENCHMARK(InterfaceOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void TemplateOverTheme(benchmark::State& state) {
    OpenEditor editor;
    const ThemePrefabList& theme = Backgrounds().GetComponentInChildren<ThemeManager>()->lstOFThemePrefab.at(state.range(0));
    editor.stage.ShowTheme(*theme._Prefab, Assets::Load<Sprite>("sprites/backgrounds/photo_dusk.png"));
    editor.stage.ShowTemplate(*BuiltInTemplate(kHeaviestTemplate));
    editor.engine.RunFrames(30);
    for (auto _ : state) editor.engine.RunFrame();
    state.SetLabel(theme.ThemeName);
}
BENCHMARK(TemplateOverTheme)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void TemplateOverTransition(benchmark::State& state) {
    OpenEditor editor;
    const Transactions& entry = Backgrounds().GetComponentInChildren<TransactionManager>()->lstOfTranscation.at(state.range(0));
    Handle<GameObject> shown = editor.stage.ShowTransition(*entry.Prefab, Assets::Load<Sprite>("sprites/backgrounds/photo_sea.png"));
    editor.stage.ShowTemplate(*BuiltInTemplate(kHeaviestTemplate));
    editor.engine.RunFrames(3);
    shown->GetComponent<ImageSetupManager>()->animator->SetBool("Image0", true);  // both photos on screen while it moves
    editor.engine.RunFrames(3);
    for (auto _ : state) editor.engine.RunFrame();
    state.SetLabel(entry.TransactionName);
}
BENCHMARK(TemplateOverTransition)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
