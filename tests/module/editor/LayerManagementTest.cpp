/*
 * Checks how a click on the layer button moves through the overlay list and where the chosen
 * sprite ends up. A click on LayerManagement advances currentLayerIndex and passes the sprite to
 * the button images and to the export state, and SetOnExport later puts the same choice on an
 * export image. The fixture builds one state object and one layer object per test.
 * LayerManagement::instance is shared by the whole process, so TearDown has to leave it empty for
 * the next test.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectFile.h"
#include "engine/ui/Image.h"
#include "module/editor/LayerManagement.h"
#include "module/export/ExportController.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Only the name is set, since the tests tell sprites apart by name or by pointer and never draw
// them.
std::shared_ptr<Sprite> Picture(const char* name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

class LayerManagementTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterModuleComponents();
        state = GameObject::Create("ExportController")->AddComponent<ExportController>();
        layers = GameObject::Create("LayerManagement")->AddComponent<LayerManagement>();
        // Index 0 is the start, so the first click lands on index 1, "dust".
        layers->sprites = {Picture("leak"), Picture("dust"), Picture("grain")};
        layers->layerSelectUnSelectImg = {Picture("select"), Picture("unselect")};
        changeLayer = GameObject::Create("changeLayer")->AddComponent<Image>();
        layerIndex = GameObject::Create("layerIndex")->AddComponent<Image>();
        layers->SetLayerButtonImages(changeLayer, layerIndex);
    }
    void TearDown() override {
        // The layer object is destroyed at once rather than at a frame's end, so the check below
        // already sees the instance cleared. If it stayed set, the layer object of the next SetUp
        // would count as a later copy and remove itself.
        for (GameObject* object : {&state->gameObject(), layers ? &layers->gameObject() : nullptr})
            if (object != nullptr) DestroyImmediate(object);
        EXPECT_EQ(LayerManagement::instance, nullptr);
    }

    Handle<ExportController> state;
    Handle<LayerManagement> layers;
    Handle<Image> changeLayer, layerIndex;
};

// Three overlays from index 0: 1, 2, 0; the icon shows [1] only while the last
// is chosen; the choice goes to the layer image and the export state.
TEST_F(LayerManagementTest, ThreeClicksCycleOneTwoZeroWithTheIconOnTheLast) {
    struct Step {
        int index;
        const char* icon;
    };
    const Step steps[] = {{1, "select"}, {2, "unselect"}, {0, "select"}};
    for (const Step& step : steps) {
        layers->OnLayerButtonClicked();
        EXPECT_EQ(layers->currentLayerIndex, step.index);
        EXPECT_EQ(changeLayer->sprite->name, step.icon) << step.index;
        EXPECT_EQ(layerIndex->sprite, layers->sprites[step.index]);
        EXPECT_EQ(state->selectedLayer, layers->sprites[step.index]);
    }
}

TEST_F(LayerManagementTest, ExportGetsTheChosenOverlayAndNoOverlaysChangeNothing) {
    layers->OnLayerButtonClicked();
    auto layerImage = GameObject::Create("layerImage")->AddComponent<Image>();
    layers->SetOnExport(*layerImage);
    EXPECT_EQ(layerImage->sprite->name, "dust");

    layers->currentLayerIndex = 7;  // beyond the list: no overlay
    layers->SetOnExport(*layerImage);
    EXPECT_EQ(layerImage->sprite, nullptr);

    layers->sprites.clear();
    // Clearing the list does not reset the index, which is still 7 from the step above. Starting
    // from 0 shows that a click on an empty list does not advance it.
    layers->currentLayerIndex = 0;
    layers->OnLayerButtonClicked();
    EXPECT_EQ(layers->currentLayerIndex, 0);
    EXPECT_EQ(state->selectedLayer->name, "dust") << "an empty list chooses nothing";
}

// Without the editor's button images (the export screen, or before the editor
// hands them over) a click still chooses.
TEST_F(LayerManagementTest, ClickWithoutButtonImagesStillChooses) {
    // The image object is really gone here, and the null handed over next replaces the reference
    // SetUp gave to the layer object.
    DestroyImmediate(&changeLayer->gameObject());
    layers->SetLayerButtonImages(nullptr, layerIndex);
    layers->OnLayerButtonClicked();
    EXPECT_EQ(layers->currentLayerIndex, 1);
    EXPECT_EQ(state->selectedLayer->name, "dust");
}

// The first layer object survives scene changes; a copy that wakes later
// removes itself at once and leaves the first's choice alone.
TEST_F(LayerManagementTest, FirstInstanceSurvivesScenesAndLaterCopiesRemoveThemselves) {
    engine.scenes().SetSceneList({"SplashScreen", "_PreviewScreen", "_ExportScene"});
    const auto editorScene = [](Scene& scene) {
        BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "LayerManagement",
            "components": [{"type": "LayerManagement", "fields": {"currentLayerIndex": 0}}]}]})"),
                     scene, "_PreviewScreen.scene");
    };
    engine.scenes().SetBuilder("_PreviewScreen", editorScene);
    engine.scenes().SetBuilder("_ExportScene", [](Scene&) {});
    // One click takes the first object to index 1, while the copy in the scene text carries 0, so
    // the final check can tell whose choice survived.
    layers->OnLayerButtonClicked();
    LayerManagement* first = layers.Get();
    for (const char* scene : {"_PreviewScreen", "_ExportScene", "_PreviewScreen"}) {
        engine.scenes().LoadScene(scene);
        engine.RunFrame();
        // This has to stop the test on failure, because first is a raw pointer that is read after
        // the loop.
        ASSERT_EQ(LayerManagement::instance, first) << scene;
        EXPECT_EQ(FindObjectsOfType<LayerManagement>().size(), 1u) << scene;
    }
    EXPECT_EQ(first->currentLayerIndex, 1);
}

}  // namespace
}  // namespace pulsereel
