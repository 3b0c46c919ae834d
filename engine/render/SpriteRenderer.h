#pragma once
// Draws a sprite at its object's transform, tinted by a colour.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace pulsereel {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;  ///< what is drawn; none draws nothing
    Color color = Color::White();    ///< tint, straight alpha (default white)

    void AddToDrawList(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<SpriteRenderer>& f);
};

}  // namespace pulsereel
