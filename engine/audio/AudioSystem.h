#pragma once
// The listener's side of the engine's audio: it owns the sources, mixes them through
// their mixer groups into the output mix, keeps the spectrum of that mix, feeds the
// output device (realtime) and taps one source for the recorder. Pulled by the caller:
// nothing happens between calls to AdvanceTo. Main thread only.
//
// Once per frame the frame loop calls AdvanceTo with its unscaled clock (frameCount / 30
// in offline mode, so every run mixes the same samples), then the spectrum sampler reads
// GetLoudestSpectrumSince and the recorder takes TakeTapped, stamped by the same clock.
//
// Offline, the mix runs one frame ahead of the clock (the look-ahead): the frame drawn at
// clock t is shown over [t, t + 1/30) of the recording, so it must hear that sound, which
// is mixed at the start of its frame. The recorder's tap still starts at the clock.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioOutputDevice.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/SpectrumAnalyzer.h"

namespace pulsereel {

/// Longest the recorder may leave tapped samples untaken; older ones are dropped.
inline constexpr double kMaxTapBacklogSeconds = 10.0;

struct AudioSystemConfig {
    AudioFormat format;     ///< output rate and speaker mode (default 48000 Hz stereo)
    bool realtime = false;  ///< play through the output device (default false: offline, no device)
    double lookAheadSeconds = 0;  ///< how far the mix runs ahead of the clock (default 0; offline: a frame)
};

class AudioSystem {
public:
    static constexpr int kSpectrumBins = SpectrumAnalyzer::kBinCount;

    explicit AudioSystem(const AudioSystemConfig& config = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    int outputSampleRate() const { return format_.sampleRate; }
    SpeakerMode speakerMode() const { return format_.speakerMode; }
    const AudioFormat& format() const { return format_; }

    /// A new stopped source; it lives until DestroySource or the end of the system.
    SoundSource& CreateSource();
    void DestroySource(SoundSource& source);

    /// Mixes every source up to sample frame round(clockSeconds * rate) of the unscaled
    /// clock plus the look-ahead; a clock that does not move forward mixes nothing.
    void AdvanceTo(double clockSeconds);
    /// Frames mixed so far; the mix's own clock.
    std::int64_t mixedFrames() const { return mixed_; }
    std::int64_t lookAheadFrames() const { return lookAhead_; }

    /// The mix frame the listener hears up to now: offline everything mixed (the look-ahead
    /// included); realtime what comes out of the speaker, the device's latency included.
    std::int64_t heardFrames() const;
    /// Spectrum of the 256 samples of channel 0 of the output mix just before heardFrames();
    /// the scale is documented in SpectrumAnalyzer.h. Allocation-free.
    void GetSpectrumData(std::span<float, kSpectrumBins> bins);
    /// Spectrum of the window, among those heard after mix frame `since` (see
    /// SpectrumAnalyzer::StrongestLowBandWindow), whose low band is strongest; with nothing
    /// new, of the window just before heardFrames(). Returns heardFrames(), the `since` of
    /// the next call. Allocation-free.
    std::int64_t GetLoudestSpectrumSince(std::int64_t since, std::span<float, kSpectrumBins> bins);

    /// Chooses the source the recorder hears (null: none). From the clock on, every mixed
    /// frame yields one frame of that source's own output (after its volume and mute,
    /// before its mixer group), silence while it does not play. The look-ahead already
    /// mixed counts as silence: the export starts its song in the frame it starts
    /// recording, so the song was not playing then. With `silenceInMix` the source is left
    /// out of the listener's mix while it is tapped.
    void SetTapSource(const SoundSource* source, bool silenceInMix = false);
    /// Appends the tapped frames not taken yet to `out` (interleaved, output channels) and
    /// returns the mix frame of the first one, which is its clock stamp times the rate.
    std::int64_t TakeTapped(std::vector<float>& out);

    /// Moves between realtime and offline mid-run (the engine's clock changed mode):
    /// the output device opens or closes and the look-ahead follows `config`; the
    /// format stays, and so do the sources and the mix's clock.
    void Reconfigure(const AudioSystemConfig& config);

    /// The realtime output; null in offline mode.
    const AudioOutputDevice* outputDevice() const { return device_.get(); }

private:
    void MixBlock(std::int64_t frames);
    /// Channel 0 of mix frames first, first + 1, ... into `out`; 0 for frames not kept.
    void ReadHistory(std::int64_t first, std::span<float> out) const;

    AudioFormat format_;
    int channels_;
    std::vector<std::unique_ptr<SoundSource>> sources_;
    std::unique_ptr<AudioOutputDevice> device_;
    std::int64_t deviceOrigin_ = 0;  // the mix frame the device's first sample is
    std::int64_t mixed_ = 0;
    std::int64_t lookAhead_ = 0;

    std::vector<float> mixBlock_;
    std::vector<float> sourceBlock_;
    std::vector<float> history_;  // channel 0 of the mix; frame i in slot i % size
    std::array<float, SpectrumAnalyzer::kWindowSize> window_{};
    std::vector<float> heard_;  // the span compared for the loudest window, oldest first
    SpectrumAnalyzer analyzer_;

    const SoundSource* tapSource_ = nullptr;
    bool tapSilenced_ = false;
    std::vector<float> tapped_;
    std::int64_t tapStart_ = 0;
};

}  // namespace pulsereel
