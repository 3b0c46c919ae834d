#pragma once
// The default song's master bus: a drive into a true-peak limiter, so the mix
// reaches a streaming loudness while its inter-sample peaks stay under a ceiling
// that leaves room for the overshoot of lossy coding.

#include "tools/content/song/Voices.h"

namespace pulsereel::song {

struct MasterSettings {
    double driveDb = 0;          ///< gain into the limiter, dB
    double ceiling = 1;          ///< largest true (inter-sample) peak out, full scale
    double lookahead = 0.0015;   ///< seconds the gain starts falling before a peak
    double release = 0.15;       ///< seconds for the gain to recover most of the way
};

/// Masters `mix` in place. Deterministic; reads the whole buffer, so the
/// lookahead costs no delay.
void Master(StereoBuffer& mix, const MasterSettings& settings);

/// The largest peak of `mix` between samples, estimated at four times its rate.
double TruePeak(const StereoBuffer& mix);

}  // namespace pulsereel::song
