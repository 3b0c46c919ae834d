// What a finished recording holds, read back with FFmpeg's demuxer and decoders.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/recorder/OutputFile.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/engine/recorder/RecordingHarness.h"

namespace pulsereel::test {
namespace {

// Records short synthetic clips through the harness and reads the finished MP4 back, so the checks
// see what a player would get and not the recorder's own state. Each clip test makes settings
// inside a scratch folder, runs Record to its end, checks that a completed path came back, and
// hands the output path to Inspect, DecodePictures or DecodeSound. The input is computed from the
// frame or sample number, which lets a test say beforehand which frame, time or brightness must
// come out. The last test leaves the recorder out and drives OutputFile alone.
constexpr int kFps = 30;
constexpr std::int64_t kTwoSeconds = 2 * kFps;

struct FormatCase {
    int width;
    int height;
    int sampleRate;
    int channels;
};

class RecorderFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(RecorderFormat, TwoSecondClipHasTheAskedStreamsAndTiming) {
    const FormatCase c = GetParam();
    ScratchFolder folder;
    RecorderSettings settings = ClipSettings(folder.path(), c.width, c.height);
    settings.audioSampleRate = c.sampleRate;
    settings.audioChannels = c.channels;

    const RecordingOutcome outcome = Record(settings, kTwoSeconds, FillGradient, FillTone);
    ASSERT_FALSE(outcome.error) << *outcome.error;
    ASSERT_EQ(outcome.completedPath, settings.outputPath.string());
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.mp4"}) << "a temporary was left behind";

    const FileFacts facts = Inspect(settings.outputPath);
    EXPECT_EQ(facts.videoStreams, 1);
    EXPECT_EQ(facts.audioStreams, 1);
    EXPECT_EQ(facts.otherStreams, 0);
    EXPECT_TRUE(facts.indexAtFront);
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_EQ(facts.video.width, c.width);
    EXPECT_EQ(facts.video.height, c.height);
    EXPECT_EQ(facts.video.pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(facts.video.range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(facts.video.matrix, AVCOL_SPC_BT709);
    EXPECT_DOUBLE_EQ(facts.video.frameRate, kFps);
    EXPECT_EQ(facts.video.packets, kTwoSeconds);
    // Durations may be off by one frame, about 33 ms. Sound need not end exactly with the picture,
    // since AAC codes 1024 samples at a time: about 23 ms at 44100 Hz and 21 ms at 48000 Hz.
    EXPECT_NEAR(facts.video.duration, 2.0, 1.0 / kFps);
    EXPECT_NEAR(facts.duration, 2.0, 1.0 / kFps);
    // The settings keep their default keyframe interval here, and all 60 frames must fit inside
    // it, so the first frame is the sole keyframe.
    EXPECT_EQ(facts.video.keyframes, std::vector<int>{0});
    EXPECT_EQ(facts.audio.codec, "aac");
    EXPECT_EQ(facts.audio.sampleRate, c.sampleRate);
    EXPECT_EQ(facts.audio.channels, c.channels);
    EXPECT_NEAR(facts.audio.duration, 2.0, 1.0 / kFps);
}

INSTANTIATE_TEST_SUITE_P(Formats, RecorderFormat,
                         testing::Values(FormatCase{360, 640, 48000, 2}, FormatCase{160, 96, 44100, 1}),
                         [](const auto& info) {
                             const FormatCase& c = info.param;
                             // Test names may hold just letters, digits and underscores, hence the
                             // unit suffixes: the first case becomes 360x640_48000Hz_2ch.
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                                    std::to_string(c.sampleRate) + "Hz_" + std::to_string(c.channels) + "ch";
                         });

TEST(RecorderOutput, KeyframesComeExactlyEveryInterval) {
    struct Case {
        int intervalSeconds;
        std::int64_t frames;
        std::vector<int> keyframes;
    };
    // At 30 frames a second an interval of 3 s is 90 frames, so 200 frames hold keyframes 0, 90
    // and 180, and the next would be 270. An interval of 1 s over 70 frames gives 0, 30 and 60.
    // Both clips end partway through an interval.
    for (const Case& c : {Case{3, 200, {0, 90, 180}}, Case{1, 70, {0, 30, 60}}}) {
        ScratchFolder folder;
        RecorderSettings settings = ClipSettings(folder.path(), 64, 64);
        settings.keyframeIntervalSeconds = c.intervalSeconds;
        // Noise cuts on every frame: no keyframe may follow a scene cut.
        const RecordingOutcome outcome = Record(settings, c.frames, FillNoise, FillTone);
        ASSERT_TRUE(outcome.completedPath);
        EXPECT_EQ(Inspect(settings.outputPath).video.keyframes, c.keyframes) << c.intervalSeconds << " s";
    }
}

TEST(RecorderOutput, BusyPictureMeetsTheExportBitrate) {
    ScratchFolder folder;
    RecorderSettings settings = ClipSettings(folder.path(), 480, 270);
    ASSERT_EQ(settings.videoBitrate, 5'909'760);
    const RecordingOutcome outcome = Record(settings, kTwoSeconds, FillNoise, FillTone);
    ASSERT_TRUE(outcome.completedPath);
    const FileFacts facts = Inspect(settings.outputPath);
    // Bits divided by seconds of picture, with the seconds taken from the packet count: 60 packets
    // at 30 a second are 2 s. The 15% margin accepts roughly 5.02 to 6.80 Mbit/s. Noise is hard to
    // compress, so the encoder has reason to spend the whole rate.
    const double bitrate = facts.video.bytes * 8.0 / (facts.video.packets / double(kFps));
    EXPECT_NEAR(bitrate, settings.videoBitrate, 0.15 * settings.videoBitrate);
}

TEST(RecorderOutput, FlashAndClickAtTheSameClockTimeStayTogether) {
    constexpr std::int64_t kFlashFrame = 37;
    ScratchFolder folder;
    RecorderSettings settings = ClipSettings(folder.path());
    // The first sample of frame 37, by the same formula Record uses to cut the sound into frames.
    // At 48000 Hz that is 37 * 48000 / 30 = 59200, so the click opens that frame's chunk and both
    // events share one clock time.
    const std::int64_t clickSample = SamplesBefore(kFlashFrame, settings.audioSampleRate, kFps);
    const auto frames = [](std::int64_t n, PixelBuffer& frame) {
        for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
            const std::uint8_t v = n == kFlashFrame ? 255 : 0;
            frame.rgba[i] = frame.rgba[i + 1] = frame.rgba[i + 2] = v;
            frame.rgba[i + 3] = 255;
        }
    };
    const auto sound = [clickSample](std::int64_t first, std::int64_t count, int channels, float* out) {
        for (std::int64_t i = 0; i < count; ++i) {
            // Offset from the click's start, which may be negative. Sound arrives in chunks, so
            // the position has to come from first + i and not from i alone.
            const std::int64_t s = first + i - clickSample;
            const float v = (s >= 0 && s < 96) ? 0.9f : 0.0f;
            for (int ch = 0; ch < channels; ++ch) out[i * channels + ch] = v;
        }
    };
    const RecordingOutcome outcome = Record(settings, kTwoSeconds, frames, sound);
    ASSERT_TRUE(outcome.completedPath);

    double flashTime = -1;
    for (const DecodedPicture& picture : DecodePictures(settings.outputPath)) {
        // In limited range black has a luma of about 16 and white about 235, so 128 tells them
        // apart even after lossy coding.
        if (picture.meanLuma > 128) {
            flashTime = picture.time;
            break;
        }
    }
    const DecodedSound decoded = DecodeSound(settings.outputPath);
    double clickTime = -1;
    for (std::size_t i = 0; i < decoded.mono.size(); ++i) {
        // Half of the 0.9 that was put in: lossy coding changes the peak, and small ripples around
        // the click must not count as its start.
        if (std::fabs(decoded.mono[i]) > 0.45f) {
            clickTime = decoded.start + static_cast<double>(i) / decoded.sampleRate;
            break;
        }
    }
    ASSERT_GE(flashTime, 0) << "no flash in the decoded pictures";
    ASSERT_GE(clickTime, 0) << "no click in the decoded sound";
    EXPECT_NEAR(flashTime, kFlashFrame / double(kFps), 1e-6);
    // The picture's time must be exact, while the click gets a frame of slack because lossy sound
    // coding can blur its edge.
    EXPECT_NEAR(clickTime, flashTime, 1.0 / kFps);
}

TEST(RecorderOutput, EngineFasterThanTheRecordingKeepsOneFramePerSlot) {
    ScratchFolder folder;
    const RecorderSettings settings = ClipSettings(folder.path());
    // Two seconds of a 60 Hz engine, each frame showing its own number.
    const auto frames = [](std::int64_t n, PixelBuffer& frame) {
        for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
            // Shade 2n reaches 238 at the last engine frame, 119, so it rises through the whole
            // clip without wrapping in eight bits.
            frame.rgba[i] = frame.rgba[i + 1] = frame.rgba[i + 2] = static_cast<std::uint8_t>(n * 2);
            frame.rgba[i + 3] = 255;
        }
    };
    const RecordingOutcome outcome = Record(settings, 2 * 60, frames, FillTone, 60);
    ASSERT_TRUE(outcome.completedPath);
    const FileFacts facts = Inspect(settings.outputPath);
    EXPECT_EQ(facts.video.packets, kTwoSeconds);
    EXPECT_NEAR(facts.video.duration, 2.0, 1.0 / kFps);
    EXPECT_NEAR(facts.audio.duration, 2.0, 1.0 / kFps);
    // Recorded frame k is engine frame 2k: the first rendered in its slot.
    const std::vector<DecodedPicture> pictures = DecodePictures(settings.outputPath);
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kTwoSeconds));
    // Neighbouring recorded frames are two engine frames apart, so their shades differ by 4, which
    // is about 3.4 steps of limited-range luma. Requiring more than 2 leaves room for coding loss
    // and still catches a repeated or swapped frame.
    for (std::size_t k = 1; k < pictures.size(); ++k)
        EXPECT_GT(pictures[k].meanLuma, pictures[k - 1].meanLuma + 2) << "frame " << k;
}

TEST(RecorderOutput, TwoRecordingsOfTheSameInputDecodeToTheSamePictures) {
    ScratchFolder first;
    ScratchFolder second;
    // Both runs write a file named clip.mp4, so each needs its own folder to keep the second from
    // replacing the first.
    const auto run = [](const ScratchFolder& folder) {
        const RecorderSettings settings = ClipSettings(folder.path(), 192, 108);
        EXPECT_TRUE(Record(settings, kTwoSeconds, FillNoise, FillTone).completedPath);
        return DecodePictures(settings.outputPath);
    };
    const std::vector<DecodedPicture> a = run(first);
    const std::vector<DecodedPicture> b = run(second);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(kTwoSeconds));
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time) << "frame " << i;
        // Comparing inside EXPECT_TRUE makes a mismatch report the frame number without printing
        // the picture's bytes.
        EXPECT_TRUE(a[i].yuv == b[i].yuv) << "frame " << i << " differs";
    }
}

// The temporary is private while it is written; the finished video is an
// ordinary file of the user's, with the mode the creation mask allows.
TEST(RecorderOutput, TheFinishedFileHasTheUsersUsualMode) {
    ScratchFolder folder;
    // The mask belongs to the whole process, so it is put back after the commit. An ordinary file
    // asks for 0666, and 0666 without the bits of 027 is 0640.
    const mode_t previous = ::umask(027);
    {
        OutputFile file(folder.path() / "video.mp4");
        // The stream is a temporary object that flushes and closes at the end of this statement,
        // so the content is written before Commit runs.
        std::ofstream(file.TemporaryPath()) << "frames";
        file.Commit();
    }
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "video.mp4").c_str(), &info), 0);
    // st_mode also carries the file type, and 0777 keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace pulsereel::test
