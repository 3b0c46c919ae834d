/*
 * Runs the cameras over one shared draw list, sorting a copy of the pointers so the caller's own
 * sequence is left as it was.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <vector>

namespace pulsereel {

void RenderDevice::RenderCameras(std::span<const RenderCamera* const> cameras, const DrawList& list) {
    std::vector<const RenderCamera*> ordered(cameras.begin(), cameras.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RenderCamera* a, const RenderCamera* b) { return a->depth < b->depth; });
    for (const RenderCamera* camera : ordered)
        if (camera) Render(*camera, list);
}

}  // namespace pulsereel
