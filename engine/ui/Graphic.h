#pragma once
// The base of every drawn interface element (image, picture, text): a colour,
// whether pointer clicks stop at it, and its items. In a world canvas the
// render step collects the items with the scene's; for an overlay canvas the
// interface runtime draws them over the screen after the cameras.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace pulsereel {

class Canvas;
class RectMask;

class Graphic : public Renderer {
public:
    Color color = Color::White();  ///< tint, straight alpha (default white)
    bool raycastTarget = true;     ///< clicks on it stop here (default true)

    /// The element's rectangle; null when its transform is a plain one.
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
    /// The outermost canvas above it, or null.
    Canvas* canvas() const;
    /// The nearest RectMask on or above its object, or null.
    RectMask* nearestMask() const;
    /// Whether any enabled RectMask on or above its object clips it, and to what:
    /// the overlap of all their rectangles in world units (a list entry with a
    /// mask of its own is still clipped to the scroll viewport around it).
    bool MaskClip(RectF& clip) const;

    /// World canvases only; overlay elements are drawn by the interface runtime.
    void AddToDrawList(DrawList& list, std::uint32_t order) final;
    /// Adds this element's items for this frame (its rectangle already laid out).
    virtual void AddItems(DrawList& list, std::uint32_t order) = 0;
    /// Whether a world point falls on the element (inside its rectangle and mask).
    bool Contains(Vector2 worldPoint);

    static void Describe(FieldList<Graphic>& f);

protected:
    /// Layer, sorting, hierarchy order and the clip of the RectMasks above.
    DrawOrder ElementOrder(std::uint32_t order) const;
    /// A quad over the rectangle with the colour and material, the gradient and
    /// tone effects of the object applied.
    QuadItem ElementQuad(std::uint32_t order) const;
    /// Adds the element's quad, turned in depth when its object has a PerspectiveTurn.
    void AddElementQuad(DrawList& list, QuadItem quad) const;

private:
    // What lies above the element, found again only when the scene tree changes shape.
    struct Ancestry {
        std::uint64_t structureVersion = 0;
        Canvas* canvas = nullptr;
        std::vector<RectMask*> masks;  ///< on or above its object, nearest first
    };
    const Ancestry& ancestry() const;
    mutable Ancestry ancestry_;
};

}  // namespace pulsereel
