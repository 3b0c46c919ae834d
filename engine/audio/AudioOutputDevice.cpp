/*
 * Passes mixed audio from Write to SDL's callback through a ring buffer. Write advances written_
 * and queued_, Fill consumes from written_ - queued_, and both do so under mutex_, as do the
 * position queries. Playback waits until the lead is queued, and waits again after running dry.
 * Without a device, only written_ moves.
 */
#include "engine/audio/AudioOutputDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace pulsereel {
namespace {

// Frames per device callback: about 21 ms at 48 kHz, small next to the lead.
constexpr Uint16 kDeviceBufferFrames = 1024;

}  // namespace

AudioOutputDevice::AudioOutputDevice(const AudioFormat& format)
    : channels_(ChannelCount(format.speakerMode)),
      sampleRate_(format.sampleRate),
      leadFrames_(static_cast<std::int64_t>(kOutputLeadSeconds * format.sampleRate)),
      maxQueueFrames_(static_cast<std::int64_t>(kOutputMaxQueueSeconds * format.sampleRate)),
      ringFrames_(RingFrames(format.sampleRate)),
      ring_(static_cast<std::size_t>(ringFrames_ * channels_)) {
    // On either failure device_ stays 0, which is what the other methods test to act as the null
    // output.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + "); mixing without a device");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = format.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = kDeviceBufferFrames;
    want.callback = &AudioOutputDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("Audio: cannot open the sound output (") + SDL_GetError() +
                     "); mixing without a device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused, so this is stored before the first callback can run.
    deviceBufferFrames_ = have.samples;
    Log::Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutputDevice::~AudioOutputDevice() {
    if (device_ == 0) return;
    // Closing comes first because it ends the callbacks, which use the ring and the mutex of this
    // object.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutputDevice::Write(std::span<const float> samples) {
    auto frames = static_cast<std::int64_t>(samples.size()) / channels_;
    std::lock_guard lock(mutex_);
    if (device_ == 0) {
        written_ += frames;
        return;
    }
    // Only the newest ring's worth can ever be played.
    const std::int64_t skip = std::max<std::int64_t>(0, frames - ringFrames_);
    // Skipped frames still count as written, so frame i stays in slot i % ringFrames_. With a
    // 96000-frame ring, a write of 100000 skips 4000.
    written_ += skip;
    frames -= skip;
    const float* in = samples.data() + skip * channels_;
    for (std::int64_t f = 0; f < frames;) {
        const std::int64_t slot = (written_ + f) % ringFrames_;
        // A run stops at the end of the ring, so a copy that wraps takes two passes.
        const std::int64_t run = std::min(frames - f, ringFrames_ - slot);
        std::memcpy(ring_.data() + slot * channels_, in + f * channels_,
                    static_cast<std::size_t>(run * channels_) * sizeof(float));
        f += run;
    }
    written_ += frames;
    // When the queue is full, new frames have overwritten the oldest unplayed ones; the cap moves
    // the read position past them.
    queued_ = std::min(queued_ + frames, ringFrames_);
}

std::int64_t AudioOutputDevice::playedFrames() const {
    std::lock_guard lock(mutex_);
    return written_ - queued_;
}

std::int64_t AudioOutputDevice::heardFrames() const {
    std::lock_guard lock(mutex_);
    if (device_ == 0) return written_;
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastTakenAt_).count();
    const auto elapsed = static_cast<std::int64_t>(since * sampleRate_);
    // If the last callback took 1024 frames from 48000 with a 1024-frame buffer, 10 ms later this
    // gives 48000 - 1024 + 480 = 47456. The min stops the position at 49024, the end of what was
    // taken, when no further callback comes.
    const std::int64_t heard = lastTaken_ - deviceBufferFrames_ + std::min(elapsed, deviceBufferFrames_ + lastTakenCount_);
    return std::max<std::int64_t>(0, heard);
}

std::int64_t AudioOutputDevice::underruns() const {
    std::lock_guard lock(mutex_);
    return underruns_;
}

void AudioOutputDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<AudioOutputDevice*>(self);
    device->Fill(reinterpret_cast<float*>(stream),
                 length / static_cast<int>(sizeof(float)) / device->channels_);
}

void AudioOutputDevice::Fill(float* out, std::int64_t frames) {
    std::int64_t played = 0;
    {
        std::lock_guard lock(mutex_);
        if (priming_ && queued_ >= leadFrames_) priming_ = false;
        if (!priming_) {
            // Shrinking queued_ moves the read position forward, dropping the oldest frames. At 48
            // kHz, a queue above 24000 frames falls to 9600.
            if (queued_ > maxQueueFrames_) queued_ = leadFrames_;
            played = std::min(frames, queued_);
            for (std::int64_t f = 0; f < played;) {
                const std::int64_t slot = (written_ - queued_ + f) % ringFrames_;
                const std::int64_t run = std::min(played - f, ringFrames_ - slot);
                std::memcpy(out + f * channels_, ring_.data() + slot * channels_,
                            static_cast<std::size_t>(run * channels_) * sizeof(float));
                f += run;
            }
            lastTaken_ = written_ - queued_;
            lastTakenCount_ = played;
            lastTakenAt_ = std::chrono::steady_clock::now();
            queued_ -= played;
            if (played < frames) {
                // One short callback counts as one underrun; the silent ones that follow while the
                // lead refills are not counted.
                priming_ = true;
                ++underruns_;
            }
        }
    }
    // Silences whatever was not filled, which is the whole buffer while priming since played is
    // still 0. It touches only SDL's buffer, so it needs no lock.
    std::fill(out + played * channels_, out + frames * channels_, 0.0f);
}

}  // namespace pulsereel
