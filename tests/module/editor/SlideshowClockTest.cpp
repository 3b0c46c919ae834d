#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/data/EngineTypes.h"
#include "engine/ui/Animator.h"
#include "module/editor/BeatCuts.h"
#include "module/editor/ImageSetupManager.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

class SlideshowClockTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        auto object = GameObject::Create("Transition");
        animator = object->AddComponent<Animator>();
        animator->controller = std::make_shared<AnimatorController>();
        clock = object->AddComponent<ImageSetupManager>();
        clock->animator = animator;
    }

    /// Runs frames until `seconds` of game time and returns, for each parameter
    /// "Image0".."Image9", the game time of the frame that first set it.
    std::map<std::string, double> RunAndWatch(double seconds, double* finishedAt = nullptr) {
        std::map<std::string, double> setAt;
        while (Time::GameTime() < seconds) {
            engine.RunFrame();
            for (int k = 0; k < 10; ++k) {
                const std::string name = "Image" + std::to_string(k);
                if (animator->GetBool(name) && !setAt.contains(name)) setAt[name] = Time::GameTime();
            }
            if (finishedAt != nullptr && clock->isItLastImage && *finishedAt < 0) *finishedAt = Time::GameTime();
        }
        return setAt;
    }

    Handle<Animator> animator;
    Handle<ImageSetupManager> clock;
};

// Six photos over a 30-second song: a switch every 5 seconds. Each switch takes
// a frame of its own and the countdown may need one more for rounding, so
// switch k comes up to 2 (k + 1) frames late.
TEST_F(SlideshowClockTest, SixPhotosOverThirtySecondsSwitchEveryFiveAndFinishAtThirty) {
    clock->SetUpAnimationData({6, 30, 5});
    EXPECT_TRUE(clock->isSetupDone);
    EXPECT_EQ(clock->imgManager._TotalImages, 6);
    EXPECT_EQ(clock->imgManager.calculateDistance, 5);

    double finishedAt = -1;
    const auto setAt = RunAndWatch(31, &finishedAt);
    ASSERT_EQ(setAt.size(), 5u) << "parameters for photos 0 to 4 only";
    constexpr double kFrame = 1.0 / 30;
    for (int k = 0; k < 5; ++k) {
        const double expected = 5.0 * (k + 1);
        const double at = setAt.at("Image" + std::to_string(k));
        EXPECT_GE(at, expected - kFrame) << k;
        EXPECT_LE(at, expected + (2 * (k + 1) + 1) * kFrame) << k;
    }
    EXPECT_GE(finishedAt, 30);
    EXPECT_LE(finishedAt, 30 + 13 * kFrame);
    EXPECT_EQ(clock->imgManager.CurrentImage, 5);
    const float counterAtFinish = clock->imgManager.Counter;
    engine.RunFrames(30);
    EXPECT_EQ(clock->imgManager.Counter, counterAtFinish) << "a finished clock stands still";
}

TEST(BeatCuts, EachChangeMovesToTheNearestBeatWithinAQuarterOfTheInterval) {
    struct Case {
        const char* name;
        std::vector<float> timing;
        std::vector<double> beats;
        std::vector<float> times;
    };
    const Case cases[] = {
        {"no beats: even", {4, 8, 2}, {}, {2, 4, 6}},
        {"nearest of two, in any order", {4, 8, 2}, {4.6, 2.3, 1.9, 3.9}, {1.9f, 3.9f, 6}},
        {"a quarter away moves, farther stays", {3, 9, 3}, {3.75, 6.8}, {3.75f, 6}},
        {"a tie goes to the earlier beat", {2, 4, 2}, {1.8, 2.2}, {1.8f}},
        {"one photo: no change", {1, 4, 4}, {2}, {}},
        {"a short list says nothing", {4, 8}, {2}, {}},
        {"no interval says nothing", {4, 0, 0}, {2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> times = BeatCutTimes(c.timing, c.beats);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], c.times[k], 1e-5) << k;
    }
}

// With the changes put on beats each one comes within a couple of frames of its time,
// without the even clock's growing lag; a new set-up goes back to even spacing.
TEST_F(SlideshowClockTest, PhotoChangesOnTheBeatComeAtTheirTimes) {
    const std::vector<float> times = {1.6f, 4.45f, 6};
    clock->SetUpAnimationData({4, 8, 2});
    clock->SetPhotoChangeTimes(times);
    const auto setAt = RunAndWatch(8.5);
    ASSERT_EQ(setAt.size(), 3u);
    constexpr double kFrame = 1.0 / 30;
    for (int k = 0; k < 3; ++k) {
        const double at = setAt.at("Image" + std::to_string(k));
        EXPECT_GE(at, times[static_cast<std::size_t>(k)] - kFrame) << k;
        EXPECT_LE(at, times[static_cast<std::size_t>(k)] + 2 * kFrame) << k;
    }
    clock->SetUpAnimationData({4, 8, 2});
    EXPECT_TRUE(clock->photoChangeTimes.empty());
    EXPECT_EQ(clock->imgManager.calculateDistance, 2);
}

// A stopped song (scale 0) empties the countdown: the remaining parameters
// follow one per frame up to the last photo.
TEST_F(SlideshowClockTest, ScaleZeroEmptiesTheCountdownAndRunsToTheLastPhoto) {
    clock->SetUpAnimationData({6, 30, 5});
    engine.RunFrames(10);
    Time::SetTimeScale(0);
    int frames = 0;
    while (!clock->isItLastImage && frames < 100) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_TRUE(clock->isItLastImage);
    EXPECT_LE(frames, 12);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(animator->GetBool("Image" + std::to_string(k))) << k;
    EXPECT_FALSE(animator->GetBool("Image5"));
}

// A set-up starts from zero; a short timing list keeps what it took and logs.
TEST_F(SlideshowClockTest, SetUpResetsAndAShortListLogsAndKeepsWhatWasTaken) {
    clock->SetUpAnimationData({6, 30, 5});
    engine.RunFrames(200);
    ASSERT_EQ(clock->imgManager.CurrentImage, 1);

    clock->SetUpAnimationData({3, 12, 4});
    EXPECT_EQ(clock->imgManager.CurrentImage, 0);
    EXPECT_EQ(clock->imgManager.Counter, 0);
    EXPECT_EQ(clock->imgManager.distance, 4);
    EXPECT_FALSE(clock->isItLastImage);

    clock->isItLastImage = true;
    clock->isSetupDone = false;
    clock->SetUpAnimationData({4, 20});
    EXPECT_TRUE(log.Contains("Found an error on SetUpAnimationData : "));
    EXPECT_EQ(clock->imgManager._TotalImages, 4);
    EXPECT_EQ(clock->imgManager.clipLength, 20);
    EXPECT_EQ(clock->imgManager.distance, 0);
    EXPECT_EQ(clock->imgManager.calculateDistance, 0);
    EXPECT_FALSE(clock->isItLastImage);
    EXPECT_FALSE(clock->isSetupDone) << "a failed set-up does not start the clock";
}

// No photos: the per-photo time is infinite and the clock never switches.
TEST_F(SlideshowClockTest, NoPhotosNeverSwitch) {
    clock->SetUpAnimationData({0, 30, 30.0f / 0.0f});
    engine.RunFrames(120);
    EXPECT_FALSE(animator->GetBool("Image0"));
    EXPECT_FALSE(clock->isItLastImage);
}

}  // namespace
}  // namespace pulsereel
