// Animators: states from a content file, bool parameters moving between states,
// Play at once, clips on scaled or real time; and the real-time tween.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

// The source folder is joined on at compile time, so the test does not depend on the working
// directory.
const char* const kController = PULSEREEL_SOURCE_DIR "/tests/engine/ui/fixtures/slideshow.controller";

// Builds Canvas > Transition > Photo. The animator sits on Transition and its clips move the
// child, so the photo can be switched off without stopping the animator.
class AnimatorTest : public UiTest {
protected:
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Image> photo;
    Handle<Animator> animator;

    void SetUp() override {
        Handle<GameObject> transition = RectTransform::CreateObject("Transition", &canvas->transform());
        photo = MakeElement<Image>("Photo", transition->transform(), {}, {50, 50});
        animator = transition->AddComponent<Animator>();
        // The controller has to be in place before Play, which looks up the state by name in it.
        animator->controller = AnimatorController::Load(kController);
        animator->Play("Image0");
    }
    RectTransform& Photo() { return RectOf(*photo); }
};

TEST_F(AnimatorTest, BoolParameterMovesFromImage0ToTheNextState) {
    EXPECT_EQ(animator->currentState(), "Image0");
    // The engine steps 1/30 s a frame, which all the frame counts below rely on.
    engine.RunFrames(15);  // half of Image0's second
    EXPECT_NEAR(Photo().anchoredPosition.x, 50, 1e-3f);
    EXPECT_EQ(animator->currentState(), "Image0");

    // The parameter has the same name as the state it leads out of. Setting it changes nothing by
    // itself; the transition is taken in the next frame.
    animator->SetBool("Image0", true);
    EXPECT_TRUE(animator->GetBool("Image0"));
    engine.RunFrame();
    EXPECT_EQ(animator->currentState(), "Image1");
    // The frame that takes the transition already shows the new clip's first pose, with position,
    // scale and colour set together.
    EXPECT_EQ(Photo().anchoredPosition, (Vector2{0, 200}));
    EXPECT_EQ(Photo().localScale, (Vector3{2, 2, 1}));
    EXPECT_EQ(photo->color, (Color{1, 0, 0, 0.5f}));
    // The clip moves y by 200 a second here: 200 + 0.1 x 200 = 220.
    engine.RunFrames(3);  // 0.1 s into a 0.5 s loop
    EXPECT_NEAR(Photo().anchoredPosition.y, 220, 1e-3f);
    // 3 + 15 frames make 0.6 s, and 0.6 - 0.5 leaves 0.1 s, hence the same 220. The tolerance is
    // wider because frame times add up across the loop.
    engine.RunFrames(15);  // 0.6 s: looped to 0.1 s
    EXPECT_NEAR(Photo().anchoredPosition.y, 220, 1e-2f);
}

TEST_F(AnimatorTest, PlayStartsAStateAtOnceAndRestartsIt) {
    animator->SetBool("Image0", true);
    engine.RunFrames(5);
    EXPECT_EQ(animator->currentState(), "Image1");
    animator->SetBool("Image0", false);
    animator->Play("Image0");  // a restart: first pose now, not at the next frame
    EXPECT_EQ(animator->currentState(), "Image0");
    EXPECT_EQ(Photo().anchoredPosition, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);

    // An unknown name is logged and leaves the current state playing.
    animator->Play("NoSuchState");
    EXPECT_EQ(animator->currentState(), "Image0");
    EXPECT_TRUE(log.Contains("no state 'NoSuchState'"));
}

TEST_F(AnimatorTest, ScaledClipsStopAtTimeScaleZeroAndRealTimeClipsRunOn) {
    Time::SetTimeScale(0);
    engine.RunFrames(10);
    // Image0 runs on scaled time, so ten frames at scale zero leave it at its first pose.
    EXPECT_EQ(Photo().anchoredPosition, (Vector2{0, 0}));
    animator->SetBool("Image0", true);
    animator->SetBool("Image1", true);
    // Transitions are still taken while the time scale is zero. Both parameters are already set,
    // yet two frames are needed.
    engine.RunFrames(2);  // one transition a frame: Image1, then Image2
    EXPECT_EQ(animator->currentState(), "Image2");
    EXPECT_TRUE(photo->gameObject().activeSelf());
    // Four frames are about 0.133 s, just beyond the key at 0.1 s.
    engine.RunFrames(4);  // past 0.1 s of real time: the photo's active key flips
    EXPECT_FALSE(photo->gameObject().activeSelf());
}

TEST(AnimatorControllerFile, BrokenFilesAreRefusedWithTheReason) {
    TempDir dir;
    // Each file breaks one rule and is paired with words its error must contain. The rules include
    // one number per alpha key, key times that rise, and transitions that name existing states and
    // parameters. The misspelt "lenght" is deliberate: an unknown field is an error, so a typing
    // mistake in a content file does not pass unnoticed.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "rotation", "keys": [{"time": 0, "value": [1]}]}]}}]})", "unknown property"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1, 2]}]}]}}]})", "1 numbers"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "alpha", "keys": [{"time": 1, "value": [1]}, {"time": 0, "value": [0]}]}]}}]})", "rise"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "missing state"},
        {R"({"parameters": [], "states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Image0"}]}]})", "missing parameter"},
        {R"({"states": [{"name": "A"}], "defaultState": "IN"})", "no state 'IN'"},
        {R"({"states": [{"name": "A", "clip": {"lenght": 1}}]})", "lenght"},
        {R"([1, 2)", ""},
    };
    for (const auto& [text, reason] : cases) {
        const auto file = dir.Write("broken.controller", text);
        try {
            AnimatorController::Load(file);
            // Reached only when Load returns, which means the broken file was accepted.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
            // The message must name the file as well as the reason, so that a content author can
            // find it.
            EXPECT_NE(std::string(error.what()).find("broken.controller"), std::string::npos) << error.what();
        }
    }
}

// Adds nothing to the UI fixture; it gives the tween tests a suite name of their own.
class TweenTest : public UiTest {};

TEST_F(TweenTest, MoveFinishesInHalfASecondOfRealTimeWhileTheTimeScaleIsZero) {
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Image> panel = MakeElement<Image>("EditPanel", canvas->transform(), {730, 0}, {720, 1280});
    // With the time scale at zero, any progress the tween makes must come from real time.
    Time::SetTimeScale(0);
    int completions = 0;
    double completedAt = -1;
    Tween::MoveAnchored(RectOf(*panel), {0, 0}, 0.5f, Ease::Linear, [&] {
        ++completions;
        // Recorded inside the callback, so the time checked below is that of completion and not
        // that of the end of the frame run.
        completedAt = Time::UnscaledTime();
    });
    const double start = Time::UnscaledTime();
    engine.RunFrames(6);  // 0.2 s
    // 0.2 s of 0.5 s is 40 percent of the way, so 60 percent of 730 is left: 438.
    EXPECT_NEAR(RectOf(*panel).anchoredPosition.x, 730 * 0.6f, 1e-2f);
    EXPECT_EQ(completions, 0);
    // Fourteen frames in total, one short of the end, to show that completion does not come early.
    engine.RunFrames(8);  // 0.4667 s
    EXPECT_EQ(completions, 0);
    engine.RunFrame();  // 0.5 s
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt - start, 0.5, 1e-6);
    // Compared exactly: the last step lands on the target itself.
    EXPECT_EQ(RectOf(*panel).anchoredPosition, (Vector2{0, 0}));
    // Further frames show that the callback is not called again.
    engine.RunFrames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneAndADestroyedRectEndsItQuietly) {
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Image> a = MakeElement<Image>("a", canvas->transform(), {0, 0}, {10, 10});
    bool firstDone = false, secondDone = false;
    // Needs 30 frames, so it is still under way when the next move starts on the same rect after
    // three.
    Tween::MoveAnchored(RectOf(*a), {100, 0}, 1.0f, Ease::Linear, [&] { firstDone = true; });
    engine.RunFrames(3);
    const Tween::Id second = Tween::MoveAnchored(RectOf(*a), {0, 100}, 0.1f, Ease::OutQuad, [&] { secondDone = true; });
    engine.RunFrames(3);
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(Tween::Current().IsRunning(second));
    // The first move had already shifted x towards 100. Its return to 0 shows that only the second
    // move still writes the position.
    EXPECT_EQ(RectOf(*a).anchoredPosition, (Vector2{0, 100}));

    bool thirdDone = false;
    Tween::MoveAnchored(RectOf(*a), {5, 5}, 0.5f, Ease::InOutSine, [&] { thirdDone = true; });
    // Destroys the rect while its move is running. The 20 frames that follow exceed the 15 the
    // move needed, so its callback would have been due by then.
    DestroyImmediate(&a->gameObject());
    engine.RunFrames(20);
    EXPECT_FALSE(thirdDone);
}

// The ends must be 0 and 1 so that a move starts and stops where it should. The values at 0.4 and
// 0.6 check that the curve rises through the middle.
TEST(Ease, EveryEaseRunsFromZeroToOne) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine}) {
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6f);
        EXPECT_LT(Evaluate(ease, 0.4f), Evaluate(ease, 0.6f));
    }
}

}  // namespace
}  // namespace pulsereel::test

namespace pulsereel::test {
namespace {

TEST_F(UiTest, AnimatorDataComesFromContentFilesNamedInSceneData) {
    TempDir content;
    content.Write("animations/toast.controller", R"({"parameters": [], "defaultState": "Idle", "states": [
        {"name": "Idle"},
        {"name": "Toast", "clip": {"length": 0.5, "curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1]}, {"time": 0.5, "value": [0]}]}]}}]})");
    // The scene names its controller by a relative path, so the content root has to point at the
    // temporary folder before the objects are built.
    Assets::SetContentRoot(content.path());
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Canvas", "transformType": "RectTransform", "components": [{"type": "Canvas"}]},
        {"id": 2, "name": "ToastTemp", "parent": 1, "transformType": "RectTransform",
         "components": [{"type": "Image"}, {"type": "Animator", "fields": {"controller": "animations/toast.controller"}}]}]})");
    BuildObjects(scene, engine.scenes().ActiveScene(), "toast.scene");
    // The root is shared, so it is put back at once. This works because the controller has been
    // read by the time BuildObjects returns.
    Assets::SetContentRoot(PULSEREEL_CONTENT_DIR);
    Handle<GameObject> toast = GameObject::Find("ToastTemp");
    ASSERT_TRUE(toast);
    Handle<Animator> animator = toast->GetComponent<Animator>();
    // The default state is current without any call to Play and before a frame has run.
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->Play("Toast");
    engine.RunFrames(6);
    // Six frames are 0.2 s of a 0.5 s fade from 1 to 0: 1 - 0.4 = 0.6.
    EXPECT_NEAR(toast->GetComponent<Image>()->color.a, 0.6f, 1e-4f);
}

}  // namespace
}  // namespace pulsereel::test
