/*
 * Stores samples cut to whole frames, with the channel count raised to at least 1 so the frame
 * division cannot be by zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <utility>

namespace pulsereel {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(std::max(channels, 1)),
      sampleRate_(std::max(sampleRate, 0)),
      frames_(static_cast<std::int64_t>(data_.size() / static_cast<std::size_t>(channels_))) {
    // Seven stereo samples give 3 frames, so 6 samples stay.
    data_.resize(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
}

}  // namespace pulsereel
