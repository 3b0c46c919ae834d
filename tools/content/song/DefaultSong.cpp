#include "tools/content/song/DefaultSong.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pulsereel::song {
namespace {

constexpr double kBpm = 120;
constexpr double kBeat = 60 / kBpm;
constexpr double kBar = 4 * kBeat;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 16;
/// The end chord rings this long after the last bar.
constexpr double kTail = 1.9;

// Chords, one a bar, repeating every four bars: Am, F, C, G.
constexpr std::array<std::array<int, 3>, 4> kChords{{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
constexpr std::array<int, 4> kBassRoots{45, 41, 48, 43};

struct Note {
    int eighth;  ///< start, eighths from the bar's start
    int length;  ///< eighths
    int midi;
};
using Phrase = std::vector<std::vector<Note>>;  // one list per bar

const Phrase kPhraseA{
    {{0, 2, 76}, {2, 1, 72}, {3, 1, 74}, {4, 2, 76}, {6, 2, 79}},
    {{0, 3, 81}, {3, 1, 79}, {4, 2, 76}, {6, 2, 72}},
    {{0, 2, 79}, {2, 1, 76}, {3, 1, 74}, {4, 2, 72}, {6, 2, 74}},
    {{0, 2, 71}, {2, 2, 74}, {4, 3, 79}},
};
const Phrase kPhraseB{
    {{0, 1, 81}, {1, 1, 79}, {2, 2, 76}, {4, 1, 81}, {5, 1, 79}, {6, 2, 76}},
    {{0, 2, 77}, {2, 2, 76}, {4, 2, 72}, {6, 2, 69}},
    {{0, 1, 72}, {1, 1, 74}, {2, 2, 76}, {4, 2, 79}, {6, 2, 76}},
    {{0, 3, 74}, {3, 1, 71}, {4, 4, 74}},
};

enum Section { kIntro, kVerseA, kVerseB, kBreak };

/// The last two bars play the first verse again.
Section SectionOfBar(int bar) {
    if (bar < 4) return kIntro;
    if (bar < 8) return kVerseA;
    if (bar < 12) return kVerseB;
    if (bar < 14) return kBreak;
    return kVerseA;
}

/// The sidechain: how far the bass and the pad are let through at each frame.
std::vector<double> DuckUnderKicks(const std::vector<double>& kicks, std::size_t frames, int sampleRate) {
    std::vector<double> gain(frames, 1.0);
    for (double kick : kicks) {
        const auto first = static_cast<std::size_t>(std::llround(kick * sampleRate));
        for (std::size_t i = first; i < std::min(frames, first + static_cast<std::size_t>(0.4 * sampleRate)); ++i) {
            const double t = static_cast<double>(i - first) / sampleRate;
            gain[i] = std::min(gain[i], 1 - 0.8 * std::exp(-t / 0.1));
        }
    }
    return gain;
}

}  // namespace

Song RenderDefaultSong(int sampleRate) {
    const double seconds = kBars * kBar + kTail;
    Song song{StereoBuffer(sampleRate, seconds), {}, kBpm};
    StereoBuffer drums(sampleRate, seconds), ducked(sampleRate, seconds), melody(sampleRate, seconds);
    Voices voices(2026);

    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * kBar;
        const Section section = SectionOfBar(bar);
        const int chord = bar % 4;
        for (int beat = 0; beat < 4; ++beat) song.kicks.push_back(t0 + beat * kBeat);
        if (bar == 4 || bar == 14) voices.Crash(drums, t0, 0.22);

        // Hats: eighths, sixteenths in the break, an open one on the last off-beat once the verses run.
        const int hatsPerBar = section == kBreak ? 16 : 8;
        for (int h = 0; h < hatsPerBar; ++h) {
            const double at = t0 + h * kBar / hatsPerBar;
            const bool offBeat = (h * 8 / hatsPerBar) % 2 == 1;
            const bool open = section != kIntro && section != kBreak && h == hatsPerBar - 1;
            voices.Hat(drums, at, offBeat ? 0.22 : 0.15, open ? 0.16 : 0.025, 0.3);
        }
        if (section != kIntro && section != kBreak) {
            voices.Snare(drums, t0 + kBeat, 0.36);
            voices.Snare(drums, t0 + 3 * kBeat, 0.36);
        }
        if (bar == 3 || bar == 13) {  // a fill into the next section: snare sixteenths, rising
            for (int s = 0; s < 8; ++s) voices.Snare(drums, t0 + 2 * kBeat + s * kBeat / 4, 0.08 + 0.025 * s);
        }
        voices.Pad(ducked, t0, kBar - 0.05, kChords[chord], section == kIntro ? 0.028 : 0.022);
        if (section != kIntro) {
            // Bass on the off-beats, the last one an octave up, so it answers the kick rather than doubling it.
            for (int e = 1; e < 8; e += 2) {
                const int midi = kBassRoots[chord] + (e == 7 ? 12 : 0);
                voices.Bass(ducked, t0 + e * kEighth, kEighth * 0.8, midi, 0.11);
            }
        }
        if (section == kVerseA || section == kVerseB) {
            const Phrase& phrase = section == kVerseA ? kPhraseA : kPhraseB;
            for (const Note& note : phrase[static_cast<std::size_t>(bar % 4)])
                voices.Pluck(melody, t0 + note.eighth * kEighth, note.length * kEighth * 0.9, note.midi, 0.13, 0);
        }
    }
    // The end: one more kick under the home chord, left to ring.
    const double end = kBars * kBar;
    song.kicks.push_back(end);
    voices.Crash(drums, end, 0.22);
    voices.Pad(ducked, end, kTail - 0.4, kChords[0], 0.03);
    voices.Bass(ducked, end, kTail - 0.5, kBassRoots[0], 0.1);
    for (double kick : song.kicks) voices.Kick(drums, kick, 0.8);

    const std::vector<double> duck = DuckUnderKicks(song.kicks, ducked.Frames(), sampleRate);
    for (std::size_t i = 0; i < ducked.Frames(); ++i) {
        ducked.left[i] *= duck[i];
        ducked.right[i] *= duck[i];
    }
    song.mix.Mix(drums);
    song.mix.Mix(ducked);
    song.mix.Mix(melody);
    PingPongEcho(melody, song.mix, 3 * kEighth, 0.35, 4);  // a dotted-eighth echo, left then right

    // Fade the last half second so the file ends in silence, then set the master peak.
    const auto fade = static_cast<std::size_t>(0.5 * sampleRate);
    const std::size_t frames = song.mix.Frames();
    for (std::size_t i = frames - fade; i < frames; ++i) {
        const double g = static_cast<double>(frames - i) / static_cast<double>(fade);
        song.mix.left[i] *= g;
        song.mix.right[i] *= g;
    }
    double peak = 0;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(song.mix.left[i]), std::abs(song.mix.right[i])});
    const double gain = peak > 0 ? kPeakLevel / peak : 1;
    for (std::size_t i = 0; i < frames; ++i) {
        song.mix.left[i] *= gain;
        song.mix.right[i] *= gain;
    }
    return song;
}

}  // namespace pulsereel::song
