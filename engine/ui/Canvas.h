#pragma once
// The root of an interface: its elements draw in hierarchy order, either over
// the screen after the cameras (overlay) or into the world on the canvas's
// object layer, where cameras see them. An overlay canvas covers the screen,
// scaled by the CanvasScaler on its object.

#include <array>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

inline std::array<EnumEntry<CanvasRenderMode>, 2> EnumEntries(CanvasRenderMode) {
    return {{{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}, {"WorldSpace", CanvasRenderMode::WorldSpace}}};
}

class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  ///< default ScreenSpaceOverlay
    int sortingOrder = 0;  ///< overlay canvases draw by increasing order (default 0)

    void Awake() override;
    /// Screen pixels per canvas unit (the scaler's factor, 1 without one or in the world).
    float scaleFactor() const;
    /// An overlay canvas takes the screen's size over its scale factor, its centre
    /// at the screen's centre (world units are screen pixels, y up).
    void FitToScreen();
    /// The outermost canvas above (or on) this object, or null.
    static Canvas* RootOf(const GameObject& object);

    static void Describe(FieldList<Canvas>& f);
};

}  // namespace pulsereel
