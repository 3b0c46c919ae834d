// The editor while six 12-megapixel phone photos load into a transition: the
// longest main-thread frame (the photos are read and decoded on the media
// workers, so no frame waits for one) and the process's peak memory.
// Run: taskset -c 0,1 build/release/bench/editor/bench_editor
#include <benchmark/benchmark.h>


#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench/editor/PhonePhotos.h"
#include "bench/support/PeakMemory.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/ImageLoader.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/Toasts.h"

namespace pulsereel {
namespace {

// This must agree with the number of paths from SixPhonePhotoPaths and with the slots in
// kTransition; the check after loading compares against it.
constexpr int kPhotos = 6;

// Object 1 carries the ImageSetupManager, whose six lstOFImage entries refer by component id to
// the Images 10 to 15 on its child "Slots". Adding a slot takes both a list entry and an Image
// with the matching id.
constexpr const char* kTransition = R"({"objects": [{"id": 1, "name": "Transition", "transformType": "RectTransform",
  "components": [{"type": "ImageSetupManager", "id": 2, "fields": {"lstOFImage": [
    {"_Image": [10]}, {"_Image": [11]}, {"_Image": [12]}, {"_Image": [13]}, {"_Image": [14]}, {"_Image": [15]}]}}]},
  {"id": 3, "name": "Slots", "parent": 1, "transformType": "RectTransform", "components": [
    {"type": "Image", "id": 10}, {"type": "Image", "id": 11}, {"type": "Image", "id": 12},
    {"type": "Image", "id": 13}, {"type": "Image", "id": 14}, {"type": "Image", "id": 15}]}]})";

// The object tree for one entry of the transition list, given to TransactionManager as its
// themeContainer. Only "Name" and "Border" carry components, a Text and an Image.
constexpr const char* kEntry = R"({"objects": [
  {"id": 1, "name": "Entry", "transformType": "RectTransform"},
  {"id": 2, "name": "Frame", "parent": 1, "transformType": "RectTransform"},
  {"id": 3, "name": "Holder", "parent": 2, "transformType": "RectTransform"},
  {"id": 4, "name": "Lock", "parent": 2, "transformType": "RectTransform"},
  {"id": 5, "name": "Selectable", "parent": 2, "transformType": "RectTransform"},
  {"id": 6, "name": "Label", "parent": 1, "transformType": "RectTransform"},
  {"id": 7, "name": "Inner", "parent": 6, "transformType": "RectTransform"},
  {"id": 8, "name": "Name", "parent": 7, "transformType": "RectTransform", "components": [{"type": "Text", "id": 81}]},
  {"id": 9, "name": "Border", "parent": 1, "transformType": "RectTransform", "components": [{"type": "Image", "id": 91}]},
  {"id": 10, "name": "Badge", "parent": 1, "transformType": "RectTransform"}]})";

// Makes an object with a RectTransform in place of the default transform, in the active scene of
// the current engine, so an Engine must exist before the call.
Handle<GameObject> UiObject(const std::string& name) {
    return GameObject::CreateInScene(Engine::Current().scenes().ActiveScene(), name, std::make_unique<RectTransform>());
}

/// The editor parts a several-photo selection touches, with three transitions in the list.
ImageLoader& BuildEditor(Engine& engine) {
    engine.Service<StoreRuntime>().Use(std::make_shared<MemoryStore>());
    GameObject::Create("Persistent")->AddComponent<ExportController>();
    GameObject::Create("ShowToast")->AddComponent<ShowToast>();
    GameObject::Create("PlayerPrefsHelper")->AddComponent<PlayerPrefsHelper>();
    // The components below get their fields and links after AddComponent. The batch spans all of
    // that, so that Awake finds them filled in; keep new assignments before EndAwakeBatch.
    engine.BeginAwakeBatch();
    Handle<SettingController> editor = GameObject::Create("Editor")->AddComponent<SettingController>();
    // The loop goes over pointers to the two handles, so each new Slider is stored in the editor's
    // own field.
    for (Handle<Slider>* slider : {&editor->sliderBeat, &editor->sliderSimulation}) {
        *slider = GameObject::Create("Slider")->AddComponent<Slider>();
        (*slider)->maxValue = 30;
    }
    editor->themes = UiObject("themes");
    editor->transactions = UiObject("transactions");
    Handle<GameObject> songObject = GameObject::Create("AudioHelperMain");
    Handle<AudioHelperMain> songs = songObject->AddComponent<AudioHelperMain>();
    songs->audioSourceAndroid = songObject->AddComponent<AudioSource>();
    // The samples are zero-filled: 48000 * 30 * 2 floats make 30 seconds of silent stereo at 48
    // kHz, and both clip fields share the one clip.
    songs->audioClip = songs->audioClip1 = std::make_shared<AudioClip>("song", std::vector<float>(48000 * 30 * 2), 2, 48000);
    songs->audioSourceAndroid->clip = songs->audioClip;
    GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    Handle<TransactionManager> transitions = GameObject::Create("TransactionManager")->AddComponent<TransactionManager>();
    transitions->themeContainer = std::make_shared<ObjectTemplate>(nlohmann::json::parse(kEntry), "Entry");
    transitions->themeParent = UiObject("List");
    // The manager and the editor hold the same object here, so both act on one transitions panel.
    transitions->theme = editor->transactions;
    const auto transition = std::make_shared<ObjectTemplate>(nlohmann::json::parse(kTransition), "Transition");
    // Three entries with ids 1 to 3 share one template object, so the list has several rows but
    // only one transition document is parsed.
    for (int id = 1; id <= 3; ++id) transitions->lstOfTranscation.push_back({id, "Transition", transition, false, true});
    Handle<ImageLoader> photos = GameObject::Create("ImageLoader")->AddComponent<ImageLoader>();
    engine.EndAwakeBatch();
    engine.RunFrame();
    songs->audioSourceAndroid->Play();
    // The component belongs to the engine's scene, so the reference is good only while the
    // caller's Engine lives.
    return *photos;
}

void SixPhotosIntoATransition(benchmark::State& state) {
    // The photos are prepared before the loop, so encoding them on a first run counts in neither
    // the load time nor the longest frame.
    const std::string paths = bench::SixPhonePhotoPaths();
    RegisterModuleComponents();
    double longest = 0, loadSeconds = 0;
    int frames = 0;
    for (auto _ : state) {
        Engine engine(EngineSettings{.clockMode = ClockMode::Realtime});
        ImageLoader& photos = BuildEditor(engine);
        // The clock starts once the editor is built, so load_s leaves the setup out. The
        // benchmark's own time still includes it, as BuildEditor runs inside the timed loop.
        const auto start = std::chrono::steady_clock::now();
        photos.GetSelectedMultipleImagePath(paths);
        // The call above must leave the routine "FillShownTransition" running, since its name is
        // the only loop condition. If it were not running, no frame would be timed and the photo
        // count below would report the error.
        while (photos.IsCoroutineRunning("FillShownTransition")) {
            const auto before = std::chrono::steady_clock::now();
            engine.RunFrame();
            // Only RunFrame lies between the two clock readings; the sleep below is left out of
            // the longest frame.
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the rest of a 60 Hz frame
        }
        // This is wall time from the selection to the end of the routine, so it includes the 5 ms
        // sleep after each frame: 100 frames add at least half a second.
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (photos.pathSprites.size() != kPhotos) state.SkipWithError("not every photo loaded");
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
    state.counters["load_s"] = loadSeconds;
    // The peak belongs to the whole process, so benchmarks run earlier in the same process can
    // raise it. Run this one alone through the filter to compare figures.
    state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}

// One iteration gives one complete load. Real time is used because decoding on workers and
// sleeping do not show in the main thread's CPU time.
BENCHMARK(SixPhotosIntoATransition)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
