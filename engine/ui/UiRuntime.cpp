#include "engine/ui/UiRuntime.h"

#include <algorithm>
#include <vector>

#include "engine/render/RenderRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace pulsereel {
namespace {

void VisitGraphics(GameObject& object, const std::function<void(Graphic&)>& visit) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic != nullptr && graphic->enabled()) visit(*graphic);
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) VisitGraphics(child->gameObject(), visit);
}

}  // namespace

UiRuntime::UiRuntime(Engine& engine)
    : engine_(engine), step_(engine.AddSystem(FramePhase::Interface, [this] { DrawOverlay(); })) {
    engine.Service<RenderRuntime>();  // the screen picture the overlay is drawn onto
}

UiRuntime::~UiRuntime() { engine_.RemoveSystem(step_); }

void UiRuntime::ForEachOverlayGraphic(const std::function<void(Graphic&)>& visit) {
    std::vector<Canvas*> canvases;
    engine_.ForEachGameObject(
        [&](GameObject& object) {
            Handle<Canvas> canvas = object.GetComponent<Canvas>();
            if (canvas && canvas->enabled() && canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay &&
                Canvas::RootOf(object) == canvas.Get())
                canvases.push_back(canvas.Get());
        },
        false);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        canvas->FitToScreen();
        VisitGraphics(canvas->gameObject(), visit);
    }
}

void UiRuntime::DrawOverlay() {
    list_.Clear();
    if (!engine_.settings().drawScreen) return;
    std::uint32_t order = 0;
    ForEachOverlayGraphic([&](Graphic& graphic) {
        if (RectTransform* rect = graphic.rectTransform()) rect->Layout();
        graphic.AddItems(list_, order++);
    });
    if (list_.entries.empty()) return;
    RenderDevice& device = engine_.Service<RenderRuntime>().device();
    const ScreenState& screen = engine_.screen();
    if (device.Screen().width() != screen.width || device.Screen().height() != screen.height)
        device.SetScreenSize(screen.width, screen.height);
    // One world unit is one screen pixel, the origin at the lower-left corner.
    RenderCamera camera;
    camera.clearFlags = CameraClear::Nothing;
    camera.position = {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    camera.orthographicSize = static_cast<float>(screen.height) * 0.5f;
    device.Render(camera, list_);
}

Graphic* UiRuntime::HitTest(Vector2 worldPoint) {
    Graphic* hit = nullptr;
    ForEachOverlayGraphic([&](Graphic& graphic) {
        if (graphic.raycastTarget && graphic.Contains(worldPoint)) hit = &graphic;
    });
    return hit;
}

}  // namespace pulsereel
