#pragma once
// Writes short test songs: a sine tone encoded in-process with FFmpeg's encoders into
// the containers users' songs come in, so no fixture is ever downloaded or checked in.

#include <filesystem>
#include <span>
#include <string>

namespace pulsereel::test {

struct ToneFileKind {
    const char* name;     ///< label for test output, e.g. "MP3"
    const char* muxer;    ///< FFmpeg muxer, e.g. "mp3", "ipod"
    const char* encoder;  ///< FFmpeg encoder, e.g. "libmp3lame"
    const char* extension;
    int sampleRate;       ///< rate the file is written at
};

inline constexpr ToneFileKind kMp3{"MP3", "mp3", "libmp3lame", ".mp3", 44100};
inline constexpr ToneFileKind kM4a{"M4A", "ipod", "aac", ".m4a", 44100};
inline constexpr ToneFileKind kOggVorbis{"OggVorbis", "ogg", "libvorbis", ".ogg", 44100};
inline constexpr ToneFileKind kOpus{"Opus", "ogg", "libopus", ".opus", 48000};
inline constexpr ToneFileKind kFlac{"FLAC", "flac", "flac", ".flac", 44100};
inline constexpr ToneFileKind kWav{"WAV", "wav", "pcm_s16le", ".wav", 22050};

/// Encodes interleaved samples (at kind.sampleRate) into `path`. Throws std::runtime_error on failure.
void WriteSongFile(const std::filesystem::path& path, const ToneFileKind& kind, std::span<const float> interleaved,
                   int channels);

/// Encodes `seconds` of a sine at `frequency` Hz (amplitude 0.5) into `path`; with
/// `noise` a quiet pseudo-random hiss is added so encoders cannot coast on silence.
/// Throws std::runtime_error on failure.
void WriteToneFile(const std::filesystem::path& path, const ToneFileKind& kind, double seconds,
                   int channels = 2, double frequency = 440.0, bool noise = false);

/// `bytes` with `count` of them from `at` on overwritten by a fixed noise: a file spoiled in place.
std::string Spoiled(std::string bytes, std::size_t at, std::size_t count);

}  // namespace pulsereel::test
