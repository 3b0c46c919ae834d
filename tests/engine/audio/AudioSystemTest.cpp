#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace pulsereel {
namespace {

constexpr int kRate = 48000;
constexpr std::int64_t kFramesPerVideoFrame = kRate / 30;
using Bins = std::array<float, AudioSystem::kSpectrumBins>;

// Sine centred on spectrum bin `bin` (k * rate / 256 Hz), the same in both channels.
AudioClipPtr BinTone(int bin, double seconds, float amplitude = 1.0f) {
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    std::vector<float> data;
    for (std::int64_t f = 0; f < frames; ++f) {
        const auto v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(f) /
                                                               SpectrumAnalyzer::kWindowSize));
        data.push_back(v);
        data.push_back(v);
    }
    return std::make_shared<AudioClip>("tone", std::move(data), 2, kRate);
}

// Deterministic broadband signal, different in each channel, so every frame's spectrum differs.
AudioClipPtr Noise(double seconds) {
    std::vector<float> data(static_cast<std::size_t>(seconds * kRate) * 2);
    std::uint32_t seed = 7;
    for (float& v : data) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return std::make_shared<AudioClip>("noise", std::move(data), 2, kRate);
}

Bins Spectrum(AudioSystem& audio) {
    Bins bins;
    bins.fill(-1.0f);
    audio.GetSpectrumData(bins);
    return bins;
}

float Peak(const Bins& bins) {
    float peak = 0.0f;
    for (float b : bins) peak = std::max(peak, b);
    return peak;
}

TEST(AudioSystem, ReportsItsOutputFormat) {
    AudioSystem stereo;
    EXPECT_EQ(stereo.outputSampleRate(), 48000);
    EXPECT_EQ(static_cast<int>(stereo.speakerMode()), 2);
    AudioSystem mono(AudioSystemConfig{AudioFormat{44100, SpeakerMode::Mono}});
    EXPECT_EQ(mono.outputSampleRate(), 44100);
    EXPECT_EQ(static_cast<int>(mono.speakerMode()), 1);
}

TEST(AudioSystem, OfflineMixAdvancesInLockstepWithTheClock) {
    AudioSystem audio;
    const AudioClipPtr clip = Noise(12.0);
    SoundSource& song = audio.CreateSource();
    song.SetClip(clip);
    song.Play();
    SpectrumAnalyzer reference;
    std::array<float, SpectrumAnalyzer::kWindowSize> window;
    Bins expected;
    for (int frame = 1; frame <= 300; ++frame) {
        audio.AdvanceTo(frame / 30.0);
        const std::int64_t end = frame * kFramesPerVideoFrame;
        ASSERT_EQ(audio.mixedFrames(), end) << "frame " << frame;
        ASSERT_EQ(song.timeSamples(), end) << "frame " << frame;
        // The spectrum is that of the 256 samples of channel 0 just before the clock.
        for (int i = 0; i < SpectrumAnalyzer::kWindowSize; ++i) {
            window[i] = clip->data()[static_cast<std::size_t>((end - SpectrumAnalyzer::kWindowSize + i) * 2)];
        }
        reference.Analyze(window, expected);
        ASSERT_EQ(Spectrum(audio), expected) << "frame " << frame;
    }
    EXPECT_DOUBLE_EQ(song.time(), 10.0);
    EXPECT_TRUE(song.isPlaying());
}

TEST(AudioSystem, ClockThatDoesNotMoveForwardMixesNothing) {
    AudioSystem audio;
    audio.AdvanceTo(1.0);
    for (double clock : {1.0, 0.5, -3.0, std::nan("")}) {
        audio.AdvanceTo(clock);
        EXPECT_EQ(audio.mixedFrames(), kRate) << clock;
    }
}

TEST(AudioSystem, SilenceGivesAZeroSpectrum) {
    AudioSystem audio;
    EXPECT_EQ(Spectrum(audio), Bins{});
    SoundSource& stopped = audio.CreateSource();
    stopped.SetClip(BinTone(8, 1.0));
    audio.AdvanceTo(0.5);
    EXPECT_EQ(Spectrum(audio), Bins{});
}

TEST(AudioSystem, MusicVolumeScalesTheListenersMix) {
    AudioSystem audio;
    AudioMixerPtr mixer = MakeMusicMixer();
    SoundSource& song = audio.CreateSource();
    song.SetClip(BinTone(8, 5.0));
    song.outputAudioMixerGroup = mixer->FindGroup("Music");
    song.Play();

    audio.AdvanceTo(0.1);
    const Bins full = Spectrum(audio);
    EXPECT_NEAR(full[8], 1.0f, 1e-3f);
    EXPECT_NEAR(full[7], 0.4259f, 1e-3f);

    ASSERT_TRUE(mixer->SetFloat("musicVol", -80.0f));
    audio.AdvanceTo(0.2);
    EXPECT_LT(Peak(Spectrum(audio)), 1e-6f);

    ASSERT_TRUE(mixer->SetFloat("musicVol", -20.0f));
    audio.AdvanceTo(0.3);
    EXPECT_NEAR(Spectrum(audio)[8], 0.1f, 1e-3f);

    ASSERT_TRUE(mixer->SetFloat("musicVol", 0.0f));
    audio.AdvanceTo(0.4);
    EXPECT_NEAR(Spectrum(audio)[8], 1.0f, 1e-3f);
    EXPECT_TRUE(song.isPlaying());
}

TEST(AudioSystem, MixIsTheSumOfThePlayingSources) {
    AudioSystem audio;
    SoundSource& low = audio.CreateSource();
    SoundSource& high = audio.CreateSource();
    low.SetClip(BinTone(4, 1.0, 0.5f));
    high.SetClip(BinTone(40, 1.0, 0.25f));
    low.Play();
    high.Play();
    audio.AdvanceTo(0.1);
    Bins bins = Spectrum(audio);
    EXPECT_NEAR(bins[4], 0.5f, 1e-3f);
    EXPECT_NEAR(bins[40], 0.25f, 1e-3f);

    audio.DestroySource(high);
    audio.AdvanceTo(0.2);
    bins = Spectrum(audio);
    EXPECT_NEAR(bins[4], 0.5f, 1e-3f);
    EXPECT_LT(bins[40], 1e-4f);
}

TEST(AudioSystem, RecorderTapYieldsTheSourcesSamplesWithoutGapOrOverlap) {
    AudioSystem audio;
    AudioMixerPtr mixer = MakeMusicMixer();
    ASSERT_TRUE(mixer->SetFloat("musicVol", -80.0f));  // the listener hears nothing
    const AudioClipPtr clip = Noise(1.0);
    SoundSource& song = audio.CreateSource();
    song.SetClip(clip);
    song.outputAudioMixerGroup = mixer->FindGroup("Music");
    song.volume = 0.5f;
    song.Play();
    SoundSource& other = audio.CreateSource();
    other.SetClip(BinTone(8, 3.0));
    other.Play();
    audio.SetTapSource(&song);

    std::vector<float> recorded;
    std::int64_t next = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        audio.AdvanceTo(frame / 30.0);
        const std::size_t before = recorded.size();
        ASSERT_EQ(audio.TakeTapped(recorded), next) << "frame " << frame;
        ASSERT_EQ(recorded.size() - before, static_cast<std::size_t>(kFramesPerVideoFrame * 2)) << "frame " << frame;
        next += kFramesPerVideoFrame;
    }
    EXPECT_FALSE(song.isPlaying());
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kRate * 2));  // exactly one second
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_EQ(recorded[i], clip->data()[i] * 0.5f) << "sample " << i;
    }
    // The listener only hears the other source.
    EXPECT_NEAR(Spectrum(audio)[8], 1.0f, 1e-3f);

    // After the end the stream goes on in silence, still stamped by the clock.
    audio.AdvanceTo(1.5);
    std::vector<float> tail;
    EXPECT_EQ(audio.TakeTapped(tail), kRate);
    EXPECT_EQ(tail, std::vector<float>(static_cast<std::size_t>(kRate / 2 * 2), 0.0f));

    // A destroyed source is no longer tapped.
    audio.DestroySource(song);
    audio.AdvanceTo(2.0);
    tail.clear();
    audio.TakeTapped(tail);
    EXPECT_TRUE(tail.empty());
}

TEST(AudioSystem, RecorderTapStartsAtTheClockWhenChosen) {
    AudioSystem audio;
    SoundSource& song = audio.CreateSource();
    song.SetClip(Noise(1.0));
    song.Play();
    audio.AdvanceTo(0.25);
    audio.SetTapSource(&song);
    audio.AdvanceTo(0.5);
    std::vector<float> recorded;
    EXPECT_EQ(audio.TakeTapped(recorded), kRate / 4);
    EXPECT_EQ(recorded.size(), static_cast<std::size_t>(kRate / 4 * 2));
    EXPECT_EQ(recorded.front(), song.clip()->data()[kRate / 4 * 2]);
}

// Offline with a frame of look-ahead the mix holds the frame to come, and a tap chosen
// now still starts at the clock: the look-ahead already mixed reads as silence, then
// the source's own samples follow without a gap.
TEST(AudioSystem, LookAheadMixesTheComingFrameAndTheTapStillStartsAtTheClock) {
    AudioSystem audio(AudioSystemConfig{AudioFormat{}, false, 1 / 30.0});
    SoundSource& song = audio.CreateSource();
    audio.AdvanceTo(0.5);
    EXPECT_EQ(audio.mixedFrames(), kRate / 2 + kFramesPerVideoFrame);
    EXPECT_EQ(audio.heardFrames(), audio.mixedFrames());
    song.SetClip(Noise(1.0));
    song.Play();
    audio.SetTapSource(&song);
    audio.AdvanceTo(0.5 + 1 / 30.0);
    std::vector<float> recorded;
    EXPECT_EQ(audio.TakeTapped(recorded), kRate / 2);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(2 * kFramesPerVideoFrame * 2));
    for (std::size_t i = 0; i < static_cast<std::size_t>(kFramesPerVideoFrame * 2); ++i) ASSERT_EQ(recorded[i], 0.0f) << i;
    EXPECT_EQ(recorded[static_cast<std::size_t>(kFramesPerVideoFrame * 2)], song.clip()->data()[0]);
}

// A 2 ms click in the middle of a frame: the window just before the clock misses it,
// the loudest window heard since the previous frame has it; with nothing new heard
// the loudest reading is the window before the clock again.
TEST(AudioSystem, LoudestSpectrumSinceThePreviousFrameCatchesAClickBetweenFrames) {
    std::vector<float> data(static_cast<std::size_t>(kRate) * 2, 0.0f);
    for (std::size_t f = 2400; f < 2496; ++f) data[2 * f] = data[2 * f + 1] = 0.8f;  // 1.5 frames in, 2 ms long
    AudioSystem audio;
    SoundSource& song = audio.CreateSource();
    song.SetClip(std::make_shared<AudioClip>("click", std::move(data), 2, kRate));
    song.Play();
    Bins loudest;
    std::int64_t heard = audio.GetLoudestSpectrumSince(0, loudest);
    audio.AdvanceTo(1 / 30.0);
    heard = audio.GetLoudestSpectrumSince(heard, loudest);
    audio.AdvanceTo(2 / 30.0);
    EXPECT_LT(Spectrum(audio)[0], 1e-6f);
    EXPECT_EQ(audio.GetLoudestSpectrumSince(heard, loudest), 2 * kFramesPerVideoFrame);
    // 96 of 256 samples at 0.8 under the window's hump: about a quarter of full scale.
    EXPECT_GT(loudest[0], 0.2f);
    EXPECT_EQ(audio.GetLoudestSpectrumSince(2 * kFramesPerVideoFrame, loudest), 2 * kFramesPerVideoFrame);
    EXPECT_LT(loudest[0], 1e-6f);
}

// SDL's dummy driver consumes samples in real time without sound hardware.
class RealtimeAudio : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(RealtimeAudio, SpectrumFollowsWhatTheDeviceHasPlayed) {
    AudioSystem audio(AudioSystemConfig{{}, true});
    ASSERT_TRUE(audio.outputDevice());
    if (!audio.outputDevice()->isOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    SoundSource& song = audio.CreateSource();
    song.SetClip(BinTone(8, 5.0));
    song.loop = true;
    song.Play();

    // Mixed but not yet played (the device waits for its lead): nothing heard yet.
    audio.AdvanceTo(0.1);
    EXPECT_EQ(audio.outputDevice()->playedFrames(), 0);
    EXPECT_EQ(Spectrum(audio), Bins{});

    const auto start = std::chrono::steady_clock::now();
    double clock = 0.1;
    while (audio.outputDevice()->playedFrames() < kRate / 4 && clock < 3.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clock = 0.1 + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audio.AdvanceTo(clock);
    }
    const std::int64_t played = audio.outputDevice()->playedFrames();
    EXPECT_GE(played, kRate / 4);
    EXPECT_LT(played, audio.mixedFrames());
    EXPECT_EQ(audio.outputDevice()->underruns(), 0);  // frames far shorter than the lead
    EXPECT_NEAR(Spectrum(audio)[8], 1.0f, 1e-3f);
}

TEST_F(RealtimeAudio, MovingToOfflineAndBackKeepsTheMixAndWhatIsHeard) {
    AudioSystem audio(AudioSystemConfig{{}, true});
    SoundSource& song = audio.CreateSource();
    song.SetClip(BinTone(8, 5.0));
    song.Play();
    audio.AdvanceTo(0.1);

    // A window's export: no device, the mix a frame ahead, all of it heard.
    audio.Reconfigure(AudioSystemConfig{{}, false, 1 / 30.0});
    EXPECT_FALSE(audio.outputDevice());
    audio.AdvanceTo(0.2);
    EXPECT_EQ(audio.mixedFrames(), kRate / 5 + kFramesPerVideoFrame);
    EXPECT_EQ(audio.heardFrames(), audio.mixedFrames());
    EXPECT_NEAR(Spectrum(audio)[8], 1.0f, 1e-3f);

    // Back in the window: the new device's play position is a position in the same mix.
    const std::int64_t reopenedAt = audio.mixedFrames();
    audio.Reconfigure(AudioSystemConfig{{}, true});
    ASSERT_TRUE(audio.outputDevice());
    audio.AdvanceTo(0.3);
    EXPECT_GE(audio.heardFrames(), reopenedAt);
    EXPECT_LE(audio.heardFrames(), audio.mixedFrames());
    EXPECT_NEAR(Spectrum(audio)[8], 1.0f, 1e-3f) << "what is heard is the song, not the start of the mix";
}

TEST_F(RealtimeAudio, WithoutAnyDeviceTheMixStillRuns) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem audio(AudioSystemConfig{{}, true});
    ASSERT_TRUE(audio.outputDevice());
    EXPECT_FALSE(audio.outputDevice()->isOpen());
    SoundSource& song = audio.CreateSource();
    song.SetClip(BinTone(8, 1.0));
    song.Play();
    audio.AdvanceTo(0.5);
    EXPECT_EQ(audio.outputDevice()->playedFrames(), kRate / 2);
    EXPECT_NEAR(Spectrum(audio)[8], 1.0f, 1e-3f);
}

}  // namespace
}  // namespace pulsereel
