// Automatic sensitivity: on a song whose bass stays loud between the kicks, the level
// reading cannot tell kicks from bass, while the setting the analysis finds pulses on
// every kick's frame (or the next) and nowhere else, through the real sampler.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "module/effects/AudioSpecturmBase.h"
#include "module/effects/AutoBeat.h"
#include "tests/module/effects/BeatTestSupport.h"
#include "tests/support/KickSong.h"

namespace pulsereel {
namespace {

constexpr float kGain = 80;  // the screens' sampler gain

class SongTimeBeatProbe final : public AudioSpecturmBase {
public:
    Handle<AudioSource> song;
    double frameSeconds = 0;
    std::vector<double> beats;  ///< song time from which each beat's frame heard, seconds
    void OnBeat() override {
        AudioSpecturmBase::OnBeat();
        beats.push_back(song->time() - frameSeconds);  // the song has played to the end of what the frame heard
        m_IsBeat = false;
    }
};

/// The kick song over a bass line that never stops: a note of 41 Hz, then 49 Hz, each
/// half a beat, with no attack of its own (the phase runs on across the note changes).
AudioClipPtr KickSongWithBass(const test::KickPattern& pattern) {
    const AudioClipPtr kicks = test::MakeKickSong(pattern);
    std::vector<float> samples = kicks->data();
    const double halfBeat = 30 / pattern.bpm;
    double phase = 0;
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        const double t = static_cast<double>(i) / pattern.sampleRate;
        const double hz = static_cast<long>(t / halfBeat) % 2 == 0 ? 41 : 49;
        phase += 2 * std::numbers::pi * hz / pattern.sampleRate;
        const auto bass = static_cast<float>(0.35 * std::sin(phase));
        samples[2 * i] += bass;
        samples[2 * i + 1] += bass;
    }
    return std::make_shared<AudioClip>("kicks and bass", std::move(samples), 2, pattern.sampleRate);
}

/// Beats of the sampler and an effect at `bias` (the song starts after they have).
std::vector<double> Pulses(const AudioClipPtr& song, float bias, double framesPerSecond = 30) {
    test::BeatClock clock(framesPerSecond);
    auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
    sampler->specturmMultipler = kGain;
    auto probe = GameObject::Create("effect")->AddComponent<SongTimeBeatProbe>();
    probe->bias = bias;
    probe->frameSeconds = 1 / framesPerSecond;
    auto source = GameObject::Create("song")->AddComponent<AudioSource>();
    source->clip = song;
    probe->song = source;
    clock.engine().RunFrame();
    source->Play();
    while (source->isPlaying()) clock.engine().RunFrame();
    return probe->beats;
}

/// Per kick, its pulses from the frame that covers it to two frames on (the first on
/// that frame or the next, the falling crossing a frame later), and the pulses on no kick.
struct Answer {
    std::vector<int> perKick;
    std::vector<double> first;  ///< song time of each kick's first pulse less the kick's
    int elsewhere = 0;
};
Answer Answered(const std::vector<double>& pulses, double period, int kicks, double framesPerSecond = 30) {
    const double frame = 1 / framesPerSecond;
    constexpr double kSlack = 1e-6;
    Answer answer{std::vector<int>(static_cast<std::size_t>(kicks), 0), std::vector<double>(static_cast<std::size_t>(kicks), 1)};
    for (double pulse : pulses) {
        // The frame covering a kick starts up to a frame before it.
        const int kick = static_cast<int>(std::floor((pulse + frame - kSlack) / period));
        const double since = pulse - kick * period;
        if (kick >= kicks || since >= 2 * frame + kSlack) {
            ++answer.elsewhere;
            continue;
        }
        ++answer.perKick[static_cast<std::size_t>(kick)];
        answer.first[static_cast<std::size_t>(kick)] = std::min(answer.first[static_cast<std::size_t>(kick)], since);
    }
    return answer;
}

class AutoBeatTest : public ::testing::Test {
protected:
    void TearDown() override { UseLevelReading(); }
    const test::KickPattern pattern{.bpm = 126, .seconds = 6};
    const AudioClipPtr song = KickSongWithBass(pattern);
};

TEST_F(AutoBeatTest, PulsesOnEveryKickAndNotOnTheBassWhereTheLevelCannot) {
    const double period = 60 / pattern.bpm;
    const int kicks = static_cast<int>(std::ceil(pattern.seconds / period));

    // The held bass keeps the low band above the shipped threshold: no kick crosses it.
    const Answer level = Answered(Pulses(song, 14), period, kicks);
    EXPECT_GT(std::count(level.perKick.begin(), level.perKick.end(), 0), kicks / 2);

    const AutoBeatSetting setting = AnalyseAutoBeat(song, kGain);
    EXPECT_NEAR(setting.beatsPerMinute, pattern.bpm, pattern.bpm * 0.06);
    EXPECT_TRUE(setting.reading.onset);
    EXPECT_GE(setting.beatValue, kAutoBeatLowest);
    EXPECT_LE(setting.beatValue, kAutoBeatHighest);
    UseAutoBeat(setting);
    const std::vector<double> pulses = Pulses(song, setting.beatValue);
    const Answer automatic = Answered(pulses, period, kicks);
    for (int k = 0; k < kicks; ++k) {
        EXPECT_LT(automatic.first[static_cast<std::size_t>(k)], 1.0 / 30 + 1e-6) << "kick " << k;
        EXPECT_LE(automatic.perKick[static_cast<std::size_t>(k)], 2) << "kick " << k;
    }
    EXPECT_EQ(automatic.elsewhere, 0) << ::testing::PrintToString(pulses);
    // The beats found are the kicks (cuts on the beat move to them).
    ASSERT_GE(setting.beats.size(), static_cast<std::size_t>(kicks - 1));
    for (double beat : setting.beats) {
        const double offKick = std::remainder(beat, period);
        EXPECT_GT(offKick, -1.0 / 30 - 1e-6) << beat;
        EXPECT_LT(offKick, 1.0 / 30 + 1e-6) << beat;
    }
}

// Toms in the low band a quarter beat before every other kick rise more than the kicks:
// no threshold on the rise keeps to the beats, so the tracked beats are published and
// the pulses fall on the kicks alone, through the real sampler.
TEST_F(AutoBeatTest, WhereTheRisesStrayFromTheBeatsTheTrackedBeatsPulse) {
    const double period = 60 / pattern.bpm;
    const int kicks = static_cast<int>(std::ceil(pattern.seconds / period));
    std::vector<float> samples = test::MakeKickSong(pattern)->data();
    for (int beat = 1; beat < kicks; beat += 2) {
        const double tom = (beat + 0.75) * period;
        for (auto i = static_cast<std::size_t>(tom * pattern.sampleRate); i < samples.size() / 2; ++i) {
            const double since = static_cast<double>(i) / pattern.sampleRate - tom;
            if (since > 0.15) break;
            const auto value = static_cast<float>(1.4 * std::exp(-since / 0.06) * std::sin(2 * std::numbers::pi * 60 * since));
            samples[2 * i] += value;
            samples[2 * i + 1] += value;
        }
    }
    const auto toms = std::make_shared<AudioClip>("kicks and toms", std::move(samples), 2, pattern.sampleRate);

    const AutoBeatSetting setting = AnalyseAutoBeat(toms, kGain);
    ASSERT_TRUE(setting.reading.beats);
    EXPECT_FALSE(setting.reading.onset);
    EXPECT_EQ(setting.beatValue, 14) << "the slider stays at its start value";
    UseAutoBeat(setting);
    const Answer automatic = Answered(Pulses(toms, setting.beatValue), period, kicks);
    for (int k = 1; k < kicks; ++k) EXPECT_LT(automatic.first[static_cast<std::size_t>(k)], 1.0 / 30 + 1e-6) << "kick " << k;
    EXPECT_EQ(automatic.elsewhere, 0);
}

// A tap on "auto" in the studio's 60 fps preview must leave the slider where --beat auto
// offline does, or the video made after it differs; the preview's sampler still pulses
// on every kick at its own rate.
TEST_F(AutoBeatTest, ThePreviewsSettingIsTheExportsWithAnOnsetGainForItsOwnRate) {
    const AudioClipPtr kicks = test::MakeKickSong(pattern);
    const AutoBeatSetting offline = AnalyseAutoBeat(kicks, kGain);
    const AutoBeatSetting studio = AnalyseAutoBeat(kicks, kGain, kWindowFramesPerSecond);
    ASSERT_TRUE(studio.reading.onset);
    EXPECT_EQ(studio.beatValue, offline.beatValue);
    EXPECT_EQ(studio.reading.OnsetGainAt(30), offline.reading.OnsetGainAt(30));
    EXPECT_NE(studio.reading.OnsetGainAt(60), studio.reading.OnsetGainAt(30)) << "the preview's rate has a gain of its own";

    const double period = 60 / pattern.bpm;
    const int count = static_cast<int>(std::ceil(pattern.seconds / period));
    UseAutoBeat(studio);
    const Answer previewed = Answered(Pulses(kicks, studio.beatValue, 60), period, count, 60);
    for (int k = 0; k < count; ++k) EXPECT_LT(previewed.first[static_cast<std::size_t>(k)], 1.0 / 60 + 1e-6) << "kick " << k;
    EXPECT_EQ(previewed.elsewhere, 0);
}

TEST_F(AutoBeatTest, SilenceKeepsTheLevelReadingAndTheSlidersStartValue) {
    const auto silence = std::make_shared<AudioClip>("silence", std::vector<float>(48000 * 2 * 3, 0.0f), 2, 48000);
    const AutoBeatSetting setting = AnalyseAutoBeat(silence, kGain);
    EXPECT_FALSE(setting.reading.onset);
    EXPECT_EQ(setting.beatValue, 14);
    EXPECT_TRUE(setting.beats.empty());
}

TEST_F(AutoBeatTest, TheWorkerGivesTheSameSettingAndSaysWhenThereIsNoSong) {
    const AutoBeatSetting direct = AnalyseAutoBeat(song, kGain);
    AsyncRequest<AutoBeatSetting> request = StartAutoBeat(song, kGain);
    while (!request.isDone()) std::this_thread::yield();
    EXPECT_EQ(request.result().beatValue, direct.beatValue);
    EXPECT_EQ(request.result().beats, direct.beats);
    AsyncRequest<AutoBeatSetting> none = StartAutoBeat(nullptr, kGain);
    while (!none.isDone()) std::this_thread::yield();
    EXPECT_EQ(none.error(), "no song to analyse");
}

}  // namespace
}  // namespace pulsereel
