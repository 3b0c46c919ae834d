#pragma once
// Scales a screen canvas so a layout made for the reference resolution fits the
// screen: the factor mixes the width and height ratios in log space by the
// match factor (0 follows the width, 1 the height).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution{720.0f, 1280.0f};  ///< pixels the layout is made for; default 720 x 1280
    float matchWidthOrHeight = 0.0f;               ///< 0 width .. 1 height; default 0

    /// Screen pixels per canvas unit on a screen of this size.
    float ScaleFactor(int screenWidth, int screenHeight) const;
    static float ScaleFactor(Vector2 screen, Vector2 reference, float match);

    static void Describe(FieldList<CanvasScaler>& f);
};

}  // namespace pulsereel
