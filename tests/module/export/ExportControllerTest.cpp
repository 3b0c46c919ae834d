/*
 * Loads two scenes back and forth and checks that the ExportController from the first visit
 * outlives them with its values intact. SetUp gives "_PreviewScreen" a builder that makes a
 * controller with a resolution of 480, so a return to that scene brings a rival to the survivor.
 * The test ends by destroying the survivor, because TearDown expects the static instance to be
 * null.
 */
#include <gtest/gtest.h>

#include "engine/data/ObjectFile.h"
#include "module/export/ExportController.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

class ExportControllerTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterModuleComponents();
        engine.scenes().SetSceneList({"SplashScreen", "_PreviewScreen", "_ExportScene"});
        engine.scenes().SetBuilder("_PreviewScreen", [](Scene& scene) {
            BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "ExportController",
                "components": [{"type": "ExportController", "fields": {"exportResolution": 480}}]}]})"),
                         scene, "_PreviewScreen.scene");
        });
        engine.scenes().SetBuilder("_ExportScene", [](Scene&) {});
    }
    void TearDown() override { EXPECT_EQ(ExportController::instance, nullptr) << "not cleared with its object"; }
};

TEST_F(ExportControllerTest, SecondVisitLeavesTheInstanceAndItsValuesUnchanged) {
    engine.scenes().LoadScene("_PreviewScreen");
    ExportController* first = ExportController::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->exportResolution, 480);
    first->exportResolution = 720;
    first->themeToUnlock = 51;
    first->shouldRemoveWatermark = true;
    // The changed values differ from what the builder sets, so a rebuilt controller taking over
    // would show up as 480 again instead of 720.
    for (const char* scene : {"_ExportScene", "_PreviewScreen", "_ExportScene", "_PreviewScreen"}) {
        engine.scenes().LoadScene(scene);
        engine.RunFrame();
        ASSERT_EQ(ExportController::instance, first) << scene;
    }
    EXPECT_EQ(first->exportResolution, 720);
    EXPECT_EQ(first->themeToUnlock, 51);
    EXPECT_TRUE(first->shouldRemoveWatermark);
    EXPECT_EQ(FindObjectsOfType<ExportController>().size(), 1u);
    // The object outlasts scene loads, so it has to be removed by hand, and at once, before
    // TearDown looks at the instance.
    DestroyImmediate(&first->gameObject());
}

}  // namespace
}  // namespace pulsereel
