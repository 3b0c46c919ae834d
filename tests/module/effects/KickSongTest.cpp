#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "module/effects/TransformEffects.h"
#include "tests/module/effects/BeatTestSupport.h"
#include "tests/support/KickSong.h"

namespace pulsereel {
namespace {

// Records when the beat detector fires; it holds no ramp, so it never stays in the beat phase.
class BeatProbe final : public AudioSpecturmBase {
public:
    std::vector<double> beats;  ///< game time of each beat, seconds
    void OnBeat() override {
        AudioSpecturmBase::OnBeat();
        beats.push_back(Time::GameTime());
        m_IsBeat = false;
    }
};

// A 120 BPM song through a real source, the listener's mix and the sampler, at 60
// frames per second. Gain 20 puts a kick's onset (bin 0 about 3.7) well above the
// threshold 10 and its tail and the hats below it, so each kick gives the rising
// and the falling beat of its onset and nothing else fires.
TEST(KickSong, ScaleEffectBeatsOnTheKicks) {
    test::BeatClock clock(60);
    const test::KickPattern pattern;
    const double period = 60.0 / pattern.bpm;
    auto song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = test::MakeKickSong(pattern);
    song->Play();
    auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
    sampler->specturmMultipler = 20;
    auto pulse = GameObject::Create("pulse");
    auto scale = pulse->AddComponent<AudioSyncWithGivenAxis>();
    scale->max = {1.2f, 1.2f, 1.2f};
    auto probe = pulse->AddComponent<BeatProbe>();

    const int kicks = static_cast<int>(pattern.seconds / period);
    // The kick a moment of song time belongs to (the clock's sums are not exact multiples of the period).
    auto KickAt = [period](double t) { return static_cast<int>(std::floor(t / period + 1e-6)); };
    std::vector<float> peak(kicks, 0), beforeNext(kicks, 0);
    std::vector<int> beatsOfKick(kicks, 0);
    const int frames = static_cast<int>(pattern.seconds * 60);
    for (int i = 0; i < frames; ++i) {
        clock.engine().RunFrame();
        const double t = Time::GameTime();  // the frame hears the song from its own time on
        const int kick = std::min(KickAt(t), kicks - 1);  // the last frame hears past the song
        const double sinceKick = t - kick * period;
        const float x = pulse->transform().localScale.x;
        peak[kick] = std::max(peak[kick], x);
        if (sinceKick > period - 0.05) beforeNext[kick] = x;
    }
    for (double beat : probe->beats) {
        const double heard = beat;
        const int kick = KickAt(heard);
        EXPECT_LT(heard - kick * period, 0.1) << "beat at " << beat << " s is not on a kick";
        ++beatsOfKick[kick];
    }
    for (int k = 0; k < kicks; ++k) {
        EXPECT_GE(beatsOfKick[k], 1) << "kick " << k;
        EXPECT_LE(beatsOfKick[k], 2) << "kick " << k;
        EXPECT_GT(peak[k], 1.15f) << "kick " << k;
        EXPECT_LT(beforeNext[k], 1.05f) << "kick " << k;
    }
    const double beatsPerSecond = static_cast<double>(probe->beats.size()) / pattern.seconds;
    RecordProperty("beatsPerSecond", std::to_string(beatsPerSecond));
    std::printf("kick song: %zu beats in %.0f s, %.2f beats per second (gain 20, bias 10)\n", probe->beats.size(),
                pattern.seconds, beatsPerSecond);
}

}  // namespace
}  // namespace pulsereel
