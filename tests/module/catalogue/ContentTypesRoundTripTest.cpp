/*
 * Builds a theme, a transition, a catalogue and an export object from JSON held in string
 * constants, checks what the typed fields hold afterwards, and checks that saving is stable. The
 * fixture writes the JSON and the assets it names into a temporary content directory, so paths
 * inside one file can lead to the others. Three tests load a prefab through Assets, instantiate
 * it, inspect the copy and end by saving, rebuilding and saving again. The last two call
 * BuildObjects on parsed JSON directly, one to check values and field order, the other to check
 * that bad fields raise DataError.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectFile.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/LayerManagement.h"
#include "module/editor/LineFollowers.h"
#include "module/editor/ThemeDetails.h"
#include "module/export/ExportController.h"
#include "module/export/WatermarkLogo.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

// A theme, a transition and a catalogue holder using every new content type,
// with references inside the file and assets by path.
constexpr const char* kTheme = R"({"objects": [
  {"id": 1, "name": "Theme", "components": [
    {"type": "ThemeDetails", "fields": {"lstOfUserImage": [{"_Images": [3, 4]}], "img": 2,
       "effectWithGivenAxis": [5], "isTextUnlocked": true}},
    {"type": "ThemeButtons", "fields": {"TransactionButton": 6}}]},
  {"id": 2, "name": "Background", "parent": 1, "components": [{"type": "Image", "fields": {"sprite": "sprites/p.png"}}]},
  {"id": 3, "name": "Blur", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 4, "name": "Photo", "parent": 1, "components": [{"type": "Image"},
    {"type": "AudioSyncWithGivenAxis", "id": 5, "fields": {"bias": 9, "_IsAffectedToUserSetting": true}}]},
  {"id": 6, "name": "Select", "parent": 1, "components": [{"type": "Button"}]},
  {"id": 7, "name": "Line", "parent": 1, "components": [{"type": "LineRenderer", "fields": {"positions": [[0,0,0],[1,1,0]]}},
    {"type": "LineRendererPositionUpdater", "fields": {"Position": [3, 4]}},
    {"type": "LRPositionChanger", "fields": {"lstOfTransform": [2]}}]}
]})";

// Object ids and component ids are used side by side: "animator" names component 10 and
// "audioSyncWithColor" names component 11, while each "_Image" entry names the object that carries
// the Image. A new id must therefore differ from both kinds.
constexpr const char* kTransition = R"({"objects": [
  {"id": 1, "name": "Transition", "components": [
    {"type": "Animator", "id": 10, "fields": {"controller": "anim/slides.controller"}},
    {"type": "ImageSetupManager", "fields": {"lstOFImage": [{"_Image": [2]}, {"_Image": [3]}], "animator": 10,
       "imgManager": {"_TotalImages": 2, "distance": 4},
       "audioSyncWithColor": [11], "audioSyncWithMtone": []}}]},
  {"id": 2, "name": "Slot0", "parent": 1, "components": [{"type": "Image"},
    {"type": "AudioSyncWithColor", "id": 11, "fields": {"bias": 12}}]},
  {"id": 3, "name": "Slot1", "parent": 1, "components": [{"type": "Image"}]}
]})";

// References run both ways here: the category on object 2 points forward to the list on object 3,
// whose "ParticleButtonParent" points back to 2. Neither order of the objects would let every id
// be resolved in a single pass. The "Prefab" paths lead to the other two constants, so those must
// be on disk too.
constexpr const char* kCatalogue = R"({"objects": [
  {"id": 1, "name": "Catalogue"},
  {"id": 2, "name": "CategoryManagement", "parent": 1, "components": [{"type": "CategoryManagement", "fields":
     {"catList": [{"CategoryName": "Love", "CatIcon": "sprites/p.png", "_myParticleList": 3}]}}]},
  {"id": 3, "name": "LoveList", "parent": 1, "components": [{"type": "ParticleList", "fields":
     {"_ParticleButton": 1, "ParticleButtonParent": 2, "_particlePrefab": [{"UniqueID": 18, "Prefab": "prefabs/themes/51_T.prefab",
      "_Thumbnail": "sprites/p.png", "_Name": "Hearts", "_UnlockDefault": true}]}}]},
  {"id": 4, "name": "ThemeManager", "parent": 1, "components": [{"type": "ThemeManager", "fields":
     {"matLight": "materials/light.mat", "lstOFThemePrefab": [{"id": 51, "ThemeName": "Glow",
      "_Prefab": "prefabs/themes/51_T.prefab", "_IsNew": true, "IsUnlockedDefault": true}]}}]},
  {"id": 5, "name": "TransactionManager", "parent": 1, "components": [{"type": "TransactionManager", "fields":
     {"lstOfTranscation": [{"id": 3, "TransactionName": "Slide", "Prefab": "prefabs/transitions/3_S.prefab", "IsNew": true}]}}]},
  {"id": 6, "name": "Layers", "parent": 1, "components": [{"type": "LayerManagement", "fields":
     {"sprites": ["sprites/p.png"], "currentLayerIndex": 0, "layerSelectUnSelectImg": ["sprites/p.png", null]}},
    {"type": "WatermarkLogo", "fields": {"topSide": [1], "topLeft": 2}}]}
]})";

class ContentTypesRoundTripTest : public test::EngineTest {
protected:
    // Owned by the fixture, so every test starts with its own directory and writes its files
    // afresh.
    test::TempDir content;
    void SetUp() override {
        // Both registrations come before any build, because the files name their components by
        // type string, engine types such as Image as well as module types such as ThemeDetails.
        RegisterEngineTypes();
        RegisterModuleComponents();
        // The picture is 4 pixels wide, the number the theme test later reads back from the loaded
        // texture.
        const auto png = test::EncodePng(test::QuadrantPicture(4, 4, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
        content.Write("sprites/p.png", std::string(png.begin(), png.end()));
        content.Write("materials/light.mat", R"({"shader": "UI/Default"})");
        // The state names matter to the transition test, which looks up "Image0" in the loaded
        // controller.
        content.Write("anim/slides.controller", R"({"parameters": ["Image0"], "defaultState": "Image0",
            "states": [{"name": "Image0", "clip": {"length": 1}}, {"name": "Image1", "clip": {"length": 1}}],
            "transitions": [{"from": "Image0", "to": "Image1", "conditions": [{"parameter": "Image0"}]}]})");
        content.Write("prefabs/themes/51_T.prefab", kTheme);
        content.Write("prefabs/transitions/3_S.prefab", kTransition);
        content.Write("prefabs/Catalogue.prefab", kCatalogue);
        // The prefabs use relative paths, so the root must point at the temporary directory before
        // the first load. Clearing the cache then keeps an asset loaded earlier under the same
        // path from standing in for the new file.
        Assets::SetContentRoot(content.path());
        Assets::ClearCache();
    }
    void TearDown() override {
        // Undoes the changes to shared asset state, so that later tests in the same process read
        // the regular content directory and not files of this fixture.
        Assets::ClearCache();
        Assets::SetContentRoot(PULSEREEL_CONTENT_DIR);
    }

    /// Saving the built objects and building the saved file again gives the same
    /// file. The original goes first: single-instance objects would remove the copy.
    static void ExpectStableRoundTrip(Handle<GameObject> root) {
        // The reference value is the first save, not the fixture text, so the test does not depend
        // on how the constants are laid out or which fields they omit. Callers must make this
        // their last step, since the object behind their handle is destroyed on the next line.
        const nlohmann::json saved = SaveObjects({root.Get()});
        DestroyImmediate(root);
        auto again = BuildObjects(saved, Engine::Current().scenes().ActiveScene(), "saved.prefab");
        // A fatal assertion leaves only this helper, not the calling test; it guards the index
        // below.
        ASSERT_EQ(again.size(), 1u);
        const nlohmann::json resaved = SaveObjects({again[0].Get()});
        // On failure the message is a JSON patch from the first save to the second, which points
        // straight at the fields that changed.
        EXPECT_EQ(resaved, saved) << nlohmann::json::diff(saved, resaved).dump();
        DestroyImmediate(again[0]);
    }
};

TEST_F(ContentTypesRoundTripTest, ThemeKeepsSlotsEffectsAndButtons) {
    auto theme = Assets::Load<ObjectTemplate>("prefabs/themes/51_T.prefab");
    auto copy = Instantiate(*theme);
    auto details = copy->GetComponent<ThemeDetails>();
    ASSERT_TRUE(details);
    ASSERT_EQ(details->lstOfUserImage.size(), 1u);
    ASSERT_EQ(details->lstOfUserImage[0]._Images.size(), 2u);
    // Entry 1 is id 4, "Photo", a child of the root. Had the reference stayed with the template,
    // its parent would be the template's root and not this copy.
    EXPECT_TRUE(details->lstOfUserImage[0]._Images[1]->transform().parent() == &copy->transform()) << "copied references point inside the copy";
    EXPECT_EQ(details->img->sprite->texture->width(), 4);
    ASSERT_EQ(details->effectWithGivenAxis.size(), 1u);
    // The 9 comes from component 5 on "Photo", which shows that a list can refer to a component by
    // its own id.
    EXPECT_EQ(details->effectWithGivenAxis[0]->bias, 9);
    EXPECT_TRUE(details->isTextUnlocked);
    EXPECT_TRUE(copy->GetComponent<ThemeButtons>()->TransactionButton);
    // The file leaves this field out, so its reference must stay empty.
    EXPECT_FALSE(copy->GetComponent<ThemeButtons>()->UnLockButtonTransaction);
    auto line = copy->transform().Find("Line");
    EXPECT_EQ(line->GetComponent<LineRendererPositionUpdater>()->Position.size(), 2u);
    EXPECT_EQ(line->GetComponent<LRPositionChanger>()->lstOfTransform.size(), 1u);
    ExpectStableRoundTrip(copy);
}

TEST_F(ContentTypesRoundTripTest, TransitionKeepsSlotsClockAndAnimator) {
    auto copy = Instantiate(*Assets::Load<ObjectTemplate>("prefabs/transitions/3_S.prefab"));
    auto slides = copy->GetComponent<ImageSetupManager>();
    ASSERT_EQ(slides->lstOFImage.size(), 2u);
    // Using at(0) makes an empty slot throw and fail the test, where plain indexing would be
    // undefined behaviour.
    EXPECT_TRUE(slides->lstOFImage[1]._Image.at(0));
    EXPECT_EQ(slides->imgManager._TotalImages, 2);
    EXPECT_EQ(slides->imgManager.distance, 4);
    ASSERT_TRUE(slides->animator);
    EXPECT_NE(slides->animator->controller->FindState("Image0"), nullptr);
    EXPECT_EQ(slides->audioSyncWithColor.at(0)->bias, 12);
    EXPECT_TRUE(slides->audioSyncWithMtone.empty());
    ExpectStableRoundTrip(copy);
}

TEST_F(ContentTypesRoundTripTest, CatalogueHoldsItsListsAndExportStateItsNewFields) {
    auto copy = Instantiate(*Assets::Load<ObjectTemplate>("prefabs/Catalogue.prefab"));
    auto categories = copy->GetComponentInChildren<CategoryManagement>();
    ASSERT_EQ(categories->catList.size(), 1u);
    const CategoryList& love = categories->catList[0];
    EXPECT_EQ(love.CategoryName, "Love");
    ASSERT_TRUE(love._myParticleList);
    const ParticlePrefab& hearts = love._myParticleList->_particlePrefab.at(0);
    EXPECT_EQ(hearts.UniqueID, 18);
    EXPECT_TRUE(hearts._UnlockDefault);
    // Only "_UnlockDefault" is set in the file; the check shows that it does not spill over into
    // the separate "_IsUnlocked" flag.
    EXPECT_FALSE(hearts._IsUnlocked);
    // The entry holds just a path, yet the theme behind it is reachable as a template with its
    // components, without being instantiated.
    EXPECT_TRUE(hearts.Prefab->Root().GetComponent<ThemeDetails>());
    // This is the backward reference: id 2 is the object with CategoryManagement, and the field
    // receives that object's transform.
    EXPECT_TRUE(love._myParticleList->ParticleButtonParent == &categories->transform());

    auto themes = copy->GetComponentInChildren<ThemeManager>();
    ASSERT_TRUE(themes->matLight);
    const ThemePrefabList& glow = themes->lstOFThemePrefab.at(0);
    EXPECT_EQ(glow.id, 51);
    EXPECT_TRUE(glow._IsNew && glow.IsUnlockedDefault);
    auto transitions = copy->GetComponentInChildren<TransactionManager>();
    EXPECT_EQ(transitions->lstOfTranscation.at(0).TransactionName, "Slide");
    EXPECT_TRUE(transitions->lstOfTranscation.at(0).Prefab->Root().GetComponent<ImageSetupManager>());

    auto layers = copy->GetComponentInChildren<LayerManagement>();
    EXPECT_EQ(layers->sprites.size(), 1u);
    // A null in the list keeps its place as an empty entry, so the positions of the others do not
    // shift.
    EXPECT_TRUE(layers->layerSelectUnSelectImg[0] && !layers->layerSelectUnSelectImg[1]);
    auto logo = copy->GetComponentInChildren<WatermarkLogo>();
    EXPECT_TRUE(logo->topSide.at(0) == copy.Get());
    ExpectStableRoundTrip(copy);
}

TEST_F(ContentTypesRoundTripTest, ExportStateCarriesTheTextsAndTheTemplateRecord) {
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "ExportController",
        "components": [{"type": "ExportController", "fields": {"lightMaterial": "materials/light.mat",
          "_myTextData": {"Bdate": "1", "data": ["Happy", "Birthday"]}, "particleToUnlock": 8,
          "particlePrefab": {"UniqueID": 8, "_Name": "Sparks", "_Thumbnail": "sprites/p.png"}}}]}]})"),
                              engine.scenes().ActiveScene(), "_ExportScene.scene");
    auto state = roots[0]->GetComponent<ExportController>();
    EXPECT_EQ(state->_myTextData.data, (std::vector<std::string>{"Happy", "Birthday"}));
    EXPECT_EQ(state->_myTextData.Bdate, "1");
    EXPECT_EQ(state->particlePrefab.UniqueID, 8);
    EXPECT_EQ(state->particlePrefab._Name, "Sparks");
    // Reads the registered field descriptions of the component type, not the values of this
    // instance.
    const auto& fields = ComponentFields(*state->type())->fields;
    std::vector<std::string> order;
    for (const auto& field : fields) order.push_back(field.name);
    // Gives the index of a field in declaration order, or the length of the list when the name is
    // absent. If "lightMaterial" sat at 4, "_myTextData" would have to sit at 5.
    const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_EQ(at("_myTextData"), at("lightMaterial") + 1) << "in the declared order";
    EXPECT_EQ(at("particlePrefab"), at("particleToUnlock") + 1);
    DestroyImmediate(roots[0]);
}

// A list of the wrong size or kind fails the load with the field named.
TEST_F(ContentTypesRoundTripTest, MalformedFieldsFailTheLoadNamingTheField) {
    // Each pair is a component and the field its error must mention: a list with one entry where
    // the catalogue has two, a string where a number belongs, and "_Images" in a slot whose key in
    // the transition is "_Image".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "LayerManagement", "fields": {"layerSelectUnSelectImg": ["sprites/p.png"]}})", "layerSelectUnSelectImg"},
        {R"({"type": "ThemeManager", "fields": {"lstOFThemePrefab": [{"id": "51"}]}})", "id"},
        {R"({"type": "ImageSetupManager", "fields": {"lstOFImage": [{"_Images": []}]}})", "_Images"},
    };
    for (const auto& [component, field] : cases) {
        const auto document = nlohmann::json::parse(std::string(R"({"objects": [{"id": 1, "components": [)") + component + "]}]}");
        try {
            BuildObjects(document, engine.scenes().ActiveScene(), "bad.prefab");
            // Reached only when the build returns normally, which here is the failure.
            ADD_FAILURE() << component;
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
        }
    }
    // Checked once after all cases, so a leftover from any of the three builds would show up in
    // the count.
    EXPECT_EQ(engine.GameObjectCount(), 0u) << "nothing of a failed file is left";
}

}  // namespace
}  // namespace pulsereel
