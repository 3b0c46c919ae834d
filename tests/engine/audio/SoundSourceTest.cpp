/*
 * Drives a SoundSource by rendering a few frames at a time and comparing exact samples, playback
 * flags and the position. Ramp clips number their frames from 1, so a rendered value tells which
 * clip frame it came from: 5 means frame index 4. The format runs at 1000 Hz, so one frame lasts a
 * millisecond and times convert to positions at a glance. Playback state carries over from one
 * Render call to the next, so the order of the calls in a test decides the expected values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/SoundSource.h"
#include "tests/support/LogCapture.h"

namespace pulsereel {
namespace {

constexpr AudioFormat kStereo{1000, SpeakerMode::Stereo};

// A clip whose frame f holds f + 1 in the first channel and -(f + 1) in the second.
AudioClipPtr Ramp(std::int64_t frames, int channels = 2, int rate = 1000) {
    std::vector<float> data;
    for (std::int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) data.push_back(static_cast<float>(c == 0 ? f + 1 : -(f + 1)));
    }
    return std::make_shared<AudioClip>("ramp", std::move(data), channels, rate);
}

std::vector<float> Render(SoundSource& source, std::size_t frames, int channels = 2) {
    // The 99 fill makes samples the source fails to write show up, so silence has to be written as
    // real zeros.
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 99.0f);
    source.Render(out);
    return out;
}

TEST(SoundSource, PlaysToTheEndThenStopsAndRewinds) {
    SoundSource source(kStereo);
    source.SetClip(Ramp(3));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(Render(source, 2), (std::vector<float>{1, -1, 2, -2}));
    EXPECT_TRUE(source.isPlaying());
    // Two frames at 1000 Hz are 2 / 1000 = 0.002 seconds.
    EXPECT_DOUBLE_EQ(source.time(), 0.002);
    // Only one of the three frames is left. The rest of the buffer becomes zeros, and reaching the
    // end within this call both stops the source and puts it back at 0.
    EXPECT_EQ(Render(source, 3), (std::vector<float>{3, -3, 0, 0, 0, 0}));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
    EXPECT_EQ(Render(source, 1), (std::vector<float>{0, 0}));
}

TEST(SoundSource, LoopWrapsAroundAndKeepsPlaying) {
    SoundSource source(kStereo);
    source.SetClip(Ramp(2));
    source.loop = true;
    source.Play();
    // Five frames out of a two-frame clip wrap twice within one call, which leaves the position at
    // 5 mod 2 = 1.
    EXPECT_EQ(Render(source, 5), (std::vector<float>{1, -1, 2, -2, 1, -1, 2, -2, 1, -1}));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 1);
}

TEST(SoundSource, PauseHoldsUnPauseAndPlayContinueStopRewinds) {
    SoundSource source(kStereo);
    source.SetClip(Ramp(10));
    source.Play();
    Render(source, 4);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // A paused source renders silence without using up clip frames, so the position stays at 4 and
    // the next audible frame is 5.
    EXPECT_EQ(Render(source, 2), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(source.timeSamples(), 4);
    source.UnPause();
    EXPECT_EQ(Render(source, 1), (std::vector<float>{5, -5}));
    source.Pause();
    // Play resumes a paused source where it was held. Only on a source that is already playing
    // does it start over, as the next Play shows.
    source.Play();
    EXPECT_EQ(Render(source, 1), (std::vector<float>{6, -6}));
    source.Play();  // already playing: from the start
    EXPECT_EQ(Render(source, 1), (std::vector<float>{1, -1}));
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
    source.UnPause();  // only a paused source resumes
    EXPECT_FALSE(source.isPlaying());
}

TEST(SoundSource, VolumeAndMuteScaleTheOutputButTimeGoesOn) {
    SoundSource source(kStereo);
    source.SetClip(Ramp(10));
    source.Play();
    source.volume = 0.5f;
    EXPECT_EQ(Render(source, 1), (std::vector<float>{0.5f, -0.5f}));
    source.volume = 3.0f;  // clamped to 1
    EXPECT_EQ(Render(source, 1), (std::vector<float>{2, -2}));
    source.mute = true;
    // A muted render still uses up its frame: three renders of one frame each give position 3.
    EXPECT_EQ(Render(source, 1), (std::vector<float>{0, 0}));
    EXPECT_EQ(source.timeSamples(), 3);
    EXPECT_TRUE(source.isPlaying());
}

TEST(SoundSource, ChannelsAreMappedToTheOutput) {
    SoundSource stereo(kStereo);
    stereo.SetClip(Ramp(1, 1));
    stereo.Play();
    // A single clip channel is copied to both outputs at full level.
    EXPECT_EQ(Render(stereo, 1), (std::vector<float>{1, 1}));

    SoundSource mono(AudioFormat{1000, SpeakerMode::Mono});
    mono.SetClip(std::make_shared<AudioClip>("lr", std::vector<float>{1.0f, 0.5f}, 2, 1000));
    mono.Play();
    // Two channels going to one output are averaged: (1.0 + 0.5) / 2 = 0.75.
    EXPECT_EQ(Render(mono, 1, 1), (std::vector<float>{0.75f}));
}

TEST(SoundSource, SetTimeClampsAndClipChangeRewinds) {
    SoundSource source(kStereo);
    source.SetClip(Ramp(10));
    // A seek made before Play is kept: 0.004 s is frame 4, so playing begins with the value 5.
    source.SetTime(0.004);
    EXPECT_EQ(source.timeSamples(), 4);
    source.Play();
    EXPECT_EQ(Render(source, 1), (std::vector<float>{5, -5}));
    source.SetTime(99.0);
    // The upper clamp is the last frame of the ten, index 9, not the clip length.
    EXPECT_EQ(source.timeSamples(), 9);
    source.SetTime(-1.0);
    EXPECT_EQ(source.timeSamples(), 0);
    source.SetClip(Ramp(5));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
}

TEST(SoundSource, RefusesClipsItCannotPlay) {
    test::LogCapture log;
    SoundSource source(kStereo);
    source.Play();  // no clip
    EXPECT_FALSE(source.isPlaying());
    source.SetClip(Ramp(0));
    // Looping is switched on because an empty clip has no frame to wrap to, so Play has to refuse
    // it even then.
    source.loop = true;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // The clip's rate differs from the output's 1000 Hz. Such a clip is refused at Play, with a
    // log line naming its rate.
    source.SetClip(Ramp(10, 2, 44100));
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains("44100 Hz"));
}

}  // namespace
}  // namespace pulsereel
