/*
 * Plays one clip as a small state machine: the control calls set state_ and position_, and Render
 * turns them into samples and advances. Between calls position_ stays below the length of a
 * non-empty clip, so each pass of Render's loop takes at least one frame and the loop ends.
 */
#include "engine/audio/SoundSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace pulsereel {

SoundSource::SoundSource(const AudioFormat& output) : output_(output) {}

void SoundSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    // Stopping here means Playing is reached only through Play's checks on the current clip, which
    // Render relies on when it dereferences clip_.
    Stop();
}

void SoundSource::Play() {
    if (!clip_ || clip_->samples() == 0) return;
    // Render copies frame for frame without resampling, so a 44100 Hz clip on a 48000 Hz output
    // would run about 9% fast.
    if (clip_->frequency() != output_.sampleRate) {
        Log::Warning("Audio: clip " + clip_->name() + " is at " + std::to_string(clip_->frequency()) +
                     " Hz, not the output's " + std::to_string(output_.sampleRate) + " Hz; not played");
        return;
    }
    if (state_ == State::Playing) position_ = 0;
    state_ = State::Playing;
}

void SoundSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void SoundSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void SoundSource::Stop() {
    state_ = State::Stopped;
    position_ = 0;
}

double SoundSource::time() const {
    return clip_ && clip_->frequency() > 0 ? static_cast<double>(position_) / clip_->frequency() : 0.0;
}

void SoundSource::SetTime(double seconds) {
    // Written as a negation so that NaN rewinds to 0 along with zero and negative times.
    if (!clip_ || clip_->samples() == 0 || !(seconds > 0.0)) {
        position_ = 0;
        return;
    }
    const double frame = std::floor(seconds * clip_->frequency());
    // A 48000-frame clip at 48000 Hz set to 1.0 s lands on frame 47999, leaving Render a frame to
    // take.
    position_ = frame >= static_cast<double>(clip_->samples()) ? clip_->samples() - 1 : static_cast<std::int64_t>(frame);
}

void SoundSource::Render(std::span<float> out) {
    const int channels = ChannelCount(output_.speakerMode);
    const auto frames = static_cast<std::int64_t>(out.size()) / channels;
    const float gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    std::int64_t done = 0;
    while (done < frames && state_ == State::Playing) {
        // With 1024 frames wanted and 300 left in a long looping clip, the first pass takes 300
        // and the second 724 from the start.
        const std::int64_t take = std::min(frames - done, clip_->samples() - position_);
        const int clipChannels = clip_->channels();
        const float* in = clip_->data().data() + position_ * clipChannels;
        float* dst = out.data() + done * channels;
        for (std::int64_t f = 0; f < take; ++f, in += clipChannels, dst += channels) {
            if (clipChannels == channels) {
                for (int c = 0; c < channels; ++c) dst[c] = in[c] * gain;
            } else if (channels == 1) {
                float sum = 0.0f;
                for (int c = 0; c < clipChannels; ++c) sum += in[c];
                // Averaging rather than summing keeps a full-scale clip within full scale in mono.
                dst[0] = sum / static_cast<float>(clipChannels) * gain;
            } else {
                // Clip channels repeat across the output: mono reaches every speaker, and stereo
                // into four channels goes 0, 1, 0, 1.
                for (int c = 0; c < channels; ++c) dst[c] = in[c % clipChannels] * gain;
            }
        }
        done += take;
        position_ += take;
        if (position_ == clip_->samples()) {
            position_ = 0;
            if (!loop) state_ = State::Stopped;
        }
    }
    std::fill(out.begin() + done * channels, out.end(), 0.0f);
}

}  // namespace pulsereel
