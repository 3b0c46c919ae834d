/*
 * Draws the overlay canvases over the screen picture and finds the element under a point.
 * ListCanvases caches bare pointers to root canvases and their elements, and OverlayCanvases
 * rebuilds that cache when the engine's structure version differs, then filters and sorts it.
 * DrawOverlay and ForEachOverlayGraphic both walk the result, fitting each canvas to the screen
 * before using its elements. HitTest relies on the same order, so the element drawn last wins.
 */
#include "engine/ui/UiRuntime.h"

#include <algorithm>
#include <vector>

#include "engine/render/RenderRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace pulsereel {
namespace {

// Parents are listed before their children and siblings in order, which becomes the drawing order.
// An inactive object cuts off its whole subtree.
void ListGraphics(GameObject& object, std::vector<Graphic*>& graphics) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) graphics.push_back(graphic);
    for (Transform* child : object.transform().children()) ListGraphics(child->gameObject(), graphics);
}

/// Whether a clip rectangle (world units: screen pixels, y up) misses the screen
/// altogether, so nothing clipped to it can show.
bool OffScreen(const RectF& clip, const ScreenState& screen) {
    // The comparisons with the screen are strict, so a clip that just touches an edge still counts
    // as visible. A clip with no width or height counts as off screen wherever it lies.
    return clip.xMax < 0.0f || clip.yMax < 0.0f || clip.xMin > static_cast<float>(screen.width) ||
           clip.yMin > static_cast<float>(screen.height) || clip.xMax <= clip.xMin || clip.yMax <= clip.yMin;
}

}  // namespace

UiRuntime::UiRuntime(Engine& engine)
    : engine_(engine), step_(engine.AddSystem(FramePhase::Interface, [this] { DrawOverlay(); })) {
    engine.Service<RenderRuntime>();  // the screen picture the overlay is drawn onto
}

UiRuntime::~UiRuntime() { engine_.RemoveSystem(step_); }

void UiRuntime::ListCanvases() {
    listed_.clear();
    engine_.ForEachGameObject(
        [&](GameObject& object) {
            Handle<Canvas> canvas = object.GetComponent<Canvas>();
            // A canvas nested in another is not listed itself; the walk from its root collects the
            // elements below it.
            if (canvas && Canvas::RootOf(object) == canvas.Get()) listed_.push_back({canvas.Get(), {}});
        },
        false);
    for (OverlayCanvas& listed : listed_) ListGraphics(listed.canvas->gameObject(), listed.graphics);
    listedVersion_ = engine_.structureVersion();
}

// The returned vector is a member refilled by each call, and its pointers lead into listed_, so
// use neither after a later call.
const std::vector<UiRuntime::OverlayCanvas*>& UiRuntime::OverlayCanvases() {
    if (listedVersion_ != engine_.structureVersion()) ListCanvases();
    overlays_.clear();
    // Enabled state and render mode are read at each call, so changing them needs no new listing.
    for (OverlayCanvas& listed : listed_)
        if (listed.canvas->enabled() && listed.canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay) overlays_.push_back(&listed);
    // Stable, so canvases of equal sorting order keep the order they were listed in.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const OverlayCanvas* a, const OverlayCanvas* b) { return a->canvas->sortingOrder < b->canvas->sortingOrder; });
    return overlays_;
}

// The visitor must not call HitTest or DrawOverlay: both refill the vector being walked here.
void UiRuntime::ForEachOverlayGraphic(const std::function<void(Graphic&)>& visit) {
    for (OverlayCanvas* overlay : OverlayCanvases()) {
        overlay->canvas->FitToScreen();
        const RectTransform::LayoutPass pass;
        for (Graphic* graphic : overlay->graphics)
            if (graphic->enabled()) visit(*graphic);
    }
}

void UiRuntime::DrawOverlay() {
    // Cleared before the setting is checked, so the list is empty, not stale, when screen drawing
    // is off.
    list_.Clear();
    if (!engine_.settings().drawScreen) return;
    const ScreenState& screen = engine_.screen();
    std::uint32_t order = 0;
    // Elements below one mask come in runs: its clip is looked at once a run.
    const RectMask* runMask = nullptr;
    bool runHidden = false;
    for (OverlayCanvas* overlay : OverlayCanvases()) {
        overlay->canvas->FitToScreen();
        const RectTransform::LayoutPass pass;
        for (Graphic* graphic : overlay->graphics) {
            if (!graphic->enabled()) continue;
            // Laid out even when hidden: code reading positions (a list's reach, a
            // tap) sees the same rectangles either way.
            if (RectTransform* rect = graphic->rectTransform()) rect->Layout();
            // Elements under masks A, A, B look up a clip twice. Those without a mask are looked
            // up one by one, so none takes over an earlier answer.
            if (const RectMask* mask = graphic->nearestMask(); mask != runMask || mask == nullptr) {
                runMask = mask;
                RectF clip;
                runHidden = graphic->MaskClip(clip) && OffScreen(clip, screen);
            }
            // Hidden elements use up no order number, so the numbers of drawn ones stay
            // consecutive.
            if (!runHidden) graphic->AddItems(list_, order++);
        }
    }
    if (list_.entries.empty()) return;
    RenderDevice& device = engine_.Service<RenderRuntime>().device();
    if (device.Screen().width() != screen.width || device.Screen().height() != screen.height)
        device.SetScreenSize(screen.width, screen.height);
    // One world unit is one screen pixel, the origin at the lower-left corner.
    RenderCamera camera;
    // Clearing would wipe the picture the cameras have already drawn.
    camera.clearFlags = CameraClear::Nothing;
    // A 1920 by 1080 screen puts the camera at (960, 540) with a half height of 540, so the view
    // spans y from 0 to 1080.
    camera.position = {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    camera.orthographicSize = static_cast<float>(screen.height) * 0.5f;
    device.Render(camera, list_);
}

Graphic* UiRuntime::HitTest(Vector2 worldPoint) {
    Graphic* hit = nullptr;
    ForEachOverlayGraphic([&](Graphic& graphic) {
        // Later elements are drawn on top, so each match overwrites the one before.
        if (graphic.raycastTarget && graphic.Contains(worldPoint)) hit = &graphic;
    });
    return hit;
}

}  // namespace pulsereel
