#pragma once
// Plays the mix through SDL2's audio output. The main thread hands over what it has
// mixed; SDL's callback thread plays it after a short lead, so a slow frame is covered
// by the samples already queued. When no output device can be opened (a machine
// without sound, CI) it is a null output: what is handed over counts as played at once.

#include <SDL2/SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace pulsereel {

/// Queued audio the device starts from and falls back to after running dry: a frame
/// may be this late before the sound breaks up. It is also the sound's latency.
inline constexpr double kOutputLeadSeconds = 0.2;
/// More queued than this (the device ran slow, or the clock jumped) is cut back to the
/// lead, so the sound never drifts far behind the picture.
inline constexpr double kOutputMaxQueueSeconds = 0.5;
/// Room for a clock jump of this much in one frame; the oldest samples go first.
inline constexpr double kOutputRingSeconds = 2.0;

class AudioOutputDevice {
public:
    explicit AudioOutputDevice(const AudioFormat& format);
    ~AudioOutputDevice();
    AudioOutputDevice(const AudioOutputDevice&) = delete;
    AudioOutputDevice& operator=(const AudioOutputDevice&) = delete;

    /// True when a real device plays the sound; false for the null output.
    bool isOpen() const { return device_ != 0; }
    /// Main thread: appends mixed interleaved frames, which follow the previous ones.
    void Write(std::span<const float> samples);
    /// Number of mixed frames the device has taken so far (its play position in the mix).
    std::int64_t playedFrames() const;
    /// The mix frame coming out of the speaker now: what the device took last, less its
    /// own buffer, which the hardware plays before it, plus the time since it took it.
    /// Never past what was taken. Equal to playedFrames() for the null output.
    std::int64_t heardFrames() const;
    /// Times the device ran dry and played silence (for diagnostics).
    std::int64_t underruns() const;

    static std::int64_t RingFrames(int sampleRate) { return static_cast<std::int64_t>(kOutputRingSeconds * sampleRate); }

private:
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(float* out, std::int64_t frames);

    int channels_;
    int sampleRate_;
    std::int64_t leadFrames_;
    std::int64_t maxQueueFrames_;
    std::int64_t ringFrames_;
    SDL_AudioDeviceID device_ = 0;
    std::int64_t deviceBufferFrames_ = 0;  // the hardware's share of the latency

    mutable std::mutex mutex_;  // guards what follows; held for a copy at most
    std::vector<float> ring_;   // frame i of the mix lives in slot i % ringFrames_
    std::int64_t written_ = 0;  // frames of the mix handed over
    std::int64_t queued_ = 0;   // of those, not played yet: [written_ - queued_, written_)
    bool priming_ = true;       // waiting for the lead before playing
    std::int64_t underruns_ = 0;
    std::int64_t lastTaken_ = 0;  // mix frame of the first frame the last callback took
    std::int64_t lastTakenCount_ = 0;
    std::chrono::steady_clock::time_point lastTakenAt_{};
};

}  // namespace pulsereel
