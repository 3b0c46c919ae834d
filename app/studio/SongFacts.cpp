/*
 * Reads a song's tags and length through FFmpeg's container layer, stopping at the first step that
 * fails with the reason in error, and formats times for display.
 */
#include "app/studio/SongFacts.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "engine/av/AvPointers.h"

namespace pulsereel {
namespace {

std::string Tag(const AVDictionary* tags, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? entry->value : "";
}

}  // namespace

SongFacts ReadSongFacts(const std::filesystem::path& file) {
    RouteFfmpegLog();
    SongFacts facts;
    facts.title = file.stem().string();
    AVFormatContext* opened = nullptr;
    // The file: prefix keeps a name with a colon, such as "a:b.mp3", from being taken for a
    // protocol.
    if (const int error = avformat_open_input(&opened, ("file:" + file.string()).c_str(), nullptr, nullptr); error < 0) {
        facts.error = AvErrorText(error);
        return facts;
    }
    InputContextPtr input(opened);
    if (const int error = avformat_find_stream_info(input.get(), nullptr); error < 0) {
        facts.error = AvErrorText(error);
        return facts;
    }
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        facts.error = "no sound in the file";
        return facts;
    }
    const AVDictionary* tags = input->metadata;
    std::string title = Tag(tags, "title");
    // Some formats keep their tags on the stream instead of the container.
    if (title.empty()) title = Tag(input->streams[stream]->metadata, "title");
    if (!title.empty()) facts.title = title;
    facts.artist = Tag(tags, "artist");
    // Counted in microseconds: 187000000 gives 187 s. An unknown length is negative and leaves 0.
    if (input->duration > 0) facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    return facts;
}

std::string MinutesAndSeconds(double seconds) {
    // Rounded before splitting, so 59.6 gives 1:00 and not 0:60.
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace pulsereel
