#pragma once
// One song through the real engine offline: an AudioSource playing it, the
// screen's AudioSpectrum sampler with a gain, and a beat effect with a threshold,
// frame by frame at a fixed rate; then its beats scored against the song's kicks.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "module/effects/AudioSpectrum.h"

namespace pulsereel::calibration {

struct BeatRunSettings {
    double framesPerSecond = 30;  ///< the export's rate (default 30); the editor's window runs at 60
    float specturmMultipler = 0;  ///< the sampler's gain (no default)
    float bias = 0;               ///< the effect's threshold (no default)
    LowBandReading reading;       ///< what the sampler publishes (default: the low band's level)
};

struct BeatRun {
    std::vector<double> beats;     ///< song position of each beat, seconds
    std::vector<float> lowBand;    ///< bin 0 of the spectrum, one per frame
};

/// Plays `clip` once from its start to its end.
BeatRun RunBeats(const AudioClipPtr& clip, const BeatRunSettings& settings);

/// A beat and a kick this close (seconds) belong together.
inline constexpr double kKickTolerance = 0.1;

struct BeatScore {
    double beatsPerSecond = 0;  ///< beats of the run over its length
    double kicksPerSecond = 0;  ///< kicks of the song over the same length
    double kicksHit = 0;      ///< share of kicks with a beat within kKickTolerance
    double beatsOffKick = 0;  ///< share of beats with no kick within kKickTolerance
    double kicksInAFrame = 0; ///< share of kicks with a beat heard from a frame before to a frame after it
};

/// `beats` are the starts of what their frames heard; `framesPerSecond` sets kicksInAFrame's window.
BeatScore Score(const std::vector<double>& beats, const std::vector<double>& kicks, double seconds,
                double framesPerSecond = 30);

}  // namespace pulsereel::calibration
