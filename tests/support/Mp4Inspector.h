#pragma once
// Reads a recorded file back with libavformat and libavcodec for the tests:
// its streams, its packets' key flags and sizes, and its decoded pictures and
// sound.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace pulsereel::test {

struct VideoFacts {
    std::string codec;
    int width = 0;
    int height = 0;
    double frameRate = 0;  ///< average frames per second
    double duration = 0;   ///< seconds
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    std::vector<int> keyframes;  ///< indices of key packets in decode order
    int packets = 0;
    std::int64_t bytes = 0;  ///< sum of packet sizes
};

struct AudioFacts {
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;  ///< seconds
};

struct FileFacts {
    int videoStreams = 0;
    int audioStreams = 0;
    int otherStreams = 0;
    double duration = 0;  ///< seconds, of the container
    VideoFacts video;
    AudioFacts audio;
    bool indexAtFront = false;  ///< the moov box comes before the mdat box
};

struct DecodedPicture {
    double time = 0;                 ///< presentation time in seconds
    std::vector<std::uint8_t> yuv;   ///< the three planes, rows packed
    double meanLuma = 0;
};

struct DecodedSound {
    int sampleRate = 0;
    double start = 0;            ///< presentation time of the first sample, seconds
    std::vector<float> mono;     ///< first channel, contiguous from `start`
};

/// Throws std::runtime_error when the file cannot be read.
FileFacts Inspect(const std::filesystem::path& file);
std::vector<DecodedPicture> DecodePictures(const std::filesystem::path& file);
DecodedSound DecodeSound(const std::filesystem::path& file);

}  // namespace pulsereel::test
