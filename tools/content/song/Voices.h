#pragma once
// The instruments of the default song: each voice adds one note or hit into a
// stereo buffer at a start time. Pure synthesis in double precision with a seeded
// noise source, so the same arrangement always gives the same samples.

#include <span>
#include <vector>

#include "engine/core/Random.h"

namespace pulsereel::song {

/// Two channels of mix-bus samples at one rate.
struct StereoBuffer {
    int sampleRate = 48000;     ///< Hz
    std::vector<double> left;   ///< full scale -1..1
    std::vector<double> right;  ///< full scale -1..1

    StereoBuffer(int rate, double seconds);
    std::size_t Frames() const { return left.size(); }
    /// Adds `value` at frame `index` with a constant-power pan (-1 left .. 1 right); ignores frames outside.
    void Add(std::size_t index, double value, double pan = 0);
    /// Adds `other` times `gain` frame by frame.
    void Mix(const StereoBuffer& other, double gain = 1);
};

/// Hertz of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi);

class Voices {
public:
    explicit Voices(std::uint64_t seed) : noise_(seed) {}

    /// A pitched-down sine body (165 Hz falling to 48 Hz) with a short bright click.
    void Kick(StereoBuffer& out, double start, double level);
    /// A tone pair around 190 Hz under a band of noise, slightly wide.
    void Snare(StereoBuffer& out, double start, double level);
    /// Twice-differenced noise; `decay` is the envelope time constant in seconds.
    void Hat(StereoBuffer& out, double start, double level, double decay, double pan);
    /// A long bright wash for section starts.
    void Crash(StereoBuffer& out, double start, double level);
    /// A round bass: fundamental, a few soft harmonics and a sub an octave down.
    void Bass(StereoBuffer& out, double start, double length, int midi, double level);
    /// A plucked band-limited saw whose upper harmonics die first.
    void Pluck(StereoBuffer& out, double start, double length, int midi, double level, double pan);
    /// A soft detuned saw pad, the left and right voices tuned apart for width.
    void Pad(StereoBuffer& out, double start, double length, std::span<const int> chord, double level);

private:
    /// Uniform in -1..1.
    double Noise() { return noise_.NextFloat() * 2.0 - 1.0; }

    RandomGenerator noise_;
};

/// Adds a ping-pong echo of `dry` into `out`: `delay` seconds per repeat, each `feedback` times the last.
void PingPongEcho(const StereoBuffer& dry, StereoBuffer& out, double delay, double feedback, int repeats);

}  // namespace pulsereel::song
