#pragma once
// An interface element showing a whole texture or an off-screen picture that a
// camera draws into (the same picture may be shown by several elements).

#include <memory>

#include "engine/render/RenderTarget.h"
#include "engine/ui/Graphic.h"

namespace pulsereel {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;       ///< shown when no target is set
    std::shared_ptr<RenderTarget> target;   ///< an off-screen picture; takes precedence over texture
    /// Part of the picture shown, corners as fractions from the bottom left; default the whole.
    RectF uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    /// What is shown now (the target's picture, else the texture).
    const Texture* shownTexture() const { return target ? target->texture().get() : texture.get(); }

    void AddItems(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<RawImage>& f);
};

}  // namespace pulsereel
