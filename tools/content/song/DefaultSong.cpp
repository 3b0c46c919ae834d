#include "tools/content/song/DefaultSong.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/content/song/Mastering.h"

namespace pulsereel::song {
namespace {

constexpr double kBpm = 120;
constexpr double kBeat = 60 / kBpm;
constexpr double kBar = 4 * kBeat;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 16;
/// The limiter's drive over a mix peaking at full scale, set so the master
/// measures about -14 LUFS integrated.
constexpr double kDriveDb = 4.3;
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

std::array<int, 3> Octave(const std::array<int, 3>& chord, int octaves) {
    return {chord[0] + 12 * octaves, chord[1] + 12 * octaves, chord[2] + 12 * octaves};
}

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
            gain[i] = std::min(gain[i], 1 - 0.9 * std::exp(-t / 0.1));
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

        // Hats: eighths with an open one on every off-beat, sixteenths under the verses and the break.
        const int hatsPerBar = section == kIntro ? 8 : 16;
        for (int h = 0; h < hatsPerBar; ++h) {
            const double at = t0 + h * kBar / hatsPerBar;
            const int sixteenth = h * 16 / hatsPerBar;
            if (sixteenth % 4 == 2) {
                voices.Hat(drums, at, 0.22, 0.11, -0.25);
            } else {
                voices.Hat(drums, at, sixteenth % 2 == 0 ? 0.15 : 0.09, 0.022, 0.3);
            }
        }
        if (section != kIntro && section != kBreak) {
            voices.Snare(drums, t0 + kBeat, 0.36);
            voices.Snare(drums, t0 + 3 * kBeat, 0.36);
        }
        if (bar == 3 || bar == 13) {  // a fill into the next section: snare sixteenths, rising
            for (int s = 0; s < 8; ++s) voices.Snare(drums, t0 + 2 * kBeat + s * kBeat / 4, 0.06 + 0.02 * s);
        }
        // The pad in two octaves, pumping under the kicks.
        voices.Pad(ducked, t0, kBar - 0.05, kChords[chord], 0.028);
        voices.Pad(ducked, t0, kBar - 0.05, Octave(kChords[chord], 1), 0.026);
        // A sixteenth arpeggio of the chord an octave up fills the gaps in mid frequencies, out of the kick's band.
        for (int s = 0; s < 16; ++s) {
            if (s % 4 == 0) continue;  // the kicks speak there
            const int midi = kChords[chord][static_cast<std::size_t>(s % 3)] + 12;
            voices.Pluck(ducked, t0 + s * kBar / 16, kBar / 16 * 0.8, midi, section == kBreak ? 0.085 : 0.065, s % 2 == 0 ? -0.4 : 0.4);
        }
        if (section != kIntro || bar >= 2) {
            // Bass on the off-beat and the sixteenth after it, the last an octave up, so it answers the kick rather than doubling it.
            for (int beat = 0; beat < 4; ++beat) {
                const int midi = kBassRoots[chord] + (beat == 3 ? 12 : 0);
                voices.Bass(ducked, t0 + beat * kBeat + kEighth, kBeat / 4 * 0.9, midi, 0.075);
                voices.Bass(ducked, t0 + beat * kBeat + 3 * kBeat / 4, kBeat / 4 * 0.7, midi + 12, 0.05);
            }
        }
        if (section == kVerseA || section == kVerseB) {
            const Phrase& phrase = section == kVerseA ? kPhraseA : kPhraseB;
            for (const Note& note : phrase[static_cast<std::size_t>(bar % 4)])
                voices.Pluck(melody, t0 + note.eighth * kEighth, note.length * kEighth * 0.9, note.midi, 0.15, 0);
        }
    }
    // The end: one more kick under the home chord, left to ring.
    const double end = kBars * kBar;
    song.kicks.push_back(end);
    voices.Crash(drums, end, 0.22);
    voices.Pad(ducked, end, kTail - 0.4, kChords[0], 0.03);
    voices.Bass(ducked, end, kTail - 0.5, kBassRoots[0], 0.1);
    for (double kick : song.kicks) voices.Kick(drums, kick, 0.65);

    const std::vector<double> duck = DuckUnderKicks(song.kicks, ducked.Frames(), sampleRate);
    for (std::size_t i = 0; i < ducked.Frames(); ++i) {
        ducked.left[i] *= duck[i];
        ducked.right[i] *= duck[i];
    }
    song.mix.Mix(drums);
    song.mix.Mix(ducked);
    song.mix.Mix(melody);
    PingPongEcho(melody, song.mix, 3 * kEighth, 0.35, 4);  // a dotted-eighth echo, left then right

    // Fade the last half second so the file ends in silence, then master.
    const auto fade = static_cast<std::size_t>(0.5 * sampleRate);
    const std::size_t frames = song.mix.Frames();
    for (std::size_t i = frames - fade; i < frames; ++i) {
        const double g = static_cast<double>(frames - i) / static_cast<double>(fade);
        song.mix.left[i] *= g;
        song.mix.right[i] *= g;
    }
    // From a mix peaking at full scale into the limiter.
    double peak = 0;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(song.mix.left[i]), std::abs(song.mix.right[i])});
    Master(song.mix, {.driveDb = kDriveDb - 20 * std::log10(peak > 0 ? peak : 1), .ceiling = kTruePeakCeiling});
    return song;
}

}  // namespace pulsereel::song
