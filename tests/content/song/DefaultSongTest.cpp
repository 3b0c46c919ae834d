/*
 * Measures the bundled default song against its list of kick times, so that a changed master or
 * kick list which no longer drives the beat detection is noticed. The suite decodes the clip and
 * reads the list once, and the tests share both without changing them. They go from plain signal
 * figures (length, level, stereo width, loudness measured by ffmpeg) to the contrast around each
 * kick, and end with a full beat run at the calibrated gain and threshold. The loudness test works
 * on the file itself and needs ffmpeg on the path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/SpectrumAnalyzer.h"
#include "tools/calibration/BeatRun.h"
#include "tools/calibration/KickOnsets.h"

namespace pulsereel {
namespace {

const std::filesystem::path kSong = std::filesystem::path(PULSEREEL_SOURCE_DIR) / "content/audio/DefaultSong.m4a";

// The screens' sampler gain and the beat slider's start value, as calibrated with
// pulsereel-calibrate-beats; the song must beat cleanly around them.
constexpr float kSpectrumGain = 80;
constexpr float kBeatThreshold = 14;

class DefaultSong : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AudioDecodeResult decoded = DecodeAudioFile(kSong, AudioFormat{});
        ASSERT_TRUE(decoded.clip) << decoded.error;
        clip_ = decoded.clip;
        auto kicks = calibration::ReadKickList(kSong);
        ASSERT_TRUE(kicks);
        kicks_ = *kicks;
    }
    static void TearDownTestSuite() { clip_.reset(); }

    /// The largest bin 0 of channel 0 over analysis windows ending in [from, to) seconds, one every 2 ms.
    static float LowBandPeak(double from, double to) {
        SpectrumAnalyzer analyzer;
        std::array<float, SpectrumAnalyzer::kWindowSize> window{};
        std::array<float, SpectrumAnalyzer::kBinCount> bins{};
        const int rate = clip_->frequency();
        float peak = 0;
        // Each window ends at `last` and reaches back kWindowSize frames. Windows that would start
        // before the clip or run past its end are skipped, so a range with no complete window
        // gives 0.
        for (double end = from; end < to; end += 0.002) {
            const auto last = static_cast<std::int64_t>(end * rate);
            if (last < SpectrumAnalyzer::kWindowSize || last > clip_->samples()) continue;
            for (int n = 0; n < SpectrumAnalyzer::kWindowSize; ++n)
                window[static_cast<std::size_t>(n)] =
                    clip_->data()[static_cast<std::size_t>((last - SpectrumAnalyzer::kWindowSize + n) * clip_->channels())];
            analyzer.Analyze(window, bins);
            peak = std::max(peak, bins[0]);
        }
        return peak;
    }

    /// Root mean square over both channels of [from, to) seconds, in dBFS.
    static double Level(double from, double to) {
        const int rate = clip_->frequency();
        // Times become frame numbers first and are then doubled, which keeps the start on a left
        // sample and assumes two channels. The range must be non-empty and lie inside the clip, as
        // the loop does not check it.
        const auto first = static_cast<std::size_t>(from * rate) * 2, last = static_cast<std::size_t>(to * rate) * 2;
        double sum = 0;
        for (std::size_t i = first; i < last; ++i) sum += clip_->data()[i] * clip_->data()[i];
        // Ten times the logarithm of the mean square equals twenty times that of its root, so no
        // square root is needed: a mean square of 0.01 gives -20 dB.
        return 10 * std::log10(sum / static_cast<double>(last - first));
    }

    static inline AudioClipPtr clip_;
    static inline std::vector<double> kicks_;
};

TEST_F(DefaultSong, DecodesAsHalfAMinuteOfStereoMusicWithHeadroom) {
    EXPECT_GE(clip_->length(), 30.0);
    EXPECT_LE(clip_->length(), 36.0);
    EXPECT_EQ(clip_->channels(), 2);
    double sum = 0, peak = 0, sideSum = 0;
    const auto& d = clip_->data();
    for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
        sum += d[i] * d[i] + d[i + 1] * d[i + 1];
        // The difference between left and right is zero throughout when both channels carry the
        // same signal, so its level shows whether the song is really stereo.
        sideSum += (d[i] - d[i + 1]) * (d[i] - d[i + 1]);
        peak = std::max({peak, std::abs(static_cast<double>(d[i])), std::abs(static_cast<double>(d[i + 1]))});
    }
    const double rms = std::sqrt(sum / static_cast<double>(d.size()));
    EXPECT_GT(rms, 0.08) << "too quiet";
    EXPECT_LT(peak, 0.99) << "no headroom";
    EXPECT_GT(std::sqrt(sideSum / static_cast<double>(d.size() / 2)), 0.01) << "the two channels are the same";
}

/// The figure after `label` in ffmpeg's ebur128 summary.
double SummaryFigure(const std::string& summary, const std::string& label) {
    // The last occurrence is taken, so the closing summary wins over earlier output. std::stod
    // skips the padding and stops at the unit. A missing label gives NAN, which fails both
    // comparisons in the test below.
    const std::size_t at = summary.rfind(label);
    return at == std::string::npos ? NAN : std::stod(summary.substr(at + label.size()));
}

TEST_F(DefaultSong, IsMasteredToStreamingLoudnessUnderMinusOneDecibelTruePeak) {
    // ffmpeg writes its report to stderr, hence the redirection into the pipe; the null output
    // throws the decoded audio away.
    const std::string command = "ffmpeg -nostdin -hide_banner -nostats -i '" + kSong.string() + "' -af ebur128=peak=true -f null - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string summary;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) summary.append(chunk, n);
    const double integrated = SummaryFigure(summary, "I:"), truePeak = SummaryFigure(summary, "Peak:");
    EXPECT_NEAR(integrated, -14.0, 0.5) << summary;
    EXPECT_LE(truePeak, -1.0) << summary;
}

/// Between the kicks the bar is filled (the old master left it 12.5 dB under
/// the kicks), yet every kick still stands out of what follows it.
TEST_F(DefaultSong, IsFullBetweenItsKicksYetKickDriven) {
    // Each drop is the level of a kick's first 100 ms minus that of 150 to 450 ms after it. Kicks
    // less than 0.5 s before the end are left out so that the second range stays inside the clip.
    std::vector<double> drops;
    for (double kick : kicks_)
        if (kick + 0.5 <= clip_->length()) drops.push_back(Level(kick, kick + 0.1) - Level(kick + 0.15, kick + 0.45));
    std::sort(drops.begin(), drops.end());
    // The median limits how far the music falls between kicks, while the smallest drop makes even
    // the weakest kick stand out.
    EXPECT_LE(drops[drops.size() / 2], 7.0);
    EXPECT_GE(drops.front(), 1.5);
}

TEST_F(DefaultSong, KicksComeAtAPopTempoAndPeakInTheLowBand) {
    ASSERT_GE(kicks_.size(), 50u);
    std::vector<double> gaps;
    for (std::size_t k = 1; k < kicks_.size(); ++k) gaps.push_back(kicks_[k] - kicks_[k - 1]);
    // The median gap decides the tempo, so a few left-out kicks with double gaps do not shift it.
    // A gap of 0.5 s gives 60 / 0.5 = 120 bpm.
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    const double bpm = 60 / gaps[gaps.size() / 2];
    EXPECT_GE(bpm, 110);
    EXPECT_LE(bpm, 124);
    // Each kick's low band peaks right after its listed onset, well above the gap before the next beat.
    int clear = 0;
    for (double kick : kicks_) {
        const float onKick = LowBandPeak(kick, kick + 0.08);
        const float between = LowBandPeak(kick + 0.15, kick + 0.4);
        // The absolute floor keeps a near-silent gap from making a faint kick look clear by ratio
        // alone.
        if (onKick > 0.2f && onKick > 2.5f * between) ++clear;
    }
    EXPECT_GE(clear, static_cast<int>(kicks_.size()) - 1) << "kicks without a clear low-band peak";
}

TEST_F(DefaultSong, BeatsOnEveryKickAndNowhereElseAtTheCalibratedSettings) {
    // Both frame rates must give the same perfect score, as a beat that shows at one rate could be
    // missed or doubled at the other.
    for (double fps : {30.0, 60.0}) {
        SCOPED_TRACE(fps);
        const calibration::BeatRun run = calibration::RunBeats(clip_, {fps, kSpectrumGain, kBeatThreshold, {}});
        const calibration::BeatScore score = calibration::Score(run.beats, kicks_, clip_->length());
        EXPECT_EQ(score.kicksHit, 1.0);
        EXPECT_EQ(score.beatsOffKick, 0.0);
    }
}

}  // namespace
}  // namespace pulsereel
