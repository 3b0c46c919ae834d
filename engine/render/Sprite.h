#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale,
// the picture that images and sprite renderers draw.

#include "engine/render/RenderMath.h"
#include "engine/render/Texture.h"

namespace pulsereel {

struct Sprite {
    TexturePtr texture;          ///< the picture; null draws plain white
    RectF rect;                  ///< texture rectangle in reported pixels, top-left origin
    Vector2 pivot{0.5f, 0.5f};    ///< pivot as a fraction of rect, from the bottom-left; default centre
    float pixelsPerUnit = 100.0f;  ///< texture pixels per world unit; default 100
    std::string name;

    /// The sprite over a whole texture, pivot in the centre, 100 pixels per unit.
    static Sprite FromTexture(TexturePtr texture) {
        Sprite s;
        if (texture) s.rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        s.name = texture ? texture->name : std::string();
        s.texture = std::move(texture);
        return s;
    }
    /// The sprite's extent in world units around its pivot (y up).
    RectF LocalRect() const {
        const float w = rect.Width() / pixelsPerUnit, h = rect.Height() / pixelsPerUnit;
        return {-pivot.x * w, -pivot.y * h, (1.0f - pivot.x) * w, (1.0f - pivot.y) * h};
    }
};

}  // namespace pulsereel
