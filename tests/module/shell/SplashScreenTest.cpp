// The launch screen's scene: the committed file is what the generator writes; the
// splash picture and the scaler follow the screen's size at their boundaries; the
// objects that outlive every screen stay single when the screen loads again; and
// the splash as it looks (written to the temporary folder as
// pulsereel_splash_<width>x<height>.png, with the dialogs as ..._dialogs.png and
// ..._update.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Screen.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "module/ads/ADManager.h"
#include "module/editor/LayerManagement.h"
#include "module/export/ExportController.h"
#include "module/shell/BackGroundCanvas.h"
#include "module/shell/DoNotDestroyee.h"
#include "module/shell/ScreenList.h"
#include "module/shell/Toasts.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/module/shell/LaunchFixture.h"
#include "tools/content/screens/ScreenDocuments.h"

namespace pulsereel::test {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScreenDocumentsTest, TheCommittedScreensAreWhatTheGeneratorWrites) {
    ASSERT_FALSE(content::ScreenDocuments().empty());
    for (const content::ScreenDocument& screen : content::ScreenDocuments()) {
        for (const content::ContentFile& file : screen.build()) {
            SCOPED_TRACE(file.path);
            EXPECT_EQ(FileText(Assets::ContentRoot() / file.path), content::PrefabText(file.document))
                << "run build/release/tools/pulsereel-screens content and commit the result";
        }
    }
}

class SplashScreenTest : public LaunchFixture {};

TEST_F(SplashScreenTest, ThePictureFollowsTheWidthAndTheScalerTheHeight) {
    struct Case {
        int width, height;
        float match;  // the scene gives 0.5
        const char* picture;
    };
    const Case cases[] = {
        {720, 1279, 0.0f, "splash_medium"}, {720, 1280, 0.5f, "splash_medium"}, {720, 1281, 1.0f, "splash_medium"},
        {719, 1280, 0.5f, "splash_small"},  {1079, 1280, 0.5f, "splash_medium"}, {1080, 1280, 0.5f, "splash_large"},
        {360, 640, 0.0f, "splash_small"},   {1080, 2340, 1.0f, "splash_large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height, false);
        engine.scenes().LoadScene(kSplashScreen);
        const Handle<BackGroundCanvas> background = FindObjectOfType<BackGroundCanvas>();
        ASSERT_TRUE(background);
        EXPECT_EQ(background->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match);
        EXPECT_EQ(background->img->sprite, Assets::Load<Sprite>(std::string("sprites/splash/") + c.picture + ".png"));
    }
}

TEST_F(SplashScreenTest, TheObjectsThatOutliveEveryScreenStaySingleAndTheFirstFlagsHold) {
    Launch();
    DoNotDestroyee* first = DoNotDestroyee::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isAllUnlockDefault);
    EXPECT_FALSE(first->bool2);
    // A later copy with other flags is gone before anything could read them.
    const auto copies = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "DoNotDestroyee",
        "components": [{"type": "DoNotDestroyee", "fields": {"isAllUnlockDefault": true, "bool2": true}}]}]})"),
                                     engine.scenes().ActiveScene(), "a later screen");
    EXPECT_FALSE(copies.front());
    EXPECT_EQ(DoNotDestroyee::instance, first);
    EXPECT_FALSE(DoNotDestroyee::instance->isAllUnlockDefault);

    engine.scenes().LoadScene(kSplashScreen);  // the screen again: its copies remove themselves
    engine.RunFrame();
    EXPECT_EQ(DoNotDestroyee::instance, first);
    EXPECT_EQ(FindObjectsOfType<DoNotDestroyee>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ADManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ExportController>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ShowToast>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<LayerManagement>().size(), 1u);
    EXPECT_EQ(LayerManagement::instance->sprites.size(), 4u);  // the prefab's overlays came across
}

/// The splash a few seconds in, then with a dialog up, saved for a look.
void RenderSplash(Engine& engine, int width, int height) {
    Screen::SetResolution(width, height, false);
    engine.scenes().LoadScene(kSplashScreen);
    engine.RunFrames(75);  // 2.5 s: the intro is over and the beat runs
    const PixelBuffer& screen = RenderRuntime::Current().device().Screen().pixels();
    const std::string name = "pulsereel_splash_" + std::to_string(width) + "x" + std::to_string(height);
    SavePng(screen, (std::filesystem::temp_directory_path() / (name + ".png")).string());
    // The mark stands above the centre, in its accent colours, wherever the screen is.
    const Pixel mark = At(screen, width / 2 - width / 20, height / 2 - height * 102 / 1280);
    EXPECT_GT(mark[0], 150) << name;
    EXPECT_GT(mark[2], 150) << name;
    engine.hostMessages().Send("LaunchApp", "ShowNoInternetDialog", "");
    engine.RunFrame();
    SavePng(screen, (std::filesystem::temp_directory_path() / (name + "_dialogs.png")).string());
    engine.hostMessages().Send("LaunchApp", "ShowUpdateAvailableDialog", "");
    engine.RunFrame();
    SavePng(screen, (std::filesystem::temp_directory_path() / (name + "_update.png")).string());
}

TEST_F(SplashScreenTest, TheSplashDrawsItsMarkAtPhoneSizes) {
    RenderSplash(engine, 720, 1280);
    RenderSplash(engine, 360, 640);
}

}  // namespace
}  // namespace pulsereel::test
