/*
 * Synthesises each instrument sample by sample and adds it into a stereo buffer. A voice turns its
 * start time into a first frame with FrameAt, computes each sample from the time since the onset,
 * and hands it to StereoBuffer::Add, which pans it and drops what lies outside the buffer. The
 * drums draw from one shared noise generator, so the order of the hits decides which random values
 * each gets; bass, pluck and pad depend on their arguments alone. PingPongEcho works on a buffer
 * that already holds its notes.
 */
#include "tools/content/song/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pulsereel::song {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
/// Harmonics stop below this, so no partial folds back under the Nyquist frequency.
constexpr double kHarmonicCeilingHz = 9000;

// Rounds to the nearest frame, so an onset is at most half a sample off; at 48000 Hz, 0.5 s gives
// frame 24000.
std::size_t FrameAt(const StereoBuffer& out, double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * out.sampleRate));
}

/// Linear attack, flat, linear release over `release` seconds after `length`.
double Gate(double t, double attack, double length, double release) {
    // `length` counts from the onset and includes the attack. With a length of 0.2 and a release
    // of 0.03, t = 0.215 gives 0.5 and t = 0.23 gives 0, which is why the callers render length +
    // release seconds.
    if (t < attack) return t / attack;
    if (t < length) return 1;
    return std::max(0.0, 1 - (t - length) / release);
}

}  // namespace

// Rounding up gives a fraction of a frame a whole one. `right` takes its size from `left`, which
// works because `left` is declared first in the struct and so is initialised first.
StereoBuffer::StereoBuffer(int rate, double seconds)
    : sampleRate(rate),
      left(static_cast<std::size_t>(std::ceil(seconds * rate)), 0.0),
      right(left.size(), 0.0) {}

void StereoBuffer::Add(std::size_t index, double value, double pan) {
    if (index >= left.size()) return;
    // Maps pan -1..1 to an angle of 0..pi/2. The squares of the two gains add up to 2 at every
    // pan: the centre gives 1 and 1, hard left gives 1.414 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
    // sqrt(2) keeps a centred voice at its own level in each channel.
    left[index] += value * std::cos(angle) * std::numbers::sqrt2;
    right[index] += value * std::sin(angle) * std::numbers::sqrt2;
}

void StereoBuffer::Mix(const StereoBuffer& other, double gain) {
    // Only the frames both buffers have are mixed. The rates are not compared, so both must run at
    // the same one.
    const std::size_t frames = std::min(Frames(), other.Frames());
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

// Twelve semitones double the frequency: note 57 gives 220 Hz. Dividing by 12.0 keeps the fraction
// that an integer division would drop.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void Voices::Kick(StereoBuffer& out, double start, double level) {
    const std::size_t first = FrameAt(out, start);
    // The body decays with a 0.04 s time constant, so after 0.45 s it is down to about a
    // hundred-thousandth and the cut is inaudible.
    const auto frames = static_cast<std::size_t>(0.45 * out.sampleRate);
    double phase = 0, previous = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / out.sampleRate;
        const double hz = 48 + (165 - 48) * std::exp(-t / 0.028);
        // The pitch moves, so the phase is summed step by step; sin(kTwoPi * hz * t) with a
        // changing hz would give the wrong pitch. After 0.028 s the sweep is at about 91 Hz.
        phase += kTwoPi * hz / out.sampleRate;
        const double body = (1 - std::exp(-t / 0.0008)) * std::exp(-t / 0.04) * std::sin(phase);
        const double noise = Noise();
        // The difference of neighbouring noise values favours high frequencies; it can reach 2, so
        // halving it keeps the click within its 0.3.
        const double click = 0.3 * std::exp(-t / 0.0025) * (noise - previous) / 2;
        previous = noise;
        out.Add(first + n, level * (body + click));
    }
}

void Voices::Snare(StereoBuffer& out, double start, double level) {
    const std::size_t first = FrameAt(out, start);
    const auto frames = static_cast<std::size_t>(0.4 * out.sampleRate);
    double lowLeft = 0, lowRight = 0, previousLeft = 0, previousRight = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / out.sampleRate;
        const double tone = 0.5 * std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.05) +
                            0.25 * std::sin(kTwoPi * 330 * t) * std::exp(-t / 0.035);
        // Differenced then smoothed noise: a band around a few kHz, one stream per side.
        const double a = Noise(), b = Noise();
        lowLeft += 0.35 * ((a - previousLeft) - lowLeft);
        lowRight += 0.35 * ((b - previousRight) - lowRight);
        previousLeft = a;
        previousRight = b;
        const double envelope = 0.7 * std::exp(-t / 0.11) * std::min(1.0, t / 0.001);
        // Each call feeds both channels, so the shared tone arrives twice, at about 1.99 times its
        // level in each, while the two noise streams differ between the sides and give the width.
        out.Add(first + n, level * (tone + envelope * lowLeft), -0.15);
        out.Add(first + n, level * (tone + envelope * lowRight), 0.15);
    }
}

void Voices::Hat(StereoBuffer& out, double start, double level, double decay, double pan) {
    const std::size_t first = FrameAt(out, start);
    // Seven time constants take the envelope below a thousandth. The 1 s cap applies once `decay`
    // exceeds about 0.143.
    const auto frames = static_cast<std::size_t>(std::min(1.0, decay * 7) * out.sampleRate);
    double previous = 0, previousDiff = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / out.sampleRate;
        const double noise = Noise();
        const double diff = noise - previous;
        // This is x[n] - 2x[n-1] + x[n-2], which can reach 4 for noise in -1..1, hence the
        // division.
        out.Add(first + n, level * std::exp(-t / decay) * (diff - previousDiff) / 4, pan);
        previous = noise;
        previousDiff = diff;
    }
}

void Voices::Crash(StereoBuffer& out, double start, double level) {
    const std::size_t first = FrameAt(out, start);
    const auto frames = static_cast<std::size_t>(2.5 * out.sampleRate);
    double previousLeft = 0, previousRight = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / out.sampleRate;
        const double envelope = level * std::exp(-t / 0.7) * std::min(1.0, t / 0.002);
        const double a = Noise(), b = Noise();
        // Panned hard to opposite sides, the two independent streams stay in their own channels,
        // where Add's pan law raises them by 1.414.
        out.Add(first + n, envelope * (a - previousLeft) / 2, -1);
        out.Add(first + n, envelope * (b - previousRight) / 2, 1);
        previousLeft = a;
        previousRight = b;
    }
}

void Voices::Bass(StereoBuffer& out, double start, double length, int midi, double level) {
    const std::size_t first = FrameAt(out, start);
    const double hz = NoteHz(midi);
    const double release = 0.03;
    const auto frames = static_cast<std::size_t>((length + release) * out.sampleRate);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / out.sampleRate;
        const double w = kTwoPi * hz * t;
        // The weights add up to 1.72, so the tone never exceeds 1.72 times `level`. Sin(w / 2) is
        // the octave below the note.
        const double tone = std::sin(w) + 0.35 * std::sin(2 * w) + 0.15 * std::sin(3 * w) + 0.07 * std::sin(4 * w) +
                            0.15 * std::sin(w / 2);
        // The harmonics brighten the attack a little, as a finger on a string does.
        const double envelope = Gate(t, 0.004, length, release) * (0.8 + 0.2 * std::exp(-t / 0.08));
        out.Add(first + n, level * envelope * tone);
    }
}

void Voices::Pluck(StereoBuffer& out, double start, double length, int midi, double level, double pan) {
    const std::size_t first = FrameAt(out, start);
    const double hz = NoteHz(midi);
    const double release = 0.06;
    const auto frames = static_cast<std::size_t>((length + release) * out.sampleRate);
    // A 440 Hz note gets 20 harmonics, the top one at 8800 Hz. A note above the ceiling gets none
    // and is silent.
    const int harmonics = static_cast<int>(kHarmonicCeilingHz / hz);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / out.sampleRate;
        double tone = 0;
        // Weights of 1 / h make a saw. The decay rate grows with h: the first harmonic fades with
        // a time constant of about 0.24 s, the tenth with 0.07 s.
        for (int h = 1; h <= harmonics; ++h)
            tone += std::sin(kTwoPi * hz * h * t) * std::exp(-t * (3 + 1.2 * h)) / h;
        out.Add(first + n, level * Gate(t, 0.002, length, release) * tone, pan);
    }
}

void Voices::Pad(StereoBuffer& out, double start, double length, std::span<const int> chord, double level) {
    const std::size_t first = FrameAt(out, start);
    const double release = 0.25;
    const auto frames = static_cast<std::size_t>((length + release) * out.sampleRate);
    constexpr int kHarmonics = 6;  // a warm saw: the upper partials would fight the melody
    constexpr double kDetuneCents = 7;
    for (int note : chord) {
        // Each note sounds twice, 7 cents flat on the left and 7 cents sharp on the right: 220 Hz
        // becomes about 219.1 and 220.9. `level` applies to each of these, so a bigger chord is
        // louder.
        for (double side : {-1.0, 1.0}) {
            const double hz = NoteHz(note) * std::pow(2.0, side * kDetuneCents / 1200);
            for (std::size_t n = 0; n < frames; ++n) {
                const double t = static_cast<double>(n) / out.sampleRate;
                double tone = 0;
                for (int h = 1; h <= kHarmonics; ++h) tone += std::sin(kTwoPi * hz * h * t) / (h * h * 0.5 + 0.5);
                out.Add(first + n, level * Gate(t, 0.08, length, release) * tone, side * 0.7);
            }
        }
    }
}

void PingPongEcho(const StereoBuffer& dry, StereoBuffer& out, double delay, double feedback, int repeats) {
    // The step comes from the rate of `dry`, so `out` must share it.
    const auto step = static_cast<std::size_t>(std::llround(delay * dry.sampleRate));
    double gain = feedback;
    // Repeat r has gain feedback^r: 0.4 gives 0.4, 0.16, 0.064. Odd repeats go left, even ones
    // right.
    for (int r = 1; r <= repeats; ++r, gain *= feedback) {
        const std::size_t offset = step * static_cast<std::size_t>(r);
        const bool toLeft = r % 2 == 1;
        // `dry` and `out` must be different buffers, or the loop would read back echoes it has
        // just added. Repeats that run past the end of `out` are cut off.
        for (std::size_t i = 0; i + offset < out.Frames() && i < dry.Frames(); ++i) {
            const double mono = (dry.left[i] + dry.right[i]) / 2 * gain;
            (toLeft ? out.left : out.right)[i + offset] += mono;
        }
    }
}

}  // namespace pulsereel::song
