/*
 * Works out how many screen pixels one canvas unit takes, from the screen size, the reference
 * resolution and the match factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace pulsereel {

float CanvasScaler::ScaleFactor(int screenWidth, int screenHeight) const {
    return ScaleFactor({static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, referenceResolution,
                       matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // Written as a negated test so that NaN sizes also end at factor 1.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

void CanvasScaler::Describe(FieldList<CanvasScaler>& f) {
    f.Field("referenceResolution", &CanvasScaler::referenceResolution);
    f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace pulsereel
