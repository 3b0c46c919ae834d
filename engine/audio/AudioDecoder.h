#pragma once
// Turns the bytes of a song file (MP3, AAC/M4A, Ogg Vorbis, Opus, FLAC, WAV and the
// other audio formats FFmpeg reads) into an AudioClip at the engine's output format.
// Runs on any thread; never opens anything but the one file it is given.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"

namespace pulsereel {

/// Longest song we decode: a 20-minute track plus headroom. At 48 kHz stereo float this
/// is about 580 MB of PCM, which is the memory we are willing to spend on one song.
inline constexpr double kMaxClipSeconds = 25.0 * 60.0;
/// Largest input we read, so a huge or endless file cannot keep the decoder busy: a
/// 25-minute 96 kHz 24-bit stereo WAV is about 860 MB.
inline constexpr std::int64_t kMaxAudioFileBytes = std::int64_t{2} << 30;

struct AudioDecodeResult {
    AudioClipPtr clip;   ///< the decoded clip, null on failure
    std::string error;   ///< why there is no clip; empty on success
};

/// Decodes the regular file at `path` (its bytes are used as given; no URL parsing).
/// The clip is resampled to `format` and named after the file name.
AudioDecodeResult DecodeAudioFile(const std::filesystem::path& path, const AudioFormat& format,
                                  std::stop_token stop = {});

/// Same for a file already in memory (used by the fuzzer and for embedded sounds).
AudioDecodeResult DecodeAudioBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const AudioFormat& format, std::stop_token stop = {});

}  // namespace pulsereel
