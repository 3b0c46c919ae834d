/*
 * Checks that a mixer parameter set in decibels drives its group's linear gain, that out-of-range
 * values are clamped, and that unknown names are refused without side effects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"

namespace pulsereel {
namespace {

TEST(AudioMixer, ExposedVolumeIsSetAndReadInDecibels) {
    AudioMixerPtr mixer = MakeMusicMixer();
    AudioMixerGroupPtr music = mixer->FindGroup("Music");
    ASSERT_TRUE(music);
    // A value the mixer wouldn't return by default, so the check proves that GetFloat wrote to it.
    float value = 123.0f;
    EXPECT_TRUE(mixer->GetFloat("musicVol", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(music->gain(), 1.0f);

    EXPECT_TRUE(mixer->SetFloat("musicVol", -6.0f));
    EXPECT_TRUE(mixer->GetFloat("musicVol", value));
    EXPECT_EQ(value, -6.0f);
    // Decibels become gain as 10^(dB/20), so -6 gives 10^-0.3 = 0.501187.
    EXPECT_NEAR(music->gain(), 0.501187f, 1e-6f);

    EXPECT_TRUE(mixer->SetFloat("musicVol", -80.0f));
    // The bottom of the range is true silence: the formula alone would give 0.0001.
    EXPECT_EQ(music->gain(), 0.0f);
    EXPECT_TRUE(mixer->SetFloat("musicVol", -200.0f));
    EXPECT_TRUE(mixer->GetFloat("musicVol", value));
    EXPECT_EQ(value, kMixerSilenceDb);
    EXPECT_TRUE(mixer->SetFloat("musicVol", 1000.0f));
    EXPECT_TRUE(mixer->GetFloat("musicVol", value));
    EXPECT_EQ(value, kMixerMaxGainDb);
    // NaN is accepted with true but leaves the previous value in place.
    EXPECT_TRUE(mixer->SetFloat("musicVol", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer->GetFloat("musicVol", value));
    EXPECT_EQ(value, kMixerMaxGainDb);
}

TEST(AudioMixer, UnknownParametersAnswerFalseAndChangeNothing) {
    AudioMixerPtr mixer = MakeMusicMixer();
    mixer->AddGroup("Effects");  // not exposed
    float value = 5.0f;
    // Names are case-sensitive: "MusicVol" is not "musicVol".
    EXPECT_FALSE(mixer->SetFloat("MusicVol", -80.0f));
    EXPECT_FALSE(mixer->GetFloat("musicvol", value));
    EXPECT_FALSE(mixer->GetFloat("", value));
    EXPECT_FALSE(mixer->SetFloat("", -80.0f));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(mixer->FindGroup("Effects")->gain(), 1.0f);
    EXPECT_EQ(mixer->FindGroup("Music")->gain(), 1.0f);
    EXPECT_FALSE(mixer->FindGroup("Voice"));
}

}  // namespace
}  // namespace pulsereel
