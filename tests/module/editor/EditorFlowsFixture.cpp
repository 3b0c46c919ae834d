/*
 * Builds a working editor from prefabs written as JSON and gives the tests the means to drive and
 * read it. SetUp makes the prefabs first, then the editor, the lists and the browser in one awake
 * batch, since the later parts take layers and prefabs from the earlier ones. A test then sends
 * host messages or taps, lets Settle wait for background work, and reads the result back through
 * object names, colours and sprite pointers. Numbers in the JSON tie fields to the objects and
 * components with those ids, so both ends must change together.
 */
#include "tests/module/editor/EditorFlowsFixture.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/data/Assets.h"
#include "engine/render/Camera.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/Projector.h"
#include "module/editor/ThemeDetails.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/Toasts.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {

namespace {

// Malformed JSON throws here, which stops the set-up instead of leaving a half-built prefab. The
// name belongs to the prefab; an instance takes its name from the JSON root, so a prefab called
// "T" still shows up as "Template11".
ObjectTemplatePtr Prefab(const std::string& json, const std::string& name) {
    return std::make_shared<ObjectTemplate>(nlohmann::json::parse(json), name);
}

// A theme whose background's red channel tells which one it is.
std::string ThemePrefab(int index) {
    // The index is stored as red = index / 10, and ShownTheme turns it back: theme 3 gets 0.3 and
    // reads as 3 again. Past index 10 the red would leave the range from 0 to 1. The img field
    // points at the background, which carries this colour, and lstOfUserImage at the image that
    // receives the photo.
    return R"({"objects": [
  {"id": 1, "name": "Theme)" + std::to_string(index) + R"(", "transformType": "RectTransform",
   "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": [
     {"type": "ThemeDetails", "id": 11, "fields": {"lstOfUserImage": [{"_Images": [21]}], "img": 31, "effectWithGivenAxis": [12]}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 3, "_IsAffectedToUserSetting": true}}]},
  {"id": 3, "name": "Background", "parent": 1, "transformType": "RectTransform",
   "components": [{"type": "Image", "id": 31, "fields": {"color": [)" + std::to_string(index / 10.0) + R"(, 0, 0, 1]}}]},
  {"id": 2, "name": "Photo", "parent": 1, "transformType": "RectTransform",
   "components": [{"type": "Image", "id": 21}]}]})";
}

// Six photo slots of one image each.
std::string TransitionPrefab(int index) {
    // The two strings grow side by side: slots becomes the list in the component's field, objects
    // the slot objects appended after the root. That is why an entry in objects starts with a
    // comma, while slots needs one just between entries.
    std::string slots, objects;
    for (int slot = 0; slot < 6; ++slot) {
        // Slot 2 becomes object 12 with image 102. The ranges 10 to 15 and 100 to 105 stay clear
        // of the root's ids 1 and 2.
        const std::string image = std::to_string(100 + slot);
        slots += (slot > 0 ? ", " : "") + std::string(R"({"_Image": [)") + image + "]}";
        objects += R"(, {"id": )" + std::to_string(10 + slot) + R"(, "name": "Slot", "parent": 1, "transformType": "RectTransform",
                      "components": [{"type": "Image", "id": )" + image + "}]}";
    }
    // Stretched anchors with a zero size difference make the transition fill the layer it is
    // placed in, whatever the size of that layer.
    return R"({"objects": [{"id": 1, "name": "Transition)" + std::to_string(index) + R"(", "transformType": "RectTransform",
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "ImageSetupManager", "id": 2, "fields": {"lstOFImage": [)" + slots + "]}}]}" + objects + "]}";
}

// A template with a camera and as many text groups as placeholders.
std::string TemplatePrefab(int id, const std::vector<std::string>& placeholders) {
    // Each placeholder yields a group for the registry and a Text object that shows the same
    // words. The second one becomes object 5 with text component 41. Eight or more placeholders
    // would bring the object ids up to 11, the id of the ParticleData component. Placeholders are
    // spliced in unescaped, so they must not hold quotes.
    std::string groups, objects;
    for (std::size_t group = 0; group < placeholders.size(); ++group) {
        const std::string text = std::to_string(40 + group);
        groups += std::string(group > 0 ? ", " : "") + R"({"_PlaceHolder": ")" + placeholders[group] + R"(", "_Text": [)" + text + "]}";
        objects += R"(, {"id": )" + std::to_string(4 + group) + R"(, "name": "Text", "parent": 1, "transformType": "RectTransform",
                     "components": [{"type": "Text", "id": )" + text + R"(, "fields": {"text": ")" + placeholders[group] + R"("}}]})";
    }
    // The root is a plain object without a RectTransform, as templates live outside the canvas.
    // Its effect is registered in _SynchronizeScales and marked as affected by the user's setting,
    // so that a test can see the slider's value arrive in bias.
    return R"({"objects": [
  {"id": 1, "name": "Template)" + std::to_string(id) + R"(", "components": [
     {"type": "ParticleData", "id": 11, "fields": {"_Texts": [)" + groups + R"(], "_Camera": [21], "_SynchronizeScales": [12]}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 3, "_IsAffectedToUserSetting": true}}]},
  {"id": 2, "name": "_Camera", "parent": 1, "components": [{"type": "Camera", "id": 21, "fields": {"clearFlags": "Nothing"}}]})" +
           objects + "]}";
}

// A theme or transition list entry in the lists' shared layout.
constexpr const char* kListEntry = R"({"objects": [
  {"id": 1, "name": "Entry", "transformType": "RectTransform", "transform": {"sizeDelta": [141, 250]},
   "components": [{"type": "ThemeButtons", "id": 11, "fields": {"UnLockButtonTransaction": 31, "TransactionButton": 41}}]},
  {"id": 2, "name": "Frame", "parent": 1, "transformType": "RectTransform"},
  {"id": 20, "name": "Holder", "parent": 2, "transformType": "RectTransform"},
  {"id": 3, "name": "Lock", "parent": 2, "transformType": "RectTransform", "transform": {"sizeDelta": [141, 250]},
   "components": [{"type": "Image", "id": 32}, {"type": "Button", "id": 31}]},
  {"id": 4, "name": "Selectable", "parent": 2, "transformType": "RectTransform", "transform": {"sizeDelta": [141, 250]},
   "components": [{"type": "Image", "id": 42}, {"type": "Button", "id": 41}]},
  {"id": 5, "name": "Label", "parent": 1, "transformType": "RectTransform"},
  {"id": 6, "name": "Inner", "parent": 5, "transformType": "RectTransform"},
  {"id": 7, "name": "Name", "parent": 6, "transformType": "RectTransform", "components": [{"type": "Text", "id": 71}]},
  {"id": 8, "name": "Border", "parent": 1, "transformType": "RectTransform", "components": [{"type": "Image", "id": 81, "fields": {"raycastTarget": false}}]},
  {"id": 9, "name": "Badge", "parent": 1, "active": false, "transformType": "RectTransform"}]})";

// Serves for the category buttons and, under another name, for the "more" button. The label is the
// first child, which is where the tests look for the category's name.
constexpr const char* kCategoryButton = R"({"objects": [
  {"id": 1, "name": "CategoryButton", "transformType": "RectTransform", "transform": {"sizeDelta": [100, 100]},
   "components": [{"type": "Image", "id": 11}, {"type": "Button", "id": 12},
                  {"type": "CategoryButtonDetail", "id": 13, "fields": {"txt": 21}}]},
  {"id": 2, "name": "Label", "parent": 1, "transformType": "RectTransform", "components": [{"type": "Text", "id": 21}]}]})";

// The Animator has no controller here; BuildBrowser gives it one after the panel is instantiated.
// The content field refers to object 2, whereas backButton and animator refer to components.
constexpr const char* kCategoryPanel = R"({"objects": [
  {"id": 1, "name": "Panel", "transformType": "RectTransform",
   "components": [{"type": "Animator", "id": 11}, {"type": "CategoryContainer", "id": 12, "fields": {"backButton": 31, "content": 2, "animator": 11}}]},
  {"id": 2, "name": "Content", "parent": 1, "transformType": "RectTransform"},
  {"id": 3, "name": "Back", "parent": 1, "transformType": "RectTransform", "components": [{"type": "Image", "id": 32}, {"type": "Button", "id": 31}]}]})";

// Border, thumbnail and name lie after the two buttons in the child order, so they are kept from
// catching pointer hits; otherwise they could take the taps meant for the select button or the
// lock. The lock starts inactive and is shown when a template needs it.
constexpr const char* kTemplateButton = R"({"objects": [
  {"id": 1, "name": "TemplateButton", "transformType": "RectTransform", "transform": {"sizeDelta": [100, 100]},
   "components": [{"type": "ParticleDataCollector", "id": 11,
                   "fields": {"SelectParticleButton": 21, "UnlockButton": 31, "Border": 41, "Thumbnail": 51, "ParticleName": 61}}]},
  {"id": 2, "name": "Select", "parent": 1, "transformType": "RectTransform", "transform": {"sizeDelta": [100, 100]},
   "components": [{"type": "Image", "id": 22}, {"type": "Button", "id": 21}]},
  {"id": 3, "name": "Lock", "parent": 1, "active": false, "transformType": "RectTransform", "transform": {"sizeDelta": [100, 100]},
   "components": [{"type": "Image", "id": 32}, {"type": "Button", "id": 31}]},
  {"id": 4, "name": "Border", "parent": 1, "transformType": "RectTransform", "components": [{"type": "Image", "id": 41, "fields": {"raycastTarget": false}}]},
  {"id": 5, "name": "Thumb", "parent": 1, "transformType": "RectTransform", "components": [{"type": "Image", "id": 51, "fields": {"raycastTarget": false}}]},
  {"id": 6, "name": "Name", "parent": 1, "transformType": "RectTransform",
   "components": [{"type": "Text", "id": 61, "fields": {"raycastTarget": false}}]}]})";

// Makes a sprite with nothing but a name. Tests compare these by pointer, so each call must be
// made once and its result shared.
std::shared_ptr<Sprite> Named(const char* name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

// The states have names and no further content, which is enough for code that switches by name and
// for tests that read currentState. A state missing from the list cannot be reported, so the list
// must cover the names a test expects.
std::shared_ptr<AnimatorController> Controller(std::initializer_list<const char*> states) {
    auto controller = std::make_shared<AnimatorController>();
    for (const char* state : states) controller->states.push_back(AnimatorState{state, {}});
    return controller;
}

// For things outside the canvas, such as the template layers. It gets a plain transform, so Tap
// cannot aim at it.
Handle<GameObject> Layer(const std::string& name, GameObject& parent) {
    Handle<GameObject> layer = GameObject::Create(name, &parent.transform());
    return layer;
}

// Creates the object with a RectTransform in the parent's own scene and attaches it afterwards.
// Use this for whatever has to be laid out or tapped.
Handle<GameObject> UiLayer(const std::string& name, GameObject& parent) {
    Handle<GameObject> layer = GameObject::CreateInScene(parent.scene(), name, std::make_unique<RectTransform>());
    layer->transform().SetParent(&parent.transform(), false);
    return layer;
}

// The controller is set right after the component is added, and within the awake batch, so it is
// in place before the panel's first frame.
Handle<GameObject> Animated(const std::string& name, GameObject& parent, std::initializer_list<const char*> states) {
    Handle<GameObject> panel = UiLayer(name, parent);
    panel->AddComponent<Animator>()->controller = Controller(states);
    return panel;
}

}  // namespace

// The order matters. Component types are registered before any prefab names them, storage and host
// are ready before any component can use them, and the prefabs exist before the builders hand them
// out.
void EditorFlowsTest::SetUp() {
    RegisterModuleComponents();
    Application::SetPersistentDataPath(folder / "data");
    // A new in-memory store for each test, so that unlocks and favourites marked in one do not
    // show up in the next.
    engine.Service<StoreRuntime>().Use(std::make_shared<MemoryStore>());
    // The answer has to be in place before the frame at the end of SetUp, in which the editor
    // first talks to the host.
    host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
    HostBridge::Attach(host);

    // The export state, the toasts and the preferences are made ahead of the batch, so they exist
    // when the editor, the lists and the browser wake.
    state = GameObject::Create("Persistent")->AddComponent<ExportController>().Get();
    GameObject::Create("ShowToast")->AddComponent<ShowToast>();
    GameObject::Create("PlayerPrefsHelper")->AddComponent<PlayerPrefsHelper>();

    // One generated song serves as the default for the whole editor, so a test can recognise it by
    // pointer.
    KickPattern song;
    song.seconds = kSongSeconds;
    defaultSong = MakeKickSong(song);

    for (int index = 0; index < kThemeCount; ++index) themes.push_back(Prefab(ThemePrefab(index), "Theme"));
    for (int index = 0; index < 2; ++index) transitions.push_back(Prefab(TransitionPrefab(index), "Transition"));
    // Keyed by template id, so the order in this list has no meaning; the order in the browser is
    // set in BuildBrowser. Every template gets two text groups, "Happy 11" and "Second" for
    // template 11.
    for (int id : {1, 11, 18, 7}) templates[id] = Prefab(TemplatePrefab(id, {"Happy " + std::to_string(id), "Second"}), "T");

    Handle<GameObject> canvas = GameObject::CreateInScene(engine.scenes().ActiveScene(), "Canvas", std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>();
    // The builders add components first and fill in their fields afterwards. Holding back the
    // waking until EndAwakeBatch keeps a component from waking with empty fields or before the
    // objects it refers to are built.
    engine.BeginAwakeBatch();
    BuildEditor(*canvas);
    BuildLists(*canvas);
    BuildBrowser(*canvas);
    engine.EndAwakeBatch();
    engine.RunFrame();  // every Start: the lists are built, the host gets its context
}

// The bridge outlives a single test, so the host is detached before the fixture that owns it goes
// away.
void EditorFlowsTest::TearDown() { HostBridge::Detach(); }

// Runs first of the three builders, because BuildLists takes the theme and transition layers from
// the editor.
void EditorFlowsTest::BuildEditor(GameObject& canvas) {
    Handle<GameObject> root = GameObject::Create("Editor");
    editor = root->AddComponent<SettingController>().Get();
    // Walks over the slider fields by address, so each new slider is stored in the editor as it is
    // made. The range is set before the start value, and the value goes in without notifying
    // listeners, as the editor is not awake yet.
    for (auto [slider, start] : {std::pair{&editor->sliderBeat, SettingController::kBeatStart},
                                 std::pair{&editor->sliderSimulation, SettingController::kSimulationStart}}) {
        *slider = GameObject::Create("Slider", &root->transform())->AddComponent<Slider>();
        (*slider)->minValue = -30;
        (*slider)->maxValue = 30;
        (*slider)->SetValueWithoutNotify(start);
    }
    Handle<GameObject> preview = UiLayer("Preview", canvas);
    // Themes and transitions are UI prefabs that stretch to their parent, so their layers hang
    // under the canvas. The template layers below are plain objects under the editor's root.
    editor->themes = UiLayer("themes", *preview);
    editor->transactions = UiLayer("transactions", *preview);
    editor->particleSystem = Layer("particleSystem", *root);
    editor->previewSystem = Layer("previewSystem", *root);
    editor->_PreviewLoadingPanel = Layer("Loading", *root);
    editor->_PreviewLoadingPanel1 = Layer("Loading1", *root);
    editor->returnAssetLoading = Layer("ReturnLoading", *root);
    for (auto* panel : {&editor->adNotLoadedPanel, &editor->transactionPanel, &editor->themePanel, &editor->bottomPanel,
                        &editor->particleScrollerMask})
        *panel = Layer("Panel", *root);
    // These panels need no more than "IN", the state that shows that an unlock panel was opened.
    editor->unlockThemePanel = Animated("UnlockTheme", canvas, {"IN"});
    editor->unlockTranscationPanel = Animated("UnlockTransition", canvas, {"IN"});
    editor->UnlockParticlePanel = Animated("UnlockTemplate", canvas, {"IN"});
    editor->transcationName = GameObject::Create("TransitionName", &root->transform())->AddComponent<Text>();
    editor->themeName = GameObject::Create("ThemeName", &root->transform())->AddComponent<Text>();
    editor->txtTitlePnlUnlock = GameObject::Create("UnlockTitle", &root->transform())->AddComponent<Text>();
    editor->previewText = GameObject::Create("SongTitle", &root->transform())->AddComponent<Text>();
    editor->favParticle = UiLayer("Favourite", canvas)->AddComponent<Image>();
    // The position carries the meaning: entry 0 stands for marked, entry 1 for not marked.
    // selectUnSelectCategory below follows the same order.
    editor->isFavorite = {Named("favourite"), Named("not favourite")};
    editor->themeSelected = Named("theme selected");
    editor->themeUnSelected = Named("theme not selected");
    editor->particleSelectedBorder = Named("template selected");
    editor->particleUnSelectBorder = Named("template not selected");
    editor->selectUnSelectCategory = {Named("category selected"), Named("category not selected")};

    Handle<GameObject> songObject = GameObject::Create("AudioHelperMain");
    songs = songObject->AddComponent<AudioHelperMain>().Get();
    songs->audioSourceAndroid = songObject->AddComponent<AudioSource>();
    // Both clip fields and the audio source share one clip, so a test that falls back to the
    // default finds the same pointer in each.
    songs->audioClip = songs->audioClip1 = defaultSong;
    songs->audioSourceAndroid->clip = defaultSong;

    Handle<GameObject> projector = GameObject::Create("Projector");
    // The projector gets a camera of its own, apart from the cameras that come with the templates.
    projector->AddComponent<Projector>()->cam = GameObject::Create("PreviewCamera")->AddComponent<Camera>();

    photos = GameObject::Create("ImageLoader")->AddComponent<ImageLoader>().Get();
    texts = GameObject::Create("EditTextHelper")->AddComponent<EditTextHelper>().Get();
    loader = GameObject::Create("LoadTemplate")->AddComponent<LoadTemplate>().Get();
    // The loader must place its templates in the editor's own layer, because TemplatesShown lists
    // the children of that layer and of no other.
    loader->particleSystem = editor->particleSystem;
}

void EditorFlowsTest::BuildLists(GameObject& canvas) {
    // Both lists use the same entry layout, so the prefab is parsed once and shared.
    const ObjectTemplatePtr entry = Prefab(kListEntry, "Entry");
    themeList = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>().Get();
    themeList->themeContainer = entry;
    themeList->content = UiLayer("ThemeList", canvas);
    // Taken from the editor, so BuildEditor must have run. A theme chosen in the list then lands
    // in the layer the preview shows.
    themeList->themes = editor->themes;
    themeList->previewTheme = UiLayer("PreviewTheme", canvas);
    // Ids start at 51 and so differ from the indexes: theme 2 has id 53, and a mix-up of the two
    // cannot pass unnoticed. The last two fields single out theme 1 and theme 3, and theme 3 is
    // the locked one.
    for (int index = 0; index < kThemeCount; ++index)
        themeList->lstOFThemePrefab.push_back({51 + index, "Theme " + std::to_string(index), themes[static_cast<std::size_t>(index)],
                                               index == 1, index != 3});

    transitionList = GameObject::Create("TransactionManager")->AddComponent<TransactionManager>().Get();
    transitionList->themeContainer = entry;
    transitionList->themeParent = UiLayer("TransitionList", canvas);
    transitionList->theme = editor->transactions;
    transitionList->previewTheme = UiLayer("PreviewTransition", canvas);
    // The ids are 1 and 2, one above the index. The last field is true for transition 0 alone, so
    // the list holds one entry of either kind.
    for (int index = 0; index < 2; ++index)
        transitionList->lstOfTranscation.push_back(
            {1 + index, "Transition " + std::to_string(index), transitions[static_cast<std::size_t>(index)], false, index == 0});
}

// The browser copies live objects instead of prefabs, so its prototypes are instantiated first and
// parked under one holder, far enough away that no tap can reach them.
void EditorFlowsTest::BuildBrowser(GameObject& canvas) {
    Handle<GameObject> prototypes = UiLayer("Prototypes", canvas);
    prototypes->transform().localPosition = Vector3{5000, 0, 0};  // off screen
    // Instantiates a layout and hangs it under the prototypes. The object returned is the one the
    // browser copies from, so changes made to it later in this method reach the copies.
    const auto place = [&](const char* json, const char* name) {
        Handle<GameObject> made = Instantiate(*Prefab(json, name), Vector3{}, Quaternion::Identity());
        made->transform().SetParent(&prototypes->transform(), false);
        return made;
    };
    Handle<GameObject> templateButton = place(kTemplateButton, "TemplateButton");

    Handle<GameObject> browserObject = GameObject::Create("CategoryManagement");
    // Makes one category: a ParticleList under the browser object, holding its records and the
    // shared button prototype. The middle field of the CategoryList stays null, as these tests
    // need nothing there.
    const auto list = [&](const char* name, std::vector<ParticlePrefab> records) {
        Handle<ParticleList> templatesOf = GameObject::Create(name, &browserObject->transform())->AddComponent<ParticleList>();
        templatesOf->_ParticleButton = templateButton;
        templatesOf->_particlePrefab = std::move(records);
        return CategoryList{name, nullptr, templatesOf};
    };
    // The id must be one that SetUp put into templates, because the prefab is looked up by it. The
    // unlock flag _IsUnlocked is not touched, which leaves it to the browser to work out.
    const auto record = [&](int id, bool free) {
        ParticlePrefab made;
        made.UniqueID = id;
        made.Prefab = templates[id];
        made._Name = "Template " + std::to_string(id);
        made._UnlockDefault = free;
        return made;
    };
    // Tests depend on this order. Template 1 comes first in the first category and is therefore
    // the fallback, 11 and 18 are free ones to ask for, and 7 is the single locked one.
    std::vector<CategoryList> categories{list("Love", {record(1, true), record(11, true)}),
                                         list("Birthday", {record(18, true), record(7, false)})};
    // Added after the records are complete. The component wakes when the batch ends and by then
    // also has its prototypes, the strip and the panel parent.
    browser = browserObject->AddComponent<CategoryManagement>().Get();
    browser->catList = std::move(categories);
    browser->categoryButton = place(kCategoryButton, "CategoryButton");
    browser->categoryContainer = place(kCategoryPanel, "Panel");
    browser->createMoreButton = place(kCategoryButton, "More");
    browser->content = UiLayer("Strip content", canvas);
    browser->particleScrollerMask = UiLayer("Panels", canvas);
    browser->category = Animated("Strip", canvas, {"CategoryIN", "CategoryOUT"});
    // The panels' animator states.
    browser->categoryContainer->GetComponent<Animator>()->controller = Controller({"GeneralIN", "GeneralOUT"});
}

// Delivers the message and runs one frame, which is enough for work done on the spot. Photos and
// songs take longer, so a test that depends on them calls Settle as well.
void EditorFlowsTest::Send(const std::string& object, const std::string& operation, const std::string& argument) {
    engine.hostMessages().Send(object, operation, argument);
    engine.RunFrame();
}

void EditorFlowsTest::Settle() {
    // Photos and songs finish on workers; their routines end a few frames later.
    const auto busy = [this] {
        // Lists the routines by name, so a routine that is renamed or added in the loaders has to
        // be changed here too, or Settle would return before it is done.
        return photos->IsCoroutineRunning("LoadPicture") || photos->IsCoroutineRunning("FillTransitionList") ||
               photos->IsCoroutineRunning("FillShownTransition") || songs->IsCoroutineRunning("LoadMusic");
    };
    // A fatal check leaves just this method: when the wait runs out, the failure is recorded and
    // the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return !busy(); }));
    // The preview starts over with the song after up to two silent frames; then the
    // deferred destroys of what it replaced.
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame();
}

// Clicks the centre of the object as a user would, so whatever lies on top there gets the tap.
// Returns false for an object without a RectTransform, and otherwise what the click reports.
bool EditorFlowsTest::Tap(const GameObject& object) {
    engine.RunFrame();  // lay out what was just made
    auto* rect = dynamic_cast<RectTransform*>(&object.transform());
    if (rect == nullptr) return false;
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (200,
    // 300) give (150, 250).
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // World y grows upwards and pointer y downwards, hence the flip. On a screen 1000 high, a
    // centre at y 250 is clicked at 750.
    return PointerInput::Current().Click({centre.x, static_cast<float>(Screen::Height()) - centre.y});
}

// All four quadrants get the same colour, so a test can read the photo anywhere, even after it was
// cropped, and still recognise it.
std::string EditorFlowsTest::WritePhoto(const std::string& name, std::uint32_t colour, int width, int height) {
    const std::vector<std::uint8_t> bytes = EncodeJpeg(QuadrantPicture(width, height, {colour, colour, colour, colour}));
    return folder.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).string();
}

std::string EditorFlowsTest::WriteSong(const std::string& name, double seconds, const ToneFileKind& kind) {
    // The song is generated at the sample rate of the file kind, so that the samples and the rate
    // of the file written from them agree.
    KickPattern pattern;
    pattern.seconds = seconds;
    pattern.sampleRate = kind.sampleRate;
    const auto song = MakeKickSong(pattern);
    const auto path = folder / (name + kind.extension);
    WriteSongFile(path, kind, song->data(), song->channels());
    return path.string();
}

// Places child 0 at x -300, child 2 at 0 and child 4 at 300. With buttons 100 wide this leaves
// gaps of 50.
void EditorFlowsTest::Spread(GameObject& parent, float y) {
    Transform& row = parent.transform();
    for (int child = 0; child < row.childCount(); ++child)
        row.GetChild(child).localPosition = Vector3{static_cast<float>(child) * 150.0f - 300.0f, y, 0};
}

int EditorFlowsTest::ShownTheme() const {
    if (!editor->selectedPrefabTheme) return -1;
    const Handle<ThemeDetails> details = editor->selectedPrefabTheme->GetComponent<ThemeDetails>();
    // Undoes the colour code of ThemePrefab. Rounding is needed because a tenth has no exact float
    // value, and plain truncation could turn a product just below 7 into 6.
    return static_cast<int>(std::lround(details->img->color.r * 10));
}

// Goes by the children of the template layer, so a replaced template stays in the list until its
// delayed destroy has run. Tests therefore let a frame pass before they call this.
std::vector<std::string> EditorFlowsTest::TemplatesShown() const {
    std::vector<std::string> names;
    const Transform& layer = editor->particleSystem->transform();
    for (int child = 0; child < layer.childCount(); ++child) names.push_back(layer.GetChild(child).gameObject().name);
    return names;
}

// Returns one picture per slot, in slot order, and an empty list when no transition is shown. A
// slot that has not been filled gives whatever sprite its image holds, which may be null.
std::vector<std::shared_ptr<Sprite>> EditorFlowsTest::ShownTransitionPictures() const {
    std::vector<std::shared_ptr<Sprite>> pictures;
    if (!editor->selectedTranscation) return pictures;
    // Taking the first image is enough, because TransitionPrefab gives each slot exactly one.
    for (const ImageData& slot : editor->selectedTranscation->GetComponent<ImageSetupManager>()->lstOFImage)
        pictures.push_back(slot._Image.front()->sprite);
    return pictures;
}

// Null can mean two things: no theme is shown, or the theme's photo image has no sprite yet.
std::shared_ptr<Sprite> EditorFlowsTest::ShownThemePhoto() const {
    if (!editor->selectedPrefabTheme) return nullptr;
    return editor->selectedPrefabTheme->GetComponent<ThemeDetails>()->lstOfUserImage.front()._Images.front()->sprite;
}

// Reads the red byte of the middle pixel. A pixel takes four bytes with red first, so in a picture
// 64 wide the byte is at 32 * 4 = 128 in its row. The sprite must have a texture, which those made
// by Named are not given.
int EditorFlowsTest::CentreRed(const Sprite& picture) {
    const PixelBuffer& pixels = picture.texture->pixels();
    return pixels.Row(pixels.height / 2)[(pixels.width / 2) * 4];
}

}  // namespace pulsereel::test
