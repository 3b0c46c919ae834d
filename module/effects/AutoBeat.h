#pragma once
// Automatic beat sensitivity, a choice the user makes for a song: the whole song's
// low band is read once, frame by frame as the screen's sampler hears it (the
// strongest window of each frame), and the setting that best separates the song's
// kicks from what lies between them is worked out.
//
// A threshold on the low band's level cannot do that where a bass line stays loud
// between the kicks, and even on a clean kick it fires twice, on the way up and
// again on the way down a few frames later. The rise of the low band from one
// frame to the next can: it is large on the frame of a kick's onset and falls back
// on the next. So the setting makes the sampler publish that rise (its onset
// reading, AudioSpectrum.h), and the threshold goes where the rises that cross it
// best match the song's beats (a pulse off the beat counting twice as much as a beat
// without one, and never more than 1.25 crossings a beat, which would flicker).
// The beats are tracked on the whole song (AutoBeatTracker.h).
//
// On most real music no threshold on that rise keeps to the beats (bass notes and
// toms rise between them, quiet beats do not rise at all). Unless its crossings agree
// well with the beats, the setting makes the sampler publish the tracked beats
// themselves (its beat reading), each beat's level by its onset strength, so every
// beat pulses at the slider's start value and nothing pulses between them.
//
// The setting is the export's: its reading and the slider's value are worked out at the
// export's frame rate, so a video made after a tap on "auto" in the preview is the video
// made with --beat auto offline. A kick's rise per frame is smaller at the preview's
// higher rate, so the preview's sampler gets an onset gain of its own, the one that puts
// its rate's best threshold at the export's slider value.
//
// The editor starts the analysis when the user taps "auto" and, once it is done,
// puts it in force (UseAutoBeat) and sets the beat slider to beatValue; a song
// changed or a reset of the slider goes back to the level reading (UseLevelReading).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AsyncRequest.h"
#include "module/effects/AudioSpectrum.h"

namespace pulsereel {

/// Beat values the setting chooses from; a song that needs more or less gets the
/// difference in its onset gain, so the slider stays within reach either way.
inline constexpr float kAutoBeatLowest = 2;
inline constexpr float kAutoBeatHighest = 40;
/// The export's frame rate (its recorder's), at which the setting is worked out.
inline constexpr double kAutoBeatExportFramesPerSecond = 30;

struct AutoBeatSetting {
    float beatValue = 14;        ///< what the beat slider is set to (default: its start value)
    LowBandReading reading;      ///< what the samplers publish under this setting
    double beatsPerMinute = 0;   ///< the tempo found (0: none, e.g. silence)
    std::vector<double> beats;   ///< song seconds of the tracked beats (the frames that start at them)
};

/// The setting for `song` heard by samplers of gain `specturmMultipler`, at the export's
/// rate and at `previewFramesPerSecond` (the rate of the screen that asks; by default
/// the export's). A song without beats (none, or silence) keeps the level reading and
/// the slider's start value. Runs in well under a second for a three-minute song; takes
/// no engine and may run on any thread.
AutoBeatSetting AnalyseAutoBeat(const AudioClipPtr& song, float specturmMultipler,
                                double previewFramesPerSecond = kAutoBeatExportFramesPerSecond);

/// The same on a worker thread; poll it once a frame.
AsyncRequest<AutoBeatSetting> StartAutoBeat(AudioClipPtr song, float specturmMultipler,
                                            double previewFramesPerSecond = kAutoBeatExportFramesPerSecond);

/// Every sampler publishes what `setting` asks for, from their next frame on.
void UseAutoBeat(const AutoBeatSetting& setting);
/// Every sampler publishes the low band's level again (the default).
void UseLevelReading();

}  // namespace pulsereel
