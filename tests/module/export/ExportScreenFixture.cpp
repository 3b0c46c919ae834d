/*
 * Sets up the state that the export screen reads when it loads, then drives the screen frame by
 * frame to its end. SetUp prepares the store, host, scenes, ads and export state; a test then
 * picks a theme or a transition and loads the screen itself or through RunExport. The prefabs are
 * JSON whose number lists refer to component ids in the same prefab. Choices must be made before
 * the scene loads, and changes to the state carry over to later loads within the same test.
 */
#include "tests/module/export/ExportScreenFixture.h"

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/store/StoreRuntime.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/ScreenList.h"
#include "tests/support/KickSong.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {

namespace {

// The field "_Images" points at the Photo's Image 21 and "img" at the Background's Image 31. Of
// the two syncs only 12 carries the user-setting mark, so with a beat value of 14 its bias goes
// from 3 to 14 while 13 keeps 5.
constexpr const char* kThemePrefab = R"({"objects": [
  {"id": 1, "name": "Theme", "transformType": "RectTransform",
   "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": [
     {"type": "ThemeDetails", "id": 11, "fields": {"lstOfUserImage": [{"_Images": [21]}], "img": 31,
      "effectWithGivenAxis": [12, 13], "isTextUnlocked": true}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 3, "_IsAffectedToUserSetting": true}},
     {"type": "AudioSyncWithGivenAxis", "id": 13, "fields": {"bias": 5}}]},
  {"id": 3, "name": "Background", "parent": 1, "transformType": "RectTransform",
   "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": [{"type": "Image", "id": 31, "fields": {"color": [0.2, 0.1, 0.3, 1]}}]},
  {"id": 2, "name": "Photo", "parent": 1, "transformType": "RectTransform",
   "transform": {"sizeDelta": [480, 720]},
   "components": [{"type": "Image", "id": 21, "fields": {"preserveAspect": true}}]}]})";

// Five photo slots, each one image.
std::string TransitionPrefab() {
    // Two strings grow together: slots holds the references inside the manager's field, objects
    // the scene objects they point to. Slot 2, for example, becomes object 12 with Image 102. The
    // ranges 10 to 14 and 100 to 104 stay clear of the ids 1 to 3 used by the root and its
    // components.
    std::string slots, objects;
    for (int slot = 0; slot < 5; ++slot) {
        const std::string image = std::to_string(100 + slot);
        slots += (slot > 0 ? ", " : "") + std::string(R"({"_Image": [)") + image + "]}";
        // Each object begins with a comma because the text is appended straight after the root
        // object in the same array.
        objects += R"(, {"id": )" + std::to_string(10 + slot) + R"(, "name": "Slot", "parent": 1, "transformType": "RectTransform",
                      "transform": {"sizeDelta": [600, 900]}, "components": [{"type": "Image", "id": )" + image + "}]}";
    }
    return R"({"objects": [{"id": 1, "name": "Transition", "transformType": "RectTransform",
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "ImageSetupManager", "id": 2, "fields": {"lstOFImage": [)" + slots + R"(],
                        "audioSyncWithGivenAxis": [3]}},
                       {"type": "AudioSyncWithGivenAxis", "id": 3, "fields": {"bias": 4, "_IsAffectedToUserSetting": true}}]})" +
           objects + "]}";
}

// Everything sits on layer 8 and the camera's mask 256 is 1 shifted left by 8, so this camera
// draws that layer alone. Its orthographic size of 640 is half the canvas height of 1280, which
// makes the canvas fill the picture from top to bottom. It clears nothing, so the template lands
// on top of what is already in the target.
constexpr const char* kTemplatePrefab = R"({"objects": [
  {"id": 1, "name": "Template", "layer": 8, "components": [
     {"type": "ParticleData", "id": 11, "fields": {"_WaterMarkPosition": "BottomRight",
      "_Texts": [{"_PlaceHolder": "Happy Birthday", "_Text": [31]}, {"_PlaceHolder": "Second", "_Text": [41]}],
      "_Camera": [21], "_SynchronizeScales": [12, 13], "_ParticleLists": [51]}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 3, "_IsAffectedToUserSetting": true}},
     {"type": "AudioSyncWithGivenAxis", "id": 13, "fields": {"bias": 5}}]},
  {"id": 2, "name": "_Camera", "parent": 1, "layer": 8, "transform": {"localPosition": [0, 0, -10]},
   "components": [{"type": "Camera", "id": 21, "fields": {"clearFlags": "Nothing", "depth": 1, "cullingMask": 256,
                   "orthographicSize": 640}}]},
  {"id": 3, "name": "Canvas", "parent": 1, "layer": 8, "transformType": "RectTransform",
   "transform": {"sizeDelta": [720, 1280]}, "components": [{"type": "Canvas", "id": 32, "fields": {"renderMode": "WorldSpace"}}]},
  {"id": 4, "name": "Title", "parent": 3, "layer": 8, "transformType": "RectTransform",
   "transform": {"anchoredPosition": [0, 400], "sizeDelta": [680, 120]},
   "components": [{"type": "Text", "id": 31, "fields": {"text": "Happy Birthday", "font": "fonts/DejaVuSans.ttf",
                   "fontSize": 72, "alignment": "MiddleCenter"}}]},
  {"id": 5, "name": "Subtitle", "parent": 3, "layer": 8, "transformType": "RectTransform",
   "transform": {"anchoredPosition": [0, -400], "sizeDelta": [680, 80]},
   "components": [{"type": "Text", "id": 41, "fields": {"text": "Second", "font": "fonts/DejaVuSans.ttf",
                   "fontSize": 48, "alignment": "MiddleCenter"}}]},
  {"id": 6, "name": "Sparks", "parent": 1, "layer": 8, "components": [
     {"type": "ParticleSystem", "id": 61},
     {"type": "AudioSyncWithParticleSimulation", "id": 51, "fields": {"bias": 2, "max": 3}}]}]})";

}  // namespace

void ExportScreenTest::SetUp() {
    RegisterModuleComponents();
    Application::SetPersistentDataPath(folder / "data");
    StoreRuntime& store = engine.Service<StoreRuntime>();
    // A new in-memory store for each test keeps a rating answer saved by one test from changing
    // the hand-over in the next.
    store.Use(std::make_shared<MemoryStore>());
    host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
    host->Answer(std::string(host::kGetDirectoryDCIM), (folder / "videos").string());
    host->Answer(std::string(host::kPlayerScreen), std::string());
    // OutputFiles iterates over this folder, and the iterator throws when the folder does not
    // exist.
    std::filesystem::create_directories(folder / "videos");
    HostBridge::Attach(host);

    std::vector<std::string> names(ScreenList().begin(), ScreenList().end());
    engine.scenes().SetSceneList(names);
    engine.scenes().SetBuilder(std::string(kExportScene), SceneFileBuilder(std::string(kExportScene)));
    // The editor screen is left empty: becoming the active scene is the signal that the export is
    // over, and its content plays no part here.
    engine.scenes().SetBuilder(std::string(kPreviewScreen), [](Scene&) {});

    // Ads load and finish within fractions of a second, so waiting for one uses up few of the
    // frames that RunExport allows.
    AdSimulationSettings quick;
    quick.loadDelaySeconds = 0.1;
    quick.interstitialShowSeconds = 0.2;
    AdPlatform::Current().network().Configure(quick);
    Handle<GameObject> persistent = GameObject::Create("Persistent");
    // The fixture keeps plain pointers to this component and the ad manager. They own nothing and
    // stay valid only while the objects live, across the scene loads of a test too.
    state = persistent->AddComponent<ExportController>().Get();
    ads = GameObject::Create("ADManager")->AddComponent<ADManager>().Get();
    Handle<LayerManagement> layers = GameObject::Create("LayerManagement")->AddComponent<LayerManagement>();
    layers->sprites = {SolidSprite({0, 0, 0, 0}), SolidSprite({1, 1, 1, 0.2f}), SolidSprite({1, 0, 0, 0.2f})};
    engine.RunFrame();  // the façade's first frame makes its handler
    ads->googleHanlder->adUnitIdInterstitial = "inter-unit";
    ads->googleHanlder->adUnitIdBanner = "banner-unit";

    theme = std::make_shared<ObjectTemplate>(nlohmann::json::parse(kThemePrefab), "Theme");
    transition = std::make_shared<ObjectTemplate>(nlohmann::json::parse(TransitionPrefab()), "Transition");
    particle = std::make_shared<ObjectTemplate>(nlohmann::json::parse(kTemplatePrefab), "Template");
    state->selectedParticle = particle;
    // The beat and simulation values differ from every bias and maximum written in the prefabs, so
    // a test can tell an overwritten field from one left alone.
    state->exportResolution = 360;
    state->beatValue = 14;
    state->simulationValue = -8;
    // The state gets the song twice, as a file and as a clip in memory, both one second long. A
    // test that needs the clip to be used clears the path.
    state->audioPath = WriteSong(1.0);
    KickPattern editorSong;
    editorSong.seconds = 1.0;
    state->selectionAudioClip = MakeKickSong(editorSong);
}

// Breaks the link made in SetUp, so that this test's recording host is no longer attached when the
// next test begins.
void ExportScreenTest::TearDown() { HostBridge::Detach(); }

// The pattern takes its sample rate from the file format, otherwise the samples would play at the
// wrong speed and length. The length is part of the name: 1.5 gives "song1.500000.wav", so songs
// of different lengths do not overwrite each other.
std::string ExportScreenTest::WriteSong(double seconds) {
    KickPattern pattern;
    pattern.seconds = seconds;
    pattern.sampleRate = kWav.sampleRate;
    const auto song = MakeKickSong(pattern);
    const auto path = folder / ("song" + std::to_string(seconds) + ".wav");
    WriteSongFile(path, kWav, song->data(), song->channels());
    return path.string();
}

std::shared_ptr<Sprite> ExportScreenTest::SolidSprite(Color colour, int width, int height) {
    PixelBuffer pixels(width, height);
    const auto byte = [](float value) { return static_cast<std::uint8_t>(value * 255.0f + 0.5f); };
    const std::uint8_t premultiplied[4] = {byte(colour.r * colour.a), byte(colour.g * colour.a), byte(colour.b * colour.a),
                                           byte(colour.a)};
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = premultiplied[i % 4];
    return std::make_shared<Sprite>(Sprite::FromTexture(std::make_shared<Texture>(std::move(pixels))));
}

// Clears the flag as well as setting the theme, because a transition chosen earlier in the same
// test stays in the state.
void ExportScreenTest::ChooseTheme(std::shared_ptr<Sprite> photo) {
    state->selectedMultipleImage = false;
    state->selectedTheme = theme;
    state->selectedImageSprite = std::move(photo);
}

// The order of the photos matters: the first goes to slot 0, the second to slot 1 and so on, and
// the prefab has five slots.
void ExportScreenTest::ChooseTransition(std::vector<std::shared_ptr<Sprite>> photos) {
    state->selectedMultipleImage = true;
    state->transactionData = transition;
    state->id = std::move(photos);
}

// Completions are counted from the number already recorded, so a second export in one test is not
// taken for finished at its start: with one earlier call, finished() turns true at two. Running
// out of frames ends the loop without a failure, so the caller has to check the outcome.
void ExportScreenTest::RunExport(int maximumFrames) {
    const std::size_t finishedBefore = host->CallsOf(std::string(host::kVideoComplete)).size();
    const auto finished = [&] { return host->CallsOf(std::string(host::kVideoComplete)).size() > finishedBefore; };
    bool sentStopCapturing = false;
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();
    for (int frame = 0; frame < maximumFrames && engine.scenes().ActiveScene().name() != kPreviewScreen; ++frame) {
        // The answer goes out once, ahead of the frame that follows the completion call; the flag
        // stops it from being repeated while the screen is still handing over.
        if (!sentStopCapturing && finished()) {
            engine.hostMessages().Send("DialogManager", std::string(host::editor::kOnStopCapturing), "");
            sentStopCapturing = true;
        }
        engine.RunFrame();
        // The recorder finishes on its workers; let them while the offline clock waits.
        if (!finished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The order of a directory listing is unspecified, so callers should compare counts or sort first.
std::vector<std::filesystem::path> ExportScreenTest::OutputFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "videos")) files.push_back(entry.path());
    return files;
}

}  // namespace pulsereel::test
