#pragma once
// Cuts on the beat, a choice the user makes for a slideshow: the slideshow clock's
// timing list spaces the photo changes evenly over the song (change k after
// (k + 1) x seconds per photo); with this choice each change moves to the nearest
// detected beat of the song (AutoBeat.h's beats) within a quarter of that interval,
// and stays where it was when no beat is that near. Moving by less than half the
// interval keeps the changes in order.
//
// The editor and the export give the result to the slideshow clock after setting
// it up (ImageSetupManager::SetPhotoChangeTimes).

#include <vector>

namespace pulsereel {

/// Seconds after the clock's set-up of each photo change, for the timing list
/// [photo count, song seconds, seconds per photo] and the beats in song seconds
/// (any order). Empty for a list too short to say.
std::vector<float> BeatCutTimes(const std::vector<float>& timing, std::vector<double> beats);

}  // namespace pulsereel
