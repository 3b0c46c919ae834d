/*
 * Sorts a drop in one pass that puts each path into exactly one of the three lists. A folder is
 * refused first, then the extension chooses the check, and the content decides: a photo must
 * decode, and a song's facts must read without error.
 */
#include "app/studio/DroppedFiles.h"

#include "app/studio/FolderListing.h"
#include "app/studio/SongFacts.h"
#include "engine/media/FileBytes.h"
#include "engine/media/ImageDecoder.h"

namespace pulsereel {
namespace {

/// Side a dropped photo is decoded to for the check: small, so a drop costs little.
constexpr int kDropCheckSide = 64;

}  // namespace

DroppedFiles DroppedFiles::Sort(std::span<const std::filesystem::path> files) {
    DroppedFiles sorted;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        std::error_code error;
        // Tested before the extension, so a folder named trip.jpg is refused as a folder and not
        // read as a photo.
        if (std::filesystem::is_directory(file, error)) {
            sorted.refused.push_back(name + " is a folder: drop the photos or the song in it");
        } else if (HasExtension(file, kPhotoExtensions)) {
            // The decode runs only when the bytes were read; otherwise the read error is the
            // reason given.
            const FileBytes read = ReadFileBytes(file);
            const std::string why = !read.error.empty() ? read.error : DecodeImage(read.bytes, {kDropCheckSide, kDropCheckSide}).error;
            if (why.empty()) sorted.photos.push_back(file);
            else sorted.refused.push_back(name + " cannot be read as a photo: " + why);
        } else if (HasExtension(file, kSongExtensions)) {
            const SongFacts facts = ReadSongFacts(file);
            if (facts.error.empty()) sorted.songs.push_back(file);
            else sorted.refused.push_back(name + " cannot be played: " + facts.error);
        } else {
            sorted.refused.push_back(name + " is neither a photo nor a song");
        }
    }
    return sorted;
}

}  // namespace pulsereel
