// Recording on the editor as a user works it: taps come out as the scene paths
// that find the same controls again, slider moves as the value the slider took.

#include <gtest/gtest.h>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "app/transcript/TranscriptRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/ui/Controls.h"
#include "module/editor/SettingController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using test::ScreenProbe;

class TranscriptRecorderTest : public test::EngineTest {
protected:
    // The resolution is set in the constructor, so it is in place before the test body creates the
    // host and the session.
    TranscriptRecorderTest() { Screen::SetResolution(360, 640, false); }
    test::TempDir folder;
};

TEST_F(TranscriptRecorderTest, TapsAndSliderMovesComeOutAsPathsThatFindTheControlsAgain) {
    // The data path is pointed into the temporary folder before the session starts, which keeps
    // the run's saved data out of the real location.
    Application::SetPersistentDataPath(folder / "data");
    DesktopHostSettings settings;
    settings.notices = nullptr;
    auto host = std::make_shared<DesktopHost>(engine.hostMessages(), settings);
    const ModuleSession session(engine, host);
    TranscriptRecorder recorder(Transcript{});
    recorder.Message("CategoryManagement", "LoadDefaultData", "/photo.png", TranscriptState::Editor);
    engine.RunFrames(3);
    // FrameEnded is what lets the recorder count frames. The 20 calls in the loop below fall
    // between the two taps and come back as frames == 20 on the slide step.
    recorder.FrameEnded();
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
    for (int frame = 0; frame < 20; ++frame) {
        engine.RunFrame();
        recorder.FrameEnded();
    }
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/BeatSlider"));
    // Handing over adds the closing Expect step that waits for the player, which makes four steps
    // out of one message and two taps.
    recorder.HandOver();

    const std::vector<TranscriptStep>& steps = recorder.transcript().steps;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, TranscriptStep::Kind::Send);
    EXPECT_EQ(steps[0].until, TranscriptState::Editor);
    EXPECT_EQ(steps[1].kind, TranscriptStep::Kind::Tap);
    EXPECT_EQ(steps[1].target, "EditorCanvas/PreviewPanel/BottomBar/EditButton");
    EXPECT_EQ(steps[1].until, TranscriptState::Composed) << "a replay's first tap waits for the photos";
    EXPECT_EQ(steps[2].kind, TranscriptStep::Kind::Slide);
    EXPECT_EQ(steps[2].target, "EditorCanvas/EditPanel/BeatSlider");
    EXPECT_EQ(steps[2].frames, 20);
    // The tap on the slider is recorded as a slide holding the resulting value, so it is compared
    // with the live slider and not with a tap position.
    EXPECT_FLOAT_EQ(steps[2].value, SettingController::instance->sliderBeat->value());
    EXPECT_EQ(steps[3].kind, TranscriptStep::Kind::Expect);
    EXPECT_EQ(steps[3].until, TranscriptState::Player);

    // Entries of a list share one name: the path counts them.
    const Handle<Transform> second = GameObject::Find("EditorCanvas")->transform().Find("EditPanel/ThemePanel/Scroll/Content/Entry#2");
    ASSERT_TRUE(second);
    EXPECT_EQ(ScenePathOf(second->gameObject()), "EditorCanvas/EditPanel/ThemePanel/Scroll/Content/Entry#2");
    // A name without a count finds the first entry of that name, and ScenePathOf gives it back
    // without one. The path is thus the exact inverse of the lookup for both entries, which a
    // replay depends on.
    const Handle<Transform> first = second->parent()->Find("Entry");
    ASSERT_TRUE(first && first != second);
    EXPECT_EQ(ScenePathOf(first->gameObject()), "EditorCanvas/EditPanel/ThemePanel/Scroll/Content/Entry");
}

}  // namespace
}  // namespace pulsereel
