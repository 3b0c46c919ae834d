/*
 * Works out a canvas's scale, fits an overlay canvas to the screen and finds the outermost canvas
 * above an object. Fitting divides the screen size by the scale and puts the same scale on the
 * transform, so the canvas still covers the screen while its children are laid out in scaled
 * units.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel {

void Canvas::Awake() { Engine::Current().Service<UiRuntime>(); }

float Canvas::scaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const Handle<CanvasScaler> scaler = GetComponent<CanvasScaler>();
    const ScreenState& screen = Engine::Current().screen();
    return scaler ? scaler->ScaleFactor(screen.width, screen.height) : 1.0f;
}

void Canvas::FitToScreen() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || rect == nullptr) return;
    const ScreenState& screen = Engine::Current().screen();
    const float scale = scaleFactor();
    const Vector2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    // On a 1920 by 1080 screen with scale 2 the rectangle is 960 by 540 units, centred at (960,
    // 540).
    rect->sizeDelta = size * (1.0f / scale);
    rect->anchoredPosition = size * 0.5f;
    rect->localPosition = {size.x * 0.5f, size.y * 0.5f, 0.0f};
    rect->localRotation = Quaternion::Identity();
    rect->localScale = {scale, scale, scale};
    rect->Layout();
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk starts at the object itself and does not stop at the first canvas, so with nested
    // ones the topmost wins. Without any canvas the result is null.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (Handle<Canvas> canvas = t->gameObject().GetComponent<Canvas>()) root = canvas.Get();
    return root;
}

void Canvas::Describe(FieldList<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace pulsereel
