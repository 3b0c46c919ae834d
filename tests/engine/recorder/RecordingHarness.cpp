/*
 * Runs a whole recording on the calling thread with a counter as its clock, so a clip's timing
 * doesn't depend on how fast the machine is. Record builds the recorder and its two inputs,
 * commits one picture and its share of sound per engine frame, releases the inputs, finishes, and
 * then drains the main-thread queue until a callback has filled the outcome. The generators
 * compute their output from the frame or sample number alone, so the same call gives the same
 * input.
 */
#include "tests/engine/recorder/RecordingHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/recorder/AudioInput.h"
#include "engine/recorder/CameraInput.h"
#include "engine/recorder/Mp4Recorder.h"
#include "engine/recorder/RecordingClock.h"

extern "C" {
#include <libavutil/log.h>
}

namespace pulsereel::test {
namespace {

// Long enough for a slow sanitized run, short enough to fail a hang visibly.
constexpr auto kOutcomeTimeout = std::chrono::seconds(60);

// Mixes the bits so that neighbouring inputs give unrelated-looking values. Each step can be
// undone in 32-bit arithmetic, so different inputs never collide; 0 maps to 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

std::int64_t SamplesBefore(std::int64_t frame, int sampleRate, int frameRate) {
    // Rounds down from the clip's start, so leftovers don't add up. At 44100 Hz and 24 frames a
    // second, frames 1 and 2 give 1837 and 3675: chunks of 1837 and 1838 samples with no drift.
    return frame * sampleRate / frameRate;
}

RecordingOutcome Record(const RecorderSettings& settings, std::int64_t frameCount, const FrameSource& frames,
                        const SoundSource& sound, int engineFrameRate) {
    const int engineRate = engineFrameRate > 0 ? engineFrameRate : settings.frameRate;
    MainThreadQueue mainThread;
    RecordingOutcome outcome;
    const std::thread::id mainThreadId = std::this_thread::get_id();
    std::int64_t engineFrame = 0;
    // The clock reads engineFrame by reference, so the loop's increment is what moves time, and
    // picture and sound committed in one pass see the same tick.
    auto clock = std::make_shared<RecordingClock>([&] { return ClockTime{engineFrame, engineRate}; });
    auto recorder = std::make_unique<Mp4Recorder>(
        settings, mainThread,
        [&](const std::string& path) {
            EXPECT_EQ(std::this_thread::get_id(), mainThreadId);
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "completed before the file is in place";
            outcome.completedPath = path;
            ++outcome.completions;
        },
        [&](const std::string& message) { outcome.error = message; });
    auto camera = std::make_unique<CameraInput>(*recorder, clock);
    auto audio = std::make_unique<AudioInput>(*recorder, clock, false);

    PixelBuffer frame(settings.width, settings.height);
    std::vector<float> samples;
    for (; engineFrame < frameCount; ++engineFrame) {
        frames(engineFrame, frame);
        camera->Commit(frame);
        const std::int64_t first = SamplesBefore(engineFrame, settings.audioSampleRate, engineRate);
        // The difference of two running totals, so each chunk starts exactly where the last one
        // ended.
        const std::int64_t count = SamplesBefore(engineFrame + 1, settings.audioSampleRate, engineRate) - first;
        samples.resize(static_cast<std::size_t>(count * settings.audioChannels));
        sound(first, count, settings.audioChannels, samples.data());
        audio->Commit(samples);
        mainThread.Drain();
    }
    // The inputs were built on a reference to the recorder, so they are released before it is
    // finished and destroyed.
    audio.reset();
    camera.reset();
    recorder->Finish();
    recorder.reset();
    // The loop's last Drain came before Finish, so a completion counted here would have bypassed
    // the queue.
    EXPECT_EQ(outcome.completions, 0) << "the completion callback ran before the main thread drained its queue";

    const auto deadline = std::chrono::steady_clock::now() + kOutcomeTimeout;
    while (!outcome.completedPath && !outcome.error && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        mainThread.Drain();
    }
    EXPECT_TRUE(outcome.completedPath || outcome.error) << "the recorder never reported";
    // Whatever is still queued (nothing should be) runs before the queue goes.
    mainThread.Drain();
    return outcome;
}

void FillNoise(std::int64_t n, PixelBuffer& frame) {
    // Unsigned conversion keeps the low 32 bits, so a large n wraps harmlessly and still gives a
    // repeatable seed.
    const auto seed = static_cast<std::uint32_t>(n * 0x9e3779b9U);
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(i));
        frame.rgba[i] = static_cast<std::uint8_t>(h);
        frame.rgba[i + 1] = static_cast<std::uint8_t>(h >> 8);
        frame.rgba[i + 2] = static_cast<std::uint8_t>(h >> 16);
        frame.rgba[i + 3] = 255;
    }
}

void FillGradient(std::int64_t n, PixelBuffer& frame) {
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < frame.width; ++x) {
            // The casts keep the low eight bits: at n = 0 red climbs from 0 to 254 over the first
            // 128 columns, then starts again at 0.
            row[x * 4] = static_cast<std::uint8_t>(x * 2 + n);
            row[x * 4 + 1] = static_cast<std::uint8_t>(y * 2);
            row[x * 4 + 2] = static_cast<std::uint8_t>((x + y + 3 * n) / 2);
            row[x * 4 + 3] = 255;
        }
    }
}

void FillTone(std::int64_t first, std::int64_t count, int channels, float* out) {
    constexpr double kRate = 48000.0;
    for (std::int64_t i = 0; i < count; ++i) {
        // The phase comes from the absolute sample index, so the wave runs on smoothly from one
        // chunk to the next.
        const auto value = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * (first + i) / kRate));
        for (int ch = 0; ch < channels; ++ch) out[i * channels + ch] = value;
    }
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pulsereel-recorder-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and is read as
    // the path only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Taking an error code keeps remove_all from throwing on a file system error inside the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

RecorderSettings ClipSettings(const std::filesystem::path& folder, int width, int height) {
    RecorderSettings settings;
    settings.width = width;
    settings.height = height;
    settings.outputPath = folder / "clip.mp4";
    return settings;
}

}  // namespace pulsereel::test
