#pragma once
// Where a song's beats are, found once on the whole song for automatic sensitivity and
// cuts on the beat (AutoBeat.h).
//
// The onset strength: the song in windows of the sampler's size laid end to end; the
// whole spectrum's rise in log amplitude (snares, hats, chords; each bin's power averaged
// over 21 ms first) and the rise of the low band's envelope in amplitude (kicks, which a
// held bass note would hide in log), each in its own standard deviations and added, the
// low band weighing more so that the hats between the kicks do not take the beat; less
// the mean of the surrounding second, so a loud passage does not count as one long onset.
//
// The tempo: the autocorrelation of that strength read as a comb (a lag scores with its
// multiples, two to four periods on, and a fifth as much with its half, which tells a
// beat from its half, its double or one and a half of it), times
// a prior that peaks at 120 BPM and falls away over an octave or two on either side.
//
// The beats: by dynamic programming at the window's resolution (5 ms at 48 kHz, far finer
// than a frame), the path through the strength whose steps keep close to the period,
// each step's cost growing with the square of its log-ratio to the period, so the
// tempo may drift a little where the song's does. Where the onsets halfway between
// those beats are nearly as strong as the beats, the tempo was an octave low: the path
// is found again at half the period, unless that is faster than 180 BPM (then the
// halves are eighths: hats on the off-beat).

#include <span>
#include <vector>

namespace pulsereel {

struct TrackedBeats {
    double beatsPerMinute = 0;     ///< the tempo found (0: none, e.g. silence)
    std::vector<double> beats;     ///< song seconds of each beat, ascending
    std::vector<float> strengths;  ///< each beat's onset strength, in the song's standard deviations
};

/// The beats of `mono` (one channel, `sampleRate` samples a second). Takes no engine and
/// may run on any thread; a few tens of milliseconds for a three-minute song.
TrackedBeats TrackSongBeats(std::span<const float> mono, int sampleRate);

}  // namespace pulsereel
