#include "engine/recorder/RecorderSettings.h"

#include <algorithm>
#include <array>

#include "engine/recorder/RecorderError.h"

namespace pulsereel {
namespace {

// Bounds the memory of the frame queue (four frames of 4096 x 4096 RGBA are
// 256 MiB) while leaving room far above the 720 x 1280 export.
constexpr int kMaxDimension = 4096;
constexpr int kMaxFrameRate = 120;
// Beyond a minute between keyframes a player cannot seek in a short video.
constexpr int kMaxKeyframeIntervalSeconds = 60;
// More threads than any machine the app runs on has cores.
constexpr int kMaxThreads = 64;
constexpr std::int64_t kMaxVideoBitrate = 200'000'000;  // far above any H.264 level the export uses
// The sampling rates an AAC stream can signal.
constexpr std::array kAacSampleRates = {96000, 88200, 64000, 48000, 44100, 32000,
                                        24000, 22050, 16000, 12000, 11025, 8000};

void Refuse(const std::string& what) { throw RecorderError("recorder settings refused: " + what); }

}  // namespace

void ValidateRecorderSettings(const RecorderSettings& s) {
    if (s.width <= 0 || s.height <= 0 || s.width > kMaxDimension || s.height > kMaxDimension)
        Refuse("size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is out of range");
    if (s.width % 2 != 0 || s.height % 2 != 0)
        Refuse("size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
               " is odd; H.264 4:2:0 needs even width and height");
    if (s.frameRate <= 0 || s.frameRate > kMaxFrameRate)
        Refuse("frame rate " + std::to_string(s.frameRate) + " is out of range");
    if (std::find(kAacSampleRates.begin(), kAacSampleRates.end(), s.audioSampleRate) == kAacSampleRates.end())
        Refuse("audio sample rate " + std::to_string(s.audioSampleRate) + " Hz is not one AAC takes");
    if (s.audioChannels != 1 && s.audioChannels != 2)
        Refuse("audio channel count " + std::to_string(s.audioChannels) + " is not 1 or 2");
    if (s.videoBitrate <= 0 || s.videoBitrate > kMaxVideoBitrate)
        Refuse("video bitrate " + std::to_string(s.videoBitrate) + " is out of range");
    if (s.keyframeIntervalSeconds <= 0 || s.keyframeIntervalSeconds > kMaxKeyframeIntervalSeconds)
        Refuse("keyframe interval " + std::to_string(s.keyframeIntervalSeconds) + " s is out of range");
    if (s.outputPath.filename().empty()) Refuse("output path \"" + s.outputPath.string() + "\" names no file");
    if (s.encoderThreads < 0 || s.encoderThreads > kMaxThreads) Refuse("thread counts are out of range");
}

}  // namespace pulsereel
