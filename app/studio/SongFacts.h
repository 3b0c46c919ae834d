#pragma once
// What a song picker shows of a song file: its title and artist from the file's
// tags and its length, read with FFmpeg without decoding the sound; or why the
// file is not a song that can be played.

#include <filesystem>
#include <string>

namespace pulsereel {

struct SongFacts {
    std::string title;     ///< the title tag; the file name without extension when there is none
    std::string artist;    ///< the artist tag; empty when there is none
    double seconds = 0;    ///< length; 0 when the file does not say
    std::string error;     ///< set when the file has no sound FFmpeg can read
};

SongFacts ReadSongFacts(const std::filesystem::path& file);

/// "3:07": minutes and seconds, for lengths and play positions.
std::string MinutesAndSeconds(double seconds);

}  // namespace pulsereel
