/*
 * Caches one thumbnail per file: Get posts a job the first time a file is asked for, and Decode
 * stores the result on a worker for a later Get to find. One mutex guards both containers.
 */
#include "app/studio/ThumbnailShelf.h"

#include "engine/media/FileBytes.h"
#include "engine/media/ImageDecoder.h"

namespace pulsereel {
namespace {

/// Thumbnail pixels per side: enough for a tile on a large window.
constexpr int kThumbnailPixels = 256;

}  // namespace

bool ThumbnailShelf::Get(WorkerPool& workers, const std::filesystem::path& file, Entry& entry) {
    std::lock_guard lock(mutex_);
    if (const auto found = done_.find(file); found != done_.end()) {
        entry = found->second;
        return true;
    }
    if (asked_.insert(file).second) workers.Post([self = shared_from_this(), file] { self->Decode(file); });
    return false;
}

void ThumbnailShelf::Decode(const std::filesystem::path& file) {
    Entry entry;
    // Reading and decoding run without the lock, so Get does not wait for them.
    const FileBytes read = ReadFileBytes(file);
    if (read.error.empty()) entry.picture = DecodeImage(read.bytes, {kThumbnailPixels, kThumbnailPixels}).texture;
    // A failure is stored too, so the file is not tried again.
    entry.failed = !entry.picture;
    std::lock_guard lock(mutex_);
    done_[file] = std::move(entry);
}

}  // namespace pulsereel
