#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale,
// the picture that images and sprite renderers draw. A sprite may also be a
// looping flipbook (an overlay whose dust drifts), its frames tiles of one texture.

#include <cmath>

#include "engine/render/RenderMath.h"
#include "engine/render/Texture.h"

namespace pulsereel {

/// Frames of a flipbook sprite: equal tiles of its texture read left to right,
/// top to bottom, shown one after another at a steady rate and looped.
struct SpriteFrames {
    int columns = 1;               ///< tiles across the texture; default 1
    int count = 1;                 ///< frames in the loop (at most the tiles); 1 is a still picture
    float framesPerSecond = 0.0f;  ///< game-time rate; default 0 (still)
};

struct Sprite {
    TexturePtr texture;          ///< the picture; null draws plain white
    RectF rect;                  ///< texture rectangle in reported pixels, top-left origin
    Vector2 pivot{0.5f, 0.5f};    ///< pivot as a fraction of rect, from the bottom-left; default centre
    float pixelsPerUnit = 100.0f;  ///< texture pixels per world unit; default 100
    std::string name;
    SpriteFrames frames;           ///< default a still picture; `rect` is then the first frame

    /// The texture rectangle to show at `seconds` of game time: `rect` itself, or for a
    /// flipbook the frame due then, the same size as `rect`.
    RectF FrameAt(double seconds) const {
        if (frames.count <= 1 || !(frames.framesPerSecond > 0.0f) || !std::isfinite(seconds)) return rect;
        const double step = std::floor(seconds * static_cast<double>(frames.framesPerSecond));
        const auto index = static_cast<int>(step - std::floor(step / frames.count) * frames.count);
        const float w = rect.Width(), h = rect.Height();
        const auto column = static_cast<float>(index % frames.columns), row = static_cast<float>(index / frames.columns);
        return {rect.xMin + column * w, rect.yMin + row * h, rect.xMin + (column + 1.0f) * w, rect.yMin + (row + 1.0f) * h};
    }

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
