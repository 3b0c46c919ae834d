/*
 * These tests cover how SetResolution places the editor's side controls and remembers the screen,
 * and how the two toast components react to host messages. Positions are computed from the
 * screen's shape, stored through PlayerPrefsHelper and, with a host attached, read back on the
 * next launch. A memory store shared by repeated launches stands for the settings that survive a
 * restart.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/data/Assets.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/AnimatorController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/SetResolution.h"
#include "module/shell/Toasts.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

// A screen size with the expected x of the right-hand controls. A tolerance of 0 asks for the
// exact float.
struct PositionCase {
    int width, height;
    float right;  // left is its negation
    float tolerance;
};

class Positions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Positions, FollowTheScreenShape) {
    EngineSettings settings;
    settings.screenWidth = GetParam().width;
    settings.screenHeight = GetParam().height;
    Engine engine(settings);
    auto layout = GameObject::Create("layout")->AddComponent<SetResolution>();
    const auto [left, right] = layout->CalculatePosition();
    EXPECT_NEAR(right, GetParam().right, GetParam().tolerance);
    EXPECT_EQ(left, -right);
}

// 720x1280 and 1080x1920 have the same 9:16 shape and must give the same 301.25, so size alone has
// no effect. The taller 1080x2340 pulls the controls in to about 277.35, and the wider 480x800
// pushes them out to about 309.49.
INSTANTIATE_TEST_SUITE_P(ScreenLayout, Positions,
                         ::testing::Values(PositionCase{720, 1280, 301.25f, 0}, PositionCase{1080, 1920, 301.25f, 0},
                                           PositionCase{1080, 2340, 277.35f, 0.01f}, PositionCase{480, 800, 309.49f, 0.01f}),
                         [](const auto& info) {
                             return "Screen" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

/// An editor-like screen: the helper, the layout and its six controls.
class ScreenLayoutTest : public test::EngineTest {
protected:
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();

    void SetUp() override {
        engine.Service<StoreRuntime>().Use(store);
        RegisterModuleComponents();
    }
    // Runs even when a test stops early, so an attached host does not reach the next test.
    void TearDown() override { HostBridge::Detach(); }

    // Acts as a fresh start of the app: all objects go, but the store keeps its values. The helper
    // is made before the layout that depends on it, and one frame is run so that the layout has
    // been applied on return.
    Handle<SetResolution> Launch() {
        for (auto root : engine.scenes().ActiveScene().GetRootGameObjects()) DestroyImmediate(root);
        GameObject::Create("PlayerPrefsHelper")->AddComponent<PlayerPrefsHelper>();
        auto layout = GameObject::Create("SetResolution")->AddComponent<SetResolution>();
        Handle<GameObject>* controls[] = {&layout->BeatsSlide, &layout->ParticleSimulationSlider, &layout->RefreshBeatSlider,
                                          &layout->RefreshParticleSimulation, &layout->FavParticle, &layout->ChangeLayer};
        float y = 10;
        // The controls get y values from 10 to 60, so a test can tell whether a control kept its
        // own height when its x was changed.
        for (Handle<GameObject>* control : controls) {
            *control = GameObject::Create("control");
            (*control)->transform().localPosition = {0, y, 3};
            y += 10;
        }
        engine.RunFrame();
        return layout;
    }
};

TEST_F(ScreenLayoutTest, FirstLaunchStoresTheScreenAndPositionsSecondLaunchReusesThem) {
    Screen::SetResolution(1080, 2340, false);
    auto layout = Launch();
    EXPECT_EQ(store->GetInt("Width"), 1080);
    EXPECT_EQ(store->GetInt("Height"), 2340);
    EXPECT_EQ(store->GetInt("ResolutionStored"), 1);
    EXPECT_NEAR(store->GetFloat("LeftPos"), -277.35f, 0.01f);
    EXPECT_NEAR(store->GetFloat("RightPos"), 277.35f, 0.01f);
    EXPECT_EQ(store->GetInt("ObjectPosition"), 1);
    EXPECT_EQ(store->GetString("IsLibLoaded"), "1");
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_NEAR(layout->BeatsSlide->transform().localPosition.x, -277.35f, 0.01f);
    EXPECT_EQ(layout->BeatsSlide->transform().localPosition.y, 10);
    const Vector3 favourite = layout->FavParticle->transform().localPosition;
    // ChangeLayer was given y 60 and FavParticle 50, yet ChangeLayer must end at FavParticle's y
    // and z, on the right-hand side.
    EXPECT_EQ(layout->ChangeLayer->transform().localPosition, (Vector3{store->GetFloat("RightPos"), favourite.y, favourite.z}));

    Screen::SetResolution(720, 1280, false);  // the device reports another size now
    Launch();
    // The stored 1080 x 2340 wins over the 720 x 1280 just reported, because "ResolutionStored"
    // was set by the first launch.
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2340);
}

// Stored positions of -100 and 100 differ clearly from the computed 301.25, so the x of a control
// shows which source was used.
TEST_F(ScreenLayoutTest, StoredPositionsAreUsedWithAHostAndRecomputedWithout) {
    store->SetInt("ObjectPosition", 1);
    store->SetFloat("LeftPos", -100);
    store->SetFloat("RightPos", 100);
    auto layout = Launch();  // 720 x 1280, no host: computed afresh, not stored
    EXPECT_EQ(layout->BeatsSlide->transform().localPosition.x, -301.25f);
    // The recomputed value must not replace the stored one, which the launch with a host below
    // still needs.
    EXPECT_EQ(store->GetFloat("LeftPos"), -100.0f);
    HostBridge::Attach(std::make_shared<test::RecordingHost>());
    layout = Launch();
    EXPECT_EQ(layout->BeatsSlide->transform().localPosition.x, -100.0f);
    EXPECT_EQ(layout->RefreshParticleSimulation->transform().localPosition.x, 100.0f);
}

TEST_F(ScreenLayoutTest, ASecondShowToastGoesAndTheFirstKeepsServing) {
    auto host = std::make_shared<test::RecordingHost>();
    HostBridge::Attach(host);
    auto first = GameObject::Create("ShowToast")->AddComponent<ShowToast>();
    auto second = GameObject::Create("ShowToast")->AddComponent<ShowToast>();
    // The second component removes itself while it is being added, so the handle returned is
    // already empty.
    EXPECT_TRUE(second == nullptr);
    EXPECT_EQ(ShowToast::instance, first.Get());
    engine.hostMessages().Send("ShowToast", std::string(host::editor::kShowToastOnUiThread), "Saved");
    engine.RunFrame();
    EXPECT_TRUE(host->Toasts().empty());  // posted to the host's UI thread, not shown inline
    host->RunUiThread();
    EXPECT_EQ(host->Toasts(), (std::vector<std::string>{"Saved"}));
    first->ToAndroidClipBoard("Err 1 : something");
    // With a host the text also reaches the log; once the host is detached, the same call logs
    // nothing.
    EXPECT_TRUE(log.Contains("Err 1 : something"));
    HostBridge::Detach();
    log.Clear();
    first->ToAndroidClipBoard("quiet");
    EXPECT_FALSE(log.Contains("quiet"));
    // ShowToast outlives screens, so it is destroyed by hand to keep its static instance out of
    // later tests.
    DestroyImmediate(&first->gameObject());
}

TEST_F(ScreenLayoutTest, ToastTempShowsTheTextAndPlaysItsToastState) {
    test::TempDir content;
    // The controller starts in "Idle", so finding "Toast" afterwards proves that the message
    // started that state.
    content.Write("ui/toast.controller", R"({"states": [{"name": "Idle", "clip": {"length": 1}}, {"name": "Toast", "clip": {"length": 1}}],
                                            "defaultState": "Idle"})");
    Assets::SetContentRoot(content.path());
    auto object = GameObject::Create("ToastTemp");
    auto toast = object->AddComponent<ToastTemp>();
    toast->animator = object->AddComponent<Animator>();
    toast->animator->controller = Assets::Load<AnimatorController>("ui/toast.controller");
    toast->txt = GameObject::Create("text")->AddComponent<Text>();
    engine.hostMessages().Send("ToastTemp", std::string(host::editor::kShow), "Video saved");
    engine.RunFrame();
    EXPECT_EQ(toast->txt->text, "Video saved");
    EXPECT_EQ(toast->animator->currentState(), "Toast");
    // The content root is static; later tests load the module's real content from it.
    Assets::SetContentRoot(PULSEREEL_CONTENT_DIR);
}

}  // namespace
}  // namespace pulsereel
