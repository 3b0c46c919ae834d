// The song-wide beat tracker: the tempo without octave errors (hats between the kicks
// must not double a slow song, nor the prior halve a fast one), the beats on
// the kicks to within a few milliseconds, a tempo that drifts followed, and silence
// left without beats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "module/effects/AutoBeatTracker.h"
#include "tests/support/KickSong.h"

namespace pulsereel {
namespace {

constexpr int kRate = 48000;
constexpr double kTrackedWithin = 0.012;  // seconds: well inside a frame at 60 fps

std::vector<float> FirstChannel(const AudioClip& clip) {
    std::vector<float> mono(static_cast<std::size_t>(clip.samples()));
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = clip.data()[i * 2];
    return mono;
}

/// Decaying 55 Hz kicks starting at `onsets`, over `seconds`, one channel.
std::vector<float> KicksAt(const std::vector<double>& onsets, double seconds) {
    std::vector<float> mono(static_cast<std::size_t>(seconds * kRate), 0.0f);
    for (double onset : onsets)
        for (auto i = static_cast<std::size_t>(onset * kRate); i < mono.size() && i < static_cast<std::size_t>((onset + 0.4) * kRate); ++i) {
            const double since = static_cast<double>(i) / kRate - onset;
            mono[i] += static_cast<float>(0.9 * std::exp(-since / 0.12) * std::sin(2 * std::numbers::pi * 55 * since));
        }
    return mono;
}

/// Every onset after the first second has a tracked beat within kTrackedWithin, and
/// every tracked beat is near an onset.
void ExpectOnTheKicks(const TrackedBeats& tracked, const std::vector<double>& onsets) {
    const auto near = [](const std::vector<double>& times, double t) {
        return std::any_of(times.begin(), times.end(), [t](double u) { return std::abs(u - t) <= kTrackedWithin; });
    };
    for (double onset : onsets) {
        if (onset <= 1) continue;
        EXPECT_TRUE(near(tracked.beats, onset)) << "no beat at the kick of " << onset << " s";
    }
    for (double beat : tracked.beats) EXPECT_TRUE(near(onsets, beat)) << "a beat off the kicks at " << beat << " s";
}

TEST(AutoBeatTracker, FindsTheTempoAndTheKicksWithoutOctaveErrors) {
    for (const double bpm : {84.0, 120.0, 128.0, 174.0}) {
        SCOPED_TRACE(bpm);
        const test::KickPattern pattern{.bpm = bpm, .seconds = 12};
        const TrackedBeats tracked = TrackSongBeats(FirstChannel(*test::MakeKickSong(pattern)), kRate);
        EXPECT_NEAR(tracked.beatsPerMinute, bpm, bpm * 0.02);
        std::vector<double> onsets;
        for (double t = 0; t < pattern.seconds; t += 60 / bpm) onsets.push_back(t);
        ExpectOnTheKicks(tracked, onsets);
        ASSERT_EQ(tracked.strengths.size(), tracked.beats.size());
        EXPECT_TRUE(std::is_sorted(tracked.beats.begin(), tracked.beats.end()));
    }
}

TEST(AutoBeatTracker, FollowsATempoThatDrifts) {
    // From 116 to 124 BPM over 30 s: a fixed grid would be half a beat out by the end.
    std::vector<double> onsets;
    for (double t = 0; t < 30; t += 60 / (116 + 8 * t / 30)) onsets.push_back(t);
    ExpectOnTheKicks(TrackSongBeats(KicksAt(onsets, 30), kRate), onsets);
}

TEST(AutoBeatTracker, SilenceHasNoBeats) {
    const TrackedBeats tracked = TrackSongBeats(std::vector<float>(kRate * 3, 0.0f), kRate);
    EXPECT_EQ(tracked.beatsPerMinute, 0);
    EXPECT_TRUE(tracked.beats.empty());
}

}  // namespace
}  // namespace pulsereel
