/*
 * Runs audio sources inside the engine's frame loop and checks that playback follows the frames,
 * not the time scale. Times are compared against a mix that is one frame ahead of the clock.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

/// `seconds` of a constant level at the engine's output format.
AudioClipPtr Constant(double seconds, float level) {
    const AudioFormat format;
    const auto frames = static_cast<std::size_t>(seconds * format.sampleRate);
    // Two samples per frame, matching the channel count of 2 passed along with them.
    return std::make_shared<AudioClip>("constant", std::vector<float>(frames * 2, level), 2, format.sampleRate);
}

class AudioSourceTest : public test::EngineTest {
protected:
    Handle<AudioSource> MakeSource(AudioClipPtr clip) {
        auto source = GameObject::Create("song")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
};

// Offline the mix runs one frame ahead of the clock, so a frame hears the sound it is shown with.
constexpr double kLookAhead = 1 / 30.0;

TEST_F(AudioSourceTest, OfflineMixAdvancesInLockstepWithTheFramesAFrameAhead) {
    auto source = MakeSource(Constant(20, 0.1f));
    source->Play();
    for (int frame = 1; frame <= 300; ++frame) {
        engine.RunFrame();
        // After frame 1 the source is already at 2/30 s.
        ASSERT_DOUBLE_EQ(source->time(), frame / 30.0 + kLookAhead) << frame;
    }
    // 300 frames plus the one ahead, each 48000 / 30 = 1600 samples long.
    EXPECT_EQ(AudioRuntime::Current().system().mixedFrames(), 301 * 1600);
}

TEST_F(AudioSourceTest, PlayingEndsWithTheClipUnlessItLoops) {
    auto once = MakeSource(Constant(1, 0.1f));
    auto looping = MakeSource(Constant(1, 0.1f));
    looping->loop = true;
    once->Play();
    looping->Play();
    // After 28 frames the mix stands at 29/30 s, just inside the 1 s clip; two more take it past
    // the end.
    engine.RunFrames(28);
    EXPECT_TRUE(once->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
}

TEST_F(AudioSourceTest, SongsPlayInRealTimeWhateverTheTimeScale) {
    auto source = MakeSource(Constant(5, 0.1f));
    source->Play();
    // A zero scale stops scaled time, yet 30 frames must still play one second.
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_DOUBLE_EQ(source->time(), 1.0 + kLookAhead);
    source->Pause();
    engine.RunFrames(30);
    EXPECT_DOUBLE_EQ(source->time(), 1.0 + kLookAhead);
    source->UnPause();
    engine.RunFrames(15);
    EXPECT_DOUBLE_EQ(source->time(), 1.5 + kLookAhead);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipAndDestroyingTheObjectEndsTheSource) {
    auto object = GameObject::Create("song");
    // Inactive while the clip and flag are set, so that both are in place when activation starts
    // playback.
    object->SetActive(false);
    auto source = object->AddComponent<AudioSource>();
    source->clip = Constant(2, 0.1f);
    source->playOnAwake = true;
    object->SetActive(true);
    engine.RunFrame();
    EXPECT_TRUE(source->isPlaying());
    DestroyImmediate(object);
    engine.RunFrame();  // the mix goes on without it
}

}  // namespace
}  // namespace pulsereel
