// Which screen carries which of the module's objects, and what each needs set in
// its scene: the table below. Each scene file is built as the engine builds it
// (prefab copies and their overrides included) but never woken, then every row
// of that screen must find its component, under the object name the host sends
// to where the host sends to it, with each listed reference set: an object or a
// component, an asset, or a list holding only such entries. The objects that
// outlive every screen are placed in the launch screen; every other row's
// component stands in its own screen and in no other.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/ScreenList.h"
#include "tests/support/EngineTest.h"

namespace pulsereel::test {
namespace {

using nlohmann::json;

enum class Home {
    Persistent,  ///< created in the launch screen, lives on through every later one
    Launch,
    Editor,
    Export,
};

struct Placement {
    Home home;
    const char* part;
    const char* component;
    const char* object;  ///< the name the host sends its messages to; "" where it sends none
    std::vector<const char*> references;
};

// The editor controller's references its scene sets (the rest it fills while it runs).
const std::vector<const char*> kEditorControllerReferences = {
    "previewSystem", "particleSystem", "themePanel", "transactionPanel", "themes", "transactions", "replayBtn",
    "replayButton", "replayPreviewButton", "txtTitlePnlUnlock", "particleScrollerMask", "ignore2", "bottomPanel",
    "sliderBeat", "sliderSimulation", "particleSelectedBorder", "particleUnSelectBorder", "themeSelected",
    "themeUnSelected", "noTxtPanel", "UnlockParticlePanel", "returnAssetLoading", "adLoadingPanel", "isFavorite",
    "favParticle", "generalContent", "sp1", "sp2", "res360", "res540", "res720", "videoQuality", "favorite",
    "layerIndex", "changeLayer", "panelDetails", "_favorite", "_favorite1", "_category", "_PreviewLoadingPanel",
    "_PreviewLoadingPanel1", "selectUnSelectCategory", "px112Text", "unlockTranscationPanel", "unlockThemePanel",
    "transcationName", "themeName", "_panel", "replyButton", "pointCheck", "editTextPanel", "previewPanel",
    "EditPanel", "waterMarkPanel", "waterMarkButton", "adNotLoadedPanel", "previewText"};

const std::vector<Placement> kPlacements = {
    // The objects that outlive every screen.
    {Home::Persistent, "2.1", "DoNotDestroyee", "", {}},
    {Home::Persistent, "2.4", "ShowToast", "ShowToast", {}},
    {Home::Persistent, "5.1", "ExportController", "", {"lightMaterial"}},
    {Home::Persistent, "4.6", "LayerManagement", "", {"sprites", "layerSelectUnSelectImg"}},
    {Home::Persistent, "6.1", "ADManager", "", {}},
    // The launch screen.
    {Home::Launch, "2.1", "LaunchApp", "LaunchApp", {"updatePanel", "noIConnection", "permissionLoader", "splashScreen"}},
    {Home::Launch, "2.1", "BackGroundCanvas", "", {"img", "spSmallSplash", "spMediumSplash", "spLargeSplash"}},
    // The editor screen.
    {Home::Editor, "1.1", "AudioSpectrum", "", {"masterMixer"}},
    {Home::Editor, "2.3", "PlayerPrefsHelper", "", {}},
    {Home::Editor, "2.4", "SetResolution", "",
     {"BeatsSlide", "ParticleSimulationSlider", "RefreshBeatSlider", "RefreshParticleSimulation", "FavParticle", "ChangeLayer"}},
    {Home::Editor, "2.4", "ToastTemp", "ToastTemp", {"animator", "txt"}},
    {Home::Editor, "3.1", "LoadJsonData", "LoadJsonData", {"Particle1"}},
    {Home::Editor, "3.2", "CategoryManagement", "CategoryManagement",
     {"catList", "categoryButton", "content", "categoryContainer", "particleScrollerMask", "category", "createMoreButton", "catIcon"}},
    {Home::Editor, "3.2", "CategoryButtonDetail", "", {"txt", "catIcon"}},
    {Home::Editor, "3.2", "CategoryContainer", "", {"backButton", "content", "animator"}},
    {Home::Editor, "3.3", "ParticleList", "", {"_ParticleButton", "_particlePrefab"}},
    {Home::Editor, "3.3", "ParticleDataCollector", "", {"SelectParticleButton", "UnlockButton", "ParticleName", "Border", "Thumbnail", "_NewTag"}},
    {Home::Editor, "3.4", "LoadTemplate", "", {"particleSystem"}},
    {Home::Editor, "3.5", "CategoryManagement", "CategoryManagement", {"particle1", "generalContent"}},
    {Home::Editor, "4.1", "SettingController", "SettingController", kEditorControllerReferences},
    {Home::Editor, "4.2", "ImageLoader", "ImageLoader", {"txt"}},
    {Home::Editor, "4.3", "ThemeManager", "", {"matLight", "themeContainer", "themes", "content", "previewTheme", "lstOFThemePrefab"}},
    {Home::Editor, "4.4", "TransactionManager", "", {"themeContainer", "themeParent", "theme", "previewTheme", "lstOfTranscation"}},
    {Home::Editor, "4.5", "AudioHelperMain", "", {"audioClip", "audioClip1", "audioSourceAndroid"}},
    {Home::Editor, "4.5", "EditTextHelper", "EditTextHelper", {"txt"}},
    {Home::Editor, "4.6", "Projector", "",
     {"cam", "previewRaw", "unlockPanelRaw", "unlockTransactionRaw", "unlockThemeRaw", "previewPanelRaw"}},
    {Home::Editor, "6.2", "GoogleNativeAd", "",
     {"adChoiceTexture", "appIcon", "bigImage", "headlines", "store", "bodyText", "buttonText", "starRating"}},
    {Home::Editor, "6.3", "UnlockParticleManager", "", {}},
    {Home::Editor, "6.3", "UnlockTheme", "", {}},
    {Home::Editor, "6.3", "UnlockTransaction", "", {}},
    // The export screen.
    {Home::Export, "1.1", "AudioSpectrum", "", {"masterMixer"}},
    {Home::Export, "5.2", "ApplyExportSetting", "",
     {"Theme", "parentGO", "audioSource", "txt", "cam", "rawImg", "rend360", "rend480", "rend720", "layerImage", "waterMarkPanel"}},
    {Home::Export, "5.3", "CaptureController", "", {"recordableAudio", "cam"}},
    {Home::Export, "5.4", "OnVideoStopHandler", "", {}},
    {Home::Export, "5.4", "DialogManager", "DialogManager",
     {"rateUsPanel", "renderingDialogWithoutAd", "adLoadingPanel", "downloaderSlide", "prTxt", "fps"}},
    {Home::Export, "5.4", "WatermarkLogo", "", {"topSide", "bottomSide", "allWatermark", "topLeft", "topRight", "bottomLeft", "bottomRight"}},
};

std::string_view SceneOf(Home home) {
    switch (home) {
        case Home::Persistent:
        case Home::Launch: return kSplashScreen;
        case Home::Editor: return kPreviewScreen;
        case Home::Export: return kExportScene;
    }
    return {};
}

void PrintTo(Home home, std::ostream* out) { *out << SceneOf(home); }

/// One component as its scene file builds it, with the name of its object.
struct Built {
    std::string object;
    json fields;
};

/// Components by type, in file order.
using BuiltScreen = std::map<std::string, std::vector<Built>>;

bool IsSet(const json& value) {
    if (value.is_null()) return false;
    if (value.is_string()) return !value.get<std::string>().empty();
    if (!value.is_array()) return true;
    if (value.empty()) return false;
    for (const json& entry : value)
        if (!IsSet(entry)) return false;
    return true;
}

class ScreenObjectsTest : public EngineTest {
protected:
    ScreenObjectsTest() { RegisterModuleComponents(); }

    /// The screen's objects as its file makes them, none of them woken.
    BuiltScreen Build(std::string_view scene) {
        engine.BeginAwakeBatch();
        LoadSceneFile(Assets::ContentRoot() / "scenes" / (std::string(scene) + ".scene"));
        std::vector<GameObject*> roots;
        for (const Handle<GameObject>& root : engine.scenes().ActiveScene().GetRootGameObjects()) roots.push_back(root.Get());
        const json saved = SaveObjects(roots);
        for (GameObject* root : roots) DestroyImmediate(root);
        engine.EndAwakeBatch();
        BuiltScreen screen;
        for (const json& object : saved["objects"])
            for (const json& component : object["components"])
                screen[component["type"]].push_back({object["name"], component.value("fields", json::object())});
        return screen;
    }

    /// Fields of the row the component does not declare.
    static std::vector<std::string> Undeclared(const Placement& row, const Built& built) {
        std::vector<std::string> missing;
        for (const char* field : row.references)
            if (!built.fields.contains(field)) missing.push_back(field);
        return missing;
    }

    /// Every instance of the row's component in `screen` is where the host finds it and has its references set.
    static void ExpectPlaced(const Placement& row, const BuiltScreen& screen) {
        const std::string where = std::string(SceneOf(row.home)) + ": " + row.component + " (" + row.part + ")";
        const auto found = screen.find(row.component);
        ASSERT_TRUE(found != screen.end()) << where << " is not placed";
        for (const Built& built : found->second) {
            if (*row.object != '\0') {
                EXPECT_EQ(built.object, row.object) << where << ": the host sends to this name";
            }
            for (const std::string& field : Undeclared(row, built)) ADD_FAILURE() << where << " declares no field " << field;
            for (const char* field : row.references)
                if (built.fields.contains(field)) {
                    EXPECT_TRUE(IsSet(built.fields[field])) << where << ": " << field << " is not set";
                }
        }
    }
};

class EachScreen : public ScreenObjectsTest, public ::testing::WithParamInterface<Home> {};

TEST_P(EachScreen, CarriesEveryObjectItsTableListsWithItsReferencesSet) {
    const BuiltScreen screen = Build(SceneOf(GetParam()));
    for (const Placement& row : kPlacements)
        if (SceneOf(row.home) == SceneOf(GetParam())) ExpectPlaced(row, screen);
}

TEST_P(EachScreen, CarriesNoObjectThatLivesInAnotherScreen) {
    const BuiltScreen screen = Build(SceneOf(GetParam()));
    std::map<std::string, std::set<std::string_view>> homes;
    std::set<std::string> persistent;
    for (const Placement& row : kPlacements) {
        homes[row.component].insert(SceneOf(row.home));
        if (row.home == Home::Persistent) persistent.insert(row.component);
    }
    for (const auto& [component, scenes] : homes) {
        // A later copy of a persistent object removes itself as it wakes.
        if (persistent.contains(component) || scenes.contains(SceneOf(GetParam()))) continue;
        EXPECT_FALSE(screen.contains(component)) << SceneOf(GetParam()) << " carries " << component << ", which lives in "
                                                 << *scenes.begin();
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenObjects, EachScreen, ::testing::Values(Home::Launch, Home::Editor, Home::Export),
                         [](const auto& info) {
                             const std::string_view scene = SceneOf(info.param);
                             return std::string(scene.starts_with('_') ? scene.substr(1) : scene);  // test names take no leading underscore
                         });

}  // namespace
}  // namespace pulsereel::test
