// The picture of an exported video answers each kick on the frame that covers the
// kick's onset or on the next, at every quality, for kicks shorter and longer than a
// frame and at tempi whose kicks fall anywhere in a frame: measured on the decoded
// file, its pictures against the onsets of its own sound. And the beat choices
// (automatic sensitivity, cuts on the beat) still give the same video for the same inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/make/RunMake.h"
#include "engine/core/Application.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {
namespace {

constexpr ToneFileKind kWav48{"WAV", "wav", "pcm_s16le", ".wav", 48000};
constexpr double kFrameSeconds = 1.0 / 30;

struct KickRun {
    double bpm;
    double kickSeconds;
    int kicks;
};
// Both kick lengths at both tempi, one run after the other.
constexpr KickRun kRuns[] = {{120, 0.16, 2}, {120, 0.03, 2}, {128, 0.16, 2}, {128, 0.03, 2}};
constexpr double kLeadIn = 0.3;  // the first kick comes after the picture has settled

/// 55 Hz kicks of a fixed length that fade out, in silence (stereo, 48 kHz).
std::vector<float> KickTrack() {
    const double rate = kWav48.sampleRate;
    std::vector<double> onsets;
    std::vector<double> lengths;
    double at = kLeadIn;
    for (const KickRun& run : kRuns) {
        for (int k = 0; k < run.kicks; ++k) {
            onsets.push_back(at);
            lengths.push_back(run.kickSeconds);
            at += 60 / run.bpm;
        }
    }
    std::vector<float> samples(static_cast<std::size_t>((at + 0.3) * rate) * 2, 0.0f);
    for (std::size_t k = 0; k < onsets.size(); ++k) {
        const auto first = static_cast<std::size_t>(std::ceil(onsets[k] * rate));
        for (std::size_t i = 0; i < static_cast<std::size_t>(lengths[k] * rate); ++i) {
            const double t = static_cast<double>(i) / rate;
            const auto v = static_cast<float>(0.9 * std::sqrt(1 - t / lengths[k]) * std::sin(2 * std::numbers::pi * 55 * t));
            samples[2 * (first + i)] = samples[2 * (first + i) + 1] = v;
        }
    }
    return samples;
}

/// Seconds of the file at which a kick starts: sound after at least 0.2 s of silence.
std::vector<double> Onsets(const DecodedSound& sound) {
    std::vector<double> onsets;
    std::ptrdiff_t lastLoud = -1'000'000;
    for (std::size_t i = 0; i < sound.mono.size(); ++i) {
        if (std::fabs(sound.mono[i]) < 0.05f) continue;
        const auto index = static_cast<std::ptrdiff_t>(i);
        if (index - lastLoud > sound.sampleRate / 5) onsets.push_back(sound.start + static_cast<double>(i) / sound.sampleRate);
        lastLoud = index;
    }
    return onsets;
}

/// Mean absolute change of luma from the picture before, per picture (0 for the first).
std::vector<double> LumaChanges(const std::vector<DecodedPicture>& pictures, int width, int height) {
    const auto luma = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<double> changes(pictures.size(), 0);
    for (std::size_t k = 1; k < pictures.size(); ++k) {
        double sum = 0;
        for (std::size_t i = 0; i < luma; ++i) sum += std::abs(pictures[k].yuv[i] - pictures[k - 1].yuv[i]);
        changes[k] = sum / static_cast<double>(luma);
    }
    return changes;
}

class BeatFidelity : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(folder / "data");
        std::filesystem::create_directories(folder / "out");
        const std::vector<float> track = KickTrack();
        WriteSongFile(folder / "kicks.wav", kWav48, track, 2);
        options.song = folder / "kicks.wav";
        options.outDir = folder / "out";
        options.verbosity = Verbosity::Quiet;
        options.overwrite = true;
    }
    std::filesystem::path Make() {
        ProgressReporter silent({});
        ::testing::internal::CaptureStdout();
        const int status = RunMake(options, silent);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        return out.substr(0, out.find('\n'));
    }

    TempDir folder;
    MakeOptions options;
};

class BeatFidelityAtQuality : public BeatFidelity, public ::testing::WithParamInterface<int> {};

TEST_P(BeatFidelityAtQuality, EveryKickFirstShowsOnTheFrameOfItsOnsetOrTheNext) {
    options.quality = GetParam();
    const std::filesystem::path file = Make();
    const FileFacts facts = Inspect(file);
    const std::vector<DecodedPicture> pictures = DecodePictures(file);
    const std::vector<double> onsets = Onsets(DecodeSound(file));
    std::size_t kicks = 0;
    for (const KickRun& run : kRuns) kicks += static_cast<std::size_t>(run.kicks);
    ASSERT_EQ(onsets.size(), kicks);

    const std::vector<double> changes = LumaChanges(pictures, facts.video.width, facts.video.height);
    // The particles drift a little every frame; a pulse changes the picture several times as much.
    std::vector<double> sorted = changes;
    std::sort(sorted.begin(), sorted.end());
    const double visible = 3 * sorted[sorted.size() / 2];
    for (const double onset : onsets) {
        // The picture shown over [t, t + 1/30) that holds the onset.
        const auto covering = static_cast<std::size_t>(
            std::upper_bound(pictures.begin(), pictures.end(), onset,
                             [](double t, const DecodedPicture& p) { return t < p.time; }) -
            pictures.begin() - 1);
        ASSERT_GE(covering, 3u);
        ASSERT_LT(covering + 1, pictures.size());
        std::size_t first = covering - 3;
        while (first <= covering + 3 && changes[first] <= visible) ++first;
        EXPECT_TRUE(first == covering || first == covering + 1)
            << "kick at " << onset << " s (picture " << covering << "): first visible change on picture " << first
            << " (changes " << changes[covering - 1] << ", " << changes[covering] << ", " << changes[covering + 1]
            << "; visible above " << visible << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Qualities, BeatFidelityAtQuality, ::testing::Values(360, 480, 720));

TEST_F(BeatFidelity, AutomaticSensitivityAndCutsOnTheBeatGiveTheSameVideoForTheSameInputs) {
    std::vector<float> track = KickTrack();
    track.resize(static_cast<std::size_t>(2.5 * kWav48.sampleRate) * 2);  // long enough for two photo changes
    WriteSongFile(folder / "short.wav", kWav48, track, 2);
    options.song = folder / "short.wav";
    options.quality = 360;
    options.transition = 1;
    options.autoBeat = true;
    options.beatCuts = true;
    const std::filesystem::path first = Make();
    const std::filesystem::path firstCopy = folder / "first.mp4";
    std::filesystem::rename(first, firstCopy);
    const std::filesystem::path second = Make();
    const auto picturesA = DecodePictures(firstCopy), picturesB = DecodePictures(second);
    ASSERT_EQ(picturesA.size(), picturesB.size());
    for (std::size_t i = 0; i < picturesA.size(); ++i) ASSERT_EQ(picturesA[i].yuv, picturesB[i].yuv) << "frame " << i;
    EXPECT_EQ(DecodeSound(firstCopy).mono, DecodeSound(second).mono);
}

}  // namespace
}  // namespace pulsereel::test
