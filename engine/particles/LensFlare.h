#pragma once
// A lens flare: a bright additive glow (and its sprite, when it has one) at its
// object's position, growing and brightening with its brightness.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace pulsereel {

class LensFlare : public Renderer {
public:
    float brightness = 1.0f;         ///< 0 invisible; the glow's radius grows with its square root; default 1
    Color color = Color::White();    ///< straight alpha; default white
    std::shared_ptr<Sprite> sprite;  ///< drawn additively over the glow; none: the glow alone
    float size = 1.0f;               ///< world units of the glow's radius at brightness 1; default 1

    LensFlare();
    void AddToDrawList(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<LensFlare>& f);

private:
    Material additive_;
};

}  // namespace pulsereel
