#pragma once
// The arrangement of the default song: 120 BPM in A minor over Am-F-C-G, an
// intro of kick, hats and pad, two verses with snare, bass and a plucked melody,
// a two-bar break without snare and melody, a last verse and a ringing end chord.
// The bass and the pad duck under each kick, so the low band peaks on the kicks.

#include <vector>

#include "tools/content/song/Voices.h"

namespace pulsereel::song {

struct Song {
    StereoBuffer mix;            ///< the master, peaking at kPeakLevel
    std::vector<double> kicks;   ///< kick onsets, seconds from the start
    double bpm = 0;              ///< beats per minute
};

/// Master peak: -1.9 dBFS, room for the overshoot of lossy coding.
inline constexpr double kPeakLevel = 0.8;

/// Renders the whole song at `sampleRate`. Deterministic.
Song RenderDefaultSong(int sampleRate);

}  // namespace pulsereel::song
