#pragma once
// A decoded sound: interleaved float PCM with its rate and channel count.
// Clips are immutable once made and shared between the sources that play them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pulsereel {

class AudioClip {
public:
    /// Takes interleaved samples; a trailing partial frame is dropped.
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    /// Length in sample frames (one sample per channel).
    std::int64_t samples() const { return frames_; }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    /// Interleaved samples, channels() per frame, full scale -1..1.
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int sampleRate_;
    std::int64_t frames_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pulsereel
