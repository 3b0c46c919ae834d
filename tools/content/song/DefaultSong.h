#pragma once
// The arrangement of the default song: 120 BPM in A minor over Am-F-C-G, an
// intro of kick, hats, pad and arpeggio, two verses with snare, bass and a plucked
// melody, a two-bar break without snare and melody, a last verse and a ringing end
// chord, mastered through a true-peak limiter. Between the kicks the bass, the
// pumping pad, the arpeggio and the open hats fill the bar; they duck under each
// kick, so the low band still peaks on the kicks.

#include <vector>

#include "tools/content/song/Voices.h"

namespace pulsereel::song {

struct Song {
    StereoBuffer mix;            ///< the master, its true peak at most kTruePeakCeiling
    std::vector<double> kicks;   ///< kick onsets, seconds from the start
    double bpm = 0;              ///< beats per minute
};

/// The master's true-peak ceiling: -2 dBTP; coding the AAC file adds up to about 0.5 dB, so it stays under -1 dBTP.
inline constexpr double kTruePeakCeiling = 0.794;

/// Renders the whole song at `sampleRate`. Deterministic.
Song RenderDefaultSong(int sampleRate);

}  // namespace pulsereel::song
