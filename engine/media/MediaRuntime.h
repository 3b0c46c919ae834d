#pragma once
// The engine's media workers: one URL loader per engine, made on first use,
// that every screen's photo, thumbnail and file loads share, so the photos of
// a selection queue behind each other instead of each starting threads.

#include "engine/core/Engine.h"
#include "engine/media/UrlLoader.h"

namespace pulsereel {

class MediaRuntime {
public:
    explicit MediaRuntime(Engine& /*engine*/) {}

    /// The current engine's loader.
    static UrlLoader& Loader() { return Engine::Current().Service<MediaRuntime>().loader_; }

private:
    UrlLoader loader_;
};

}  // namespace pulsereel
