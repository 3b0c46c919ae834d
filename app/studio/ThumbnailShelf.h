#pragma once
// Thumbnails of picture files for the host's screens, read and decoded reduced
// on the screens' file workers so the window's thread never waits on a disk or
// a decoder. Held through a shared pointer: jobs still queued keep it alive
// after the screen that asked has closed.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/media/WorkerPool.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class ThumbnailShelf : public std::enable_shared_from_this<ThumbnailShelf> {
public:
    struct Entry {
        TexturePtr picture;
        bool failed = false;  ///< the file could not be read or decoded
    };
    static std::shared_ptr<ThumbnailShelf> Make() { return std::shared_ptr<ThumbnailShelf>(new ThumbnailShelf()); }

    /// Asks for the file's thumbnail once; true when it is done (picture or failure).
    bool Get(WorkerPool& workers, const std::filesystem::path& file, Entry& entry);

private:
    ThumbnailShelf() = default;
    void Decode(const std::filesystem::path& file);

    std::mutex mutex_;
    std::set<std::filesystem::path> asked_;
    std::map<std::filesystem::path, Entry> done_;
};

}  // namespace pulsereel
