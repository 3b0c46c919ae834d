/*
 * Gives the upright world bounds of the mask's laid-out corners, so a turned mask clips to a box
 * larger than itself; without a RectTransform, `clip` is left untouched.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace pulsereel {

bool RectMask::WorldClip(RectF& clip) {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (rect == nullptr) return false;
    const auto corners = rect->WorldCorners();
    clip = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector2& c : corners) {
        clip.xMin = std::min(clip.xMin, c.x);
        clip.yMin = std::min(clip.yMin, c.y);
        clip.xMax = std::max(clip.xMax, c.x);
        clip.yMax = std::max(clip.yMax, c.y);
    }
    return true;
}

}  // namespace pulsereel
