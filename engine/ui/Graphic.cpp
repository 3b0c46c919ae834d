/*
 * Gathers what an interface element needs to be drawn and tests whether a point hits it. In a
 * world canvas AddToDrawList lays out the rectangle and calls the subclass's AddItems, which can
 * build on ElementQuad and hand the result to AddElementQuad. Drawing and hit testing take their
 * clip from the same ElementOrder, so a click lands only where the masks let the element show. The
 * canvas and masks above the element come from one cache, renewed when the engine's structure
 * version changes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/PerspectiveTurn.h"
#include "engine/ui/RectMask.h"

namespace pulsereel {

const Graphic::Ancestry& Graphic::ancestry() const {
    const std::uint64_t version = Engine::Current().structureVersion();
    if (ancestry_.structureVersion != version) {
        ancestry_.structureVersion = version;
        ancestry_.canvas = Canvas::RootOf(gameObject());
        ancestry_.masks.clear();
        // Starts at the element's own object and climbs, which gives the nearest-first order.
        // Disabled masks are kept too, because enabling one need not change the structure version;
        // MaskClip checks that on each call.
        for (const Transform* t = &transform(); t != nullptr; t = t->parent())
            if (Handle<RectMask> mask = t->gameObject().GetComponent<RectMask>()) ancestry_.masks.push_back(mask.Get());
    }
    return ancestry_;
}

Canvas* Graphic::canvas() const { return ancestry().canvas; }

// The mask returned may be disabled.
RectMask* Graphic::nearestMask() const {
    const std::vector<RectMask*>& masks = ancestry().masks;
    return masks.empty() ? nullptr : masks.front();
}

// Leaves `clip` untouched when it returns false, so callers must check the result first.
bool Graphic::MaskClip(RectF& clip) const {
    bool clipped = false;
    for (RectMask* mask : ancestry().masks) {
        RectF own;
        if (!mask->enabled() || !mask->WorldClip(own)) continue;
        if (!clipped) {
            clip = own;
            clipped = true;
            continue;
        }
        clip.xMin = std::max(clip.xMin, own.xMin);
        clip.yMin = std::max(clip.yMin, own.yMin);
        // Example: 0..100 met by 150..200 gives xMin 150, and xMax is raised from 100 to 150: zero
        // width, never negative.
        clip.xMax = std::max(clip.xMin, std::min(clip.xMax, own.xMax));  // no overlap: an empty clip
        clip.yMax = std::max(clip.yMin, std::min(clip.yMax, own.yMax));
    }
    return clipped;
}

void Graphic::AddToDrawList(DrawList& list, std::uint32_t order) {
    const Canvas* root = canvas();
    // An element without a canvas draws nothing here either.
    if (root == nullptr || root->renderMode != CanvasRenderMode::WorldSpace) return;
    if (RectTransform* rect = rectTransform()) rect->Layout();
    AddItems(list, order);
}

DrawOrder Graphic::ElementOrder(std::uint32_t order) const {
    DrawOrder drawOrder = Order(order);
    if (const Canvas* root = canvas()) drawOrder.layer = root->gameObject().layer;  // cameras cull by the canvas's layer
    drawOrder.clipped = MaskClip(drawOrder.clip);
    return drawOrder;
}

QuadItem Graphic::ElementQuad(std::uint32_t order) const {
    QuadItem item;
    // Fills only the ordering part of the quad; the fields after it are set below.
    static_cast<DrawOrder&>(item) = ElementOrder(order);
    item.transform = WorldAffine(transform());
    // Relies on the layout having run already, as AddToDrawList does before AddItems.
    if (const RectTransform* rect = rectTransform()) item.rect = rect->rect();
    item.color = color;
    item.material = drawMaterial();
    if (Handle<UiGradient> gradient = GetComponent<UiGradient>(); gradient && gradient->enabled()) item.gradient = gradient->ToEffect();
    if (Handle<UiTone> tone = GetComponent<UiTone>(); tone && tone->enabled()) item.tone = tone->ToEffect();
    return item;
}

void Graphic::AddElementQuad(DrawList& list, QuadItem quad) const {
    if (Handle<PerspectiveTurn> turn = GetComponent<PerspectiveTurn>())
        turn->AddTurned(list, std::move(quad));
    else
        list.Add(std::move(quad));
}

// The clip is tested in world units, the rectangle in the element's own space, so a rotated or
// scaled element is hit on its real shape. raycastTarget is not consulted here.
bool Graphic::Contains(Vector2 worldPoint) {
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return false;
    rect->Layout();
    // Only the clip is used, so the order number does not matter.
    const DrawOrder order = ElementOrder(0);
    if (order.clipped && !(worldPoint.x >= order.clip.xMin && worldPoint.x <= order.clip.xMax &&
                           worldPoint.y >= order.clip.yMin && worldPoint.y <= order.clip.yMax))
        return false;
    const Affine2D world = WorldAffine(transform());
    if (world.Determinant() == 0.0f) return false;
    const Vector2 local = world.Inverse().Apply(worldPoint);
    const RectF r = rect->rect();
    return local.x >= r.xMin && local.x <= r.xMax && local.y >= r.yMin && local.y <= r.yMax;
}

void Graphic::Describe(FieldList<Graphic>& f) {
    f.Inherit<Renderer>();
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace pulsereel
