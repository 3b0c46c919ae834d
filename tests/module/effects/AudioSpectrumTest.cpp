#include <gtest/gtest.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSource.h"
#include "module/effects/AudioSpectrum.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

class AudioSpectrumTest : public test::EngineTest {
protected:
    AudioMixerPtr mixer = MakeMusicMixer();

    void SetUp() override {
        AudioSpectrum::spectrumValue = 0;
        engine.scenes().SetSceneList({"SplashScreen", "_PreviewScreen", "_ExportScene"});
    }
    void TearDown() override {
        AudioSpectrum::spectrumValue = 0;
        AudioSpectrum::reading = {};
    }

    /// A song of constant level routed through the mixer's music group, and a sampler.
    Handle<AudioSpectrum> Screen(const char* scene, float level, float gain, bool shouldPlayAudio = false) {
        engine.scenes().SetBuilder(scene, [=, this](Scene&) {
            auto song = GameObject::Create("song")->AddComponent<AudioSource>();
            const AudioFormat format;
            song->clip = std::make_shared<AudioClip>("level", std::vector<float>(format.sampleRate * 2 * 10, level), 2,
                                                     format.sampleRate);
            song->outputAudioMixer = mixer;
            song->outputGroup = "Music";
            song->playOnAwake = true;
            auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
            sampler->masterMixer = mixer;
            sampler->specturmMultipler = gain;
            sampler->shouldPlayAudio = shouldPlayAudio;
        });
        engine.scenes().LoadScene(scene);
        return FindObjectOfType<AudioSpectrum>();
    }
    float MusicVolume() const {
        float db = 1234;
        mixer->GetFloat("musicVol", db);
        return db;
    }
};

TEST_F(AudioSpectrumTest, PublishesTheLowestBandTimesTheGain) {
    auto sampler = Screen("_PreviewScreen", 0.5f, 40);
    engine.RunFrames(10);
    ASSERT_EQ(sampler->m_AudioSpectrum.size(), 128u);
    EXPECT_NEAR(sampler->m_AudioSpectrum[0], 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(AudioSpectrum::spectrumValue, sampler->m_AudioSpectrum[0] * 40);
}

struct VolumeCase {
    const char* scene;
    bool shouldPlayAudio;
    float volumeAfterStart;  // musicVol in dB, starting from -10
};

class VolumeRule : public AudioSpectrumTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeRule, SceneNumberSetsTheMusicVolumeOnTheFirstFrame) {
    mixer->SetFloat("musicVol", -10);
    Screen(GetParam().scene, 0.5f, 1, GetParam().shouldPlayAudio);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(MusicVolume(), GetParam().volumeAfterStart);
    const bool audible = GetParam().volumeAfterStart > -80;
    EXPECT_EQ(AudioSpectrum::spectrumValue > 0.01f, audible);
}

INSTANTIATE_TEST_SUITE_P(Sampler, VolumeRule,
                         ::testing::Values(VolumeCase{"SplashScreen", false, -10}, VolumeCase{"_PreviewScreen", false, 0},
                                           VolumeCase{"_ExportScene", false, -80}, VolumeCase{"_ExportScene", true, -10}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + (info.param.shouldPlayAudio ? "_PlayingAudio" : "");
                         });

// An effect made before the sampler updates first, yet reads the value of its own frame.
TEST_F(AudioSpectrumTest, PublishesBeforeAnyEffectReadsWhateverTheComponentOrder) {
    struct Reader final : Behaviour {
        std::vector<float> seen;
        void Update() override { seen.push_back(AudioSpectrum::spectrumValue); }
    };
    auto reader = GameObject::Create("effect")->AddComponent<Reader>();
    auto song = GameObject::Create("song")->AddComponent<AudioSource>();
    const AudioFormat format;
    std::vector<float> rising(static_cast<std::size_t>(format.sampleRate * 2 * 2));
    for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<float>(i) / static_cast<float>(rising.size());
    song->clip = std::make_shared<AudioClip>("rising", std::move(rising), 2, format.sampleRate);
    song->Play();
    GameObject::Create("sampler")->AddComponent<AudioSpectrum>()->specturmMultipler = 1;
    std::vector<float> published;
    for (int i = 0; i < 6; ++i) {
        engine.RunFrame();
        published.push_back(AudioSpectrum::spectrumValue);
    }
    EXPECT_EQ(reader->seen, published);
    EXPECT_GT(published.back(), published[published.size() - 2]) << "a new value every frame";
}

// The onset reading publishes how much the low band rose since the previous frame, with
// both gains, and 0 while it holds or falls; the level reading comes back on request.
TEST_F(AudioSpectrumTest, OnsetReadingPublishesTheRiseOfTheLowBand) {
    AudioSpectrum::reading = LowBandReading{true, {{30, 1.5f}}, nullptr};
    Screen("_PreviewScreen", 0.5f, 2);
    std::vector<float> published;
    for (int i = 0; i < 4; ++i) {
        engine.RunFrame();
        published.push_back(AudioSpectrum::spectrumValue);
    }
    AudioSpectrum::reading = {};
    engine.RunFrame();
    // Frame 1 starts the sampler; frame 2 hears the song start, 0 to 0.5 (x 2 x 1.5); then it holds.
    EXPECT_NEAR(published[1], 1.5f, 1e-3);
    EXPECT_EQ(published[2], 0.0f);
    EXPECT_EQ(published[3], 0.0f);
    EXPECT_NEAR(AudioSpectrum::spectrumValue, 1.0f, 1e-3);
}

// The beat reading publishes each tracked beat's level on the frame that hears it (the
// song's time, not the mix's: the song starts after the sampler) and 0 on every other
// frame, whichever clip holds the song; another song publishes nothing.
TEST_F(AudioSpectrumTest, BeatReadingPublishesTheTrackedBeatsOfThePlayingSong) {
    const AudioFormat format;
    const auto hum = [&](float level) {
        return std::make_shared<AudioClip>("hum", std::vector<float>(format.sampleRate * 2 * 2, level), 2, format.sampleRate);
    };
    const AudioClipPtr tracked = hum(0.01f), other = hum(0.02f);
    auto beats = std::make_shared<SongBeats>();
    beats->song = SongFingerprint(*hum(0.01f));  // as the export decodes the song again
    beats->times = {0.51, 1.02};
    beats->levels = {20, 30};
    AudioSpectrum::reading = LowBandReading{false, {}, beats};
    for (const AudioClipPtr& played : {tracked, other}) {
        SCOPED_TRACE(played == tracked ? "the tracked song" : "another song");
        auto song = GameObject::Create("song")->AddComponent<AudioSource>();
        song->clip = played;
        auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
        sampler->specturmMultipler = 80;
        engine.RunFrames(3);
        song->Play();
        for (int frame = 0; frame < 40; ++frame) {
            engine.RunFrame();
            // The song has played up to the end of what this frame heard.
            const double heardFrom = song->time() - 1.0 / 30;
            float expected = 0;
            if (played == tracked)
                for (std::size_t b = 0; b < beats->times.size(); ++b)
                    if (heardFrom <= beats->times[b] && beats->times[b] < song->time()) expected = beats->levels[b];
            EXPECT_EQ(AudioSpectrum::spectrumValue, expected) << "frame from " << heardFrom << " s";
        }
        DestroyImmediate(&song->gameObject());
        DestroyImmediate(&sampler->gameObject());
    }
}

TEST_F(AudioSpectrumTest, ZeroGainKeepsTheValueAtZero) {
    Screen("_PreviewScreen", 0.9f, 0);
    engine.RunFrames(5);
    EXPECT_EQ(AudioSpectrum::spectrumValue, 0.0f);
}

TEST_F(AudioSpectrumTest, MissingMixerLeavesTheVolumeAloneAndSamplingRuns) {
    auto sampler = Screen("_ExportScene", 0.5f, 2);
    sampler->masterMixer = nullptr;
    mixer->SetFloat("musicVol", 0);
    engine.RunFrames(5);  // Start ran in the first of these frames without a mixer
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    EXPECT_NEAR(AudioSpectrum::spectrumValue, 1.0f, 1e-3);
}

TEST_F(AudioSpectrumTest, ValueSurvivesASceneChangeUntilTheNextSamplerRefreshesIt) {
    Screen("_PreviewScreen", 0.5f, 2);
    engine.RunFrames(5);
    const float last = AudioSpectrum::spectrumValue;
    engine.scenes().SetBuilder("SplashScreen", [](Scene&) {});
    engine.scenes().LoadScene("SplashScreen");
    engine.RunFrames(3);
    EXPECT_EQ(AudioSpectrum::spectrumValue, last);
}

}  // namespace
}  // namespace pulsereel
