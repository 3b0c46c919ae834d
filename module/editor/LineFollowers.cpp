/*
 * Copies the world positions of a list of objects onto the points of a line each frame, doing
 * nothing while the object has no line.
 */
#include "module/editor/LineFollowers.h"

#include "engine/particles/LineRenderer.h"

namespace pulsereel {

void LineFollower::Start() { line_ = GetComponent<LineRenderer>(); }

void LineFollower::Follow(std::span<const Handle<Transform>> points) const {
    LineRenderer* line = line_.Get();
    if (line == nullptr) return;
    // An empty handle leaves its point where it was, and the later points keep their own index.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (const Transform* point = points[i].Get()) line->SetPosition(static_cast<int>(i), point->position());
}

void LineRendererPositionUpdater::Describe(FieldList<LineRendererPositionUpdater>& f) {
    f.Field("Position", &LineRendererPositionUpdater::Position);
}

void LRPositionChanger::Describe(FieldList<LRPositionChanger>& f) {
    f.Field("lstOfTransform", &LRPositionChanger::lstOfTransform);
}

}  // namespace pulsereel
