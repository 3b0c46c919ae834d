#pragma once
// Where the kicks of a song are: read from a list written beside the song (one
// onset in seconds a line, '#' starts a comment), or estimated for real music by
// a low-band onset detector: the song's mono mix through a 4th-order low-pass at
// 150 Hz, its level in dB over 20 ms every 5 ms, and an onset wherever that level
// rises by at least 9 dB within 30 ms, is within 20 dB of the song's loud low
// band (its 95th percentile), and is the biggest rise within 120 ms.

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pulsereel::calibration {

/// The list beside `song` (same name, extension ".kicks"), or nothing when there is none or it cannot be read.
std::optional<std::vector<double>> ReadKickList(const std::filesystem::path& song);
/// A list of seconds, one a line ('#' starts a comment; what follows the number on a line is
/// ignored, as in aubio's output), sorted; nothing when it cannot be read.
std::optional<std::vector<double>> ReadTimeList(const std::filesystem::path& list);

/// Estimated kick onsets of `clip`, seconds from its start.
std::vector<double> EstimateKickOnsets(const AudioClip& clip);

}  // namespace pulsereel::calibration
