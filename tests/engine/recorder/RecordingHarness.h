#pragma once
// Drives a recorder the way the engine does in an offline export: a frame
// counter as the clock, one camera input and one audio input committed every
// frame, then release in order and the main-thread queue drained until the
// recorder reports. Frames and sound come from the given generators.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/recorder/RecorderSettings.h"
#include "engine/render/Texture.h"

namespace pulsereel::test {

struct RecordingOutcome {
    std::optional<std::string> completedPath;  ///< set when the completion callback ran
    std::optional<std::string> error;          ///< set when the error callback ran
    int completions = 0;                       ///< completion callback runs
};

/// Fills frame n of the clip.
using FrameSource = std::function<void(std::int64_t n, PixelBuffer& frame)>;
/// Fills samples [first, first + count) per channel, interleaved.
using SoundSource = std::function<void(std::int64_t first, std::int64_t count, int channels, float* out)>;

/// Runs `frameCount` engine frames at `engineFrameRate` (0: the recording's
/// rate), committing a frame and its sound on each, finishes, and waits for the outcome.
RecordingOutcome Record(const RecorderSettings& settings, std::int64_t frameCount, const FrameSource& frames,
                        const SoundSource& sound, int engineFrameRate = 0);

/// Samples the audio tap has yielded before engine frame n at the given rates.
std::int64_t SamplesBefore(std::int64_t frame, int sampleRate, int frameRate);

// Generators.
void FillNoise(std::int64_t n, PixelBuffer& frame);     ///< a different random picture each frame
void FillGradient(std::int64_t n, PixelBuffer& frame);  ///< a smooth picture drifting with n
void FillTone(std::int64_t first, std::int64_t count, int channels, float* out);  ///< 440 Hz at 0.25

/// A fresh empty folder, removed (with what it holds) when destroyed.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    /// Names of what the folder holds, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

/// Settings for a small test clip in `folder`.
RecorderSettings ClipSettings(const std::filesystem::path& folder, int width = 160, int height = 96);

}  // namespace pulsereel::test
