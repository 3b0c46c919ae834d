#pragma once
// The base of every component that draws: each frame the render step visits the
// scene in hierarchy order and asks each enabled renderer on an active object to
// add its items to the frame's draw list.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace pulsereel {

class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial;  ///< the material as authored, shared with other renderers
    int sortingOrder = 0;                      ///< lower draws first among the items a camera sees (default 0)

    /// This renderer's own material: a copy of the shared one made on first use, so
    /// changing it (a tint, an effect amount) touches no other renderer.
    Material& material();
    /// The material items are drawn with: the own copy once made, else the shared one.
    const Material* drawMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get(); }

    /// Adds this frame's items; `order` is the renderer's place in the scene tree.
    /// Drawing never changes the scene tree (the render step walks a list of it).
    virtual void AddToDrawList(DrawList& list, std::uint32_t order) = 0;

    static void Describe(FieldList<Renderer>& f);

protected:
    /// Layer, sorting and hierarchy order of an item of this renderer.
    DrawOrder Order(std::uint32_t order) const;

private:
    std::shared_ptr<Material> ownMaterial_;
};

/// The 2D part of an object's world transform, for draw items.
Affine2D WorldAffine(const Transform& transform);

}  // namespace pulsereel
