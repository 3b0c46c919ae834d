/*
 * Mixes the sources block by block up to a target frame and feeds the result to the output device
 * and to a ring of channel 0 for the spectrum, while one tapped source's own output collects in a
 * backlog. mixed_ is the shared clock: history slots, the device's origin and the tap's start are
 * all counted in its frames. AdvanceTo moves it forward, and the spectrum and tap calls read what
 * that left behind.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace pulsereel {
namespace {

// Frames mixed per pass: keeps the scratch buffers small and fixed whatever the frame time.
constexpr std::int64_t kMixBlockFrames = 1024;

}  // namespace

AudioSystem::AudioSystem(const AudioSystemConfig& config)
    : format_(config.format),
      channels_(ChannelCount(config.format.speakerMode)),
      lookAhead_(static_cast<std::int64_t>(std::llround(config.lookAheadSeconds * config.format.sampleRate))),
      mixBlock_(static_cast<std::size_t>(kMixBlockFrames * channels_)),
      sourceBlock_(mixBlock_.size()) {
    if (config.realtime) device_ = std::make_unique<AudioOutputDevice>(format_);
    // The device plays up to a ring behind the mix and the spectrum must still see it; a
    // ring's worth is also the most the loudest window is looked for in.
    const std::int64_t span = AudioOutputDevice::RingFrames(format_.sampleRate) + lookAhead_;
    // The extra window gives even the oldest position in the span a full 256 samples to analyze.
    history_.assign(static_cast<std::size_t>(span + SpectrumAnalyzer::kWindowSize), 0.0f);
    heard_.assign(history_.size(), 0.0f);
}

AudioSystem::~AudioSystem() = default;

SoundSource& AudioSystem::CreateSource() {
    return *sources_.emplace_back(std::make_unique<SoundSource>(format_));
}

void AudioSystem::DestroySource(SoundSource& source) {
    // The tap holds a bare pointer, so it is cleared before the source is freed; samples not yet
    // taken are discarded with it.
    if (tapSource_ == &source) SetTapSource(nullptr);
    std::erase_if(sources_, [&](const auto& s) { return s.get() == &source; });
}

void AudioSystem::AdvanceTo(double clockSeconds) {
    // At 48000 Hz with a look-ahead of 1600 frames, clock 0.5 gives 24000 + 1600 = 25600, which
    // from an empty mix is 25 blocks of 1024.
    const double target = std::round(clockSeconds * format_.sampleRate) + static_cast<double>(lookAhead_);
    // The negated comparison also returns for a NaN clock, before the cast to an integer.
    if (!(target > static_cast<double>(mixed_))) return;
    auto end = static_cast<std::int64_t>(target);
    while (mixed_ < end) MixBlock(std::min(kMixBlockFrames, end - mixed_));
}

void AudioSystem::MixBlock(std::int64_t frames) {
    const auto count = static_cast<std::size_t>(frames * channels_);
    const std::span<float> mix(mixBlock_.data(), count);
    const std::span<float> own(sourceBlock_.data(), count);
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (const auto& source : sources_) {
        // A tapped source is rendered even while stopped: Render then writes silence, which keeps
        // the tap at one frame per mixed frame.
        const bool tapped = source.get() == tapSource_;
        if (!source->isPlaying() && !tapped) continue;
        source->Render(own);
        if (tapped) {
            // The capacity reserved in SetTapSource doubles as the backlog limit, so the insert
            // below stays within storage already allocated.
            const std::size_t limit = tapped_.capacity();
            if (tapped_.size() + count > limit) {
                // Nobody took the samples for a long while: keep the newest.
                const std::size_t drop = tapped_.size() + count - limit;
                tapped_.erase(tapped_.begin(), tapped_.begin() + static_cast<std::ptrdiff_t>(drop));
                // The stamp moves with the dropped samples, so what remains keeps its place on the
                // mix clock: 2048 stereo samples dropped move it by 1024 frames.
                tapStart_ += static_cast<std::int64_t>(drop) / channels_;
                Log::Warning("Audio: recorder tap overflowed; oldest samples dropped");
            }
            tapped_.insert(tapped_.end(), own.begin(), own.end());
            if (tapSilenced_) continue;
        }
        const float gain = source->outputAudioMixerGroup ? source->outputAudioMixerGroup->gain() : 1.0f;
        if (gain == 0.0f) continue;
        for (std::size_t i = 0; i < count; ++i) mix[i] += own[i] * gain;
    }
    const auto historySize = static_cast<std::int64_t>(history_.size());
    for (std::int64_t f = 0; f < frames; ++f) {
        history_[static_cast<std::size_t>((mixed_ + f) % historySize)] = mix[static_cast<std::size_t>(f * channels_)];
    }
    if (device_) device_->Write(mix);
    mixed_ += frames;
}

std::int64_t AudioSystem::heardFrames() const {
    // deviceOrigin_ turns the device's own count into mix frames: origin 48000 and 4800 heard give
    // 52800, capped at what has been mixed.
    return device_ ? std::min(deviceOrigin_ + device_->heardFrames(), mixed_) : mixed_;
}

void AudioSystem::Reconfigure(const AudioSystemConfig& config) {
    // mixed_ never steps back, so after a shorter look-ahead AdvanceTo mixes nothing until the
    // clock's target passes it again.
    lookAhead_ = static_cast<std::int64_t>(std::llround(config.lookAheadSeconds * format_.sampleRate));
    if (!config.realtime) {
        device_.reset();
    } else if (!device_) {
        device_ = std::make_unique<AudioOutputDevice>(format_);
        deviceOrigin_ = mixed_;
    }
}

void AudioSystem::ReadHistory(std::int64_t first, std::span<float> out) const {
    const auto historySize = static_cast<std::int64_t>(history_.size());
    // Early in a run `first` can be negative; the bound at 0 keeps such frames away from the
    // modulo, whose result would be negative too.
    const std::int64_t oldest = std::max<std::int64_t>(0, mixed_ - historySize);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t frame = first + static_cast<std::int64_t>(i);
        out[i] = frame >= oldest && frame < mixed_ ? history_[static_cast<std::size_t>(frame % historySize)] : 0.0f;
    }
}

void AudioSystem::GetSpectrumData(std::span<float, kSpectrumBins> bins) {
    ReadHistory(heardFrames() - SpectrumAnalyzer::kWindowSize, window_);
    analyzer_.Analyze(window_, bins);
}

std::int64_t AudioSystem::GetLoudestSpectrumSince(std::int64_t since, std::span<float, kSpectrumBins> bins) {
    const std::int64_t end = heardFrames();
    const auto window = static_cast<std::int64_t>(SpectrumAnalyzer::kWindowSize);
    // A `since` at or past the end gives 0, and a long gap is cut so that fresh + window fits
    // heard_. With end 10000 and since 9200, fresh is 800 and 1056 samples are read from frame
    // 8944.
    const std::int64_t fresh = std::clamp<std::int64_t>(end - since, 0, static_cast<std::int64_t>(heard_.size()) - window);
    const std::span<float> span(heard_.data(), static_cast<std::size_t>(fresh + window));
    ReadHistory(end - fresh - window, span);
    const std::size_t start = analyzer_.StrongestLowBandWindow(span, static_cast<std::size_t>(fresh));
    analyzer_.Analyze(span.subspan(start).first<SpectrumAnalyzer::kWindowSize>(), bins);
    return end;
}

void AudioSystem::SetTapSource(const SoundSource* source, bool silenceInMix) {
    tapSource_ = source;
    tapSilenced_ = source != nullptr && silenceInMix;
    tapped_.clear();
    // With 25600 frames mixed and a look-ahead of 1600, the tap starts at frame 24000 and is
    // prefilled with 1600 silent frames, so its end lines up with mixed_.
    tapStart_ = std::max<std::int64_t>(0, mixed_ - lookAhead_);
    if (source) {
        tapped_.reserve(static_cast<std::size_t>(kMaxTapBacklogSeconds * format_.sampleRate) *
                        static_cast<std::size_t>(channels_));
        tapped_.assign(static_cast<std::size_t>((mixed_ - tapStart_) * channels_), 0.0f);
    } else {
        tapped_.shrink_to_fit();
    }
}

std::int64_t AudioSystem::TakeTapped(std::vector<float>& out) {
    const std::int64_t start = tapStart_;
    out.insert(out.end(), tapped_.begin(), tapped_.end());
    tapStart_ += static_cast<std::int64_t>(tapped_.size()) / channels_;
    // clear keeps the capacity, which MixBlock reads as the backlog limit; moving the vector out
    // instead would lose it.
    tapped_.clear();
    return start;
}

}  // namespace pulsereel
