#pragma once
// What an MP4 recording is made of: picture size and rate, audio format,
// bitrate, keyframe spacing and where the file goes, plus the encoder tuning
// chosen by measurement (bench/recorder).

#include <cstdint>
#include <filesystem>
#include <string>

namespace pulsereel {

/// The export's video bitrate: 960 x 540 x 11.4 bits per second.
inline constexpr std::int64_t kExportVideoBitrate = 5'909'760;

/// x264 preset of every export. With one x264 thread, 720x1280 exports at
/// about 7 times realtime with ultrafast, 3 times with superfast and 1.4 times
/// with veryfast (bench/recorder); the export bitrate is generous enough that
/// the better compression of the slower presets is not worth it.
inline constexpr const char* kDefaultEncoderPreset = "ultrafast";

struct RecorderSettings {
    int width = 0;                                       ///< pixels, even, no default
    int height = 0;                                      ///< pixels, even, no default
    int frameRate = 30;                                  ///< frames per second
    int audioSampleRate = 48000;                         ///< Hz, one the AAC encoder takes
    int audioChannels = 2;                               ///< 1 (mono) or 2 (stereo)
    std::int64_t videoBitrate = kExportVideoBitrate;     ///< bits per second
    int keyframeIntervalSeconds = 3;                     ///< seconds between keyframes
    std::filesystem::path outputPath;                    ///< final file path; its folder must exist
    std::string encoderPreset = kDefaultEncoderPreset;   ///< x264 preset name
    /// x264 threads, default 1; 0 lets x264 choose. More are faster, but x264's
    /// threads hold the rate buffer by timing, so two runs of the same input
    /// would differ; one thread already encodes the export 7 times faster than realtime.
    int encoderThreads = 1;
};

/// Throws RecorderError naming the first setting that cannot be recorded.
void ValidateRecorderSettings(const RecorderSettings& settings);

}  // namespace pulsereel
