#include "engine/ui/PerspectiveTurn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace pulsereel {
namespace {

constexpr int kMaxStrips = 384;       // a 1280-unit card edge-on at the nearest distance steps by about a unit
constexpr float kStripOverlap = 0.6f;  // units each strip reaches under the next, so no column falls between two
constexpr float kMinDistance = 0.6f;   // nearer, the near edge would pass the viewer

/// The part of `quad` inside its mask, in its local units, with the texels that
/// part shows; false when nothing shows.
bool CutToMask(QuadItem& quad) {
    if (quad.texture != nullptr && quad.texRect.Empty())
        quad.texRect = {0, 0, static_cast<float>(quad.texture->width()), static_cast<float>(quad.texture->height())};
    const Affine2D& t = quad.transform;
    if (!quad.clipped || t.b != 0.0f || t.d != 0.0f || t.a == 0.0f || t.e == 0.0f) return !quad.rect.Empty();
    const Affine2D toLocal = t.Inverse();
    const Vector2 p = toLocal.Apply({quad.clip.xMin, quad.clip.yMin}), q = toLocal.Apply({quad.clip.xMax, quad.clip.yMax});
    const RectF whole = quad.rect;
    const RectF cut{std::max(whole.xMin, std::min(p.x, q.x)), std::max(whole.yMin, std::min(p.y, q.y)),
                    std::min(whole.xMax, std::max(p.x, q.x)), std::min(whole.yMax, std::max(p.y, q.y))};
    if (cut.Empty()) return false;
    if (quad.texture != nullptr) {
        const RectF tex = quad.texRect;  // top-left origin: local yMax is the texture's top
        const float sx = tex.Width() / whole.Width(), sy = tex.Height() / whole.Height();
        quad.texRect = {tex.xMin + (cut.xMin - whole.xMin) * sx, tex.yMin + (whole.yMax - cut.yMax) * sy,
                        tex.xMin + (cut.xMax - whole.xMin) * sx, tex.yMin + (whole.yMax - cut.yMin) * sy};
    }
    quad.rect = cut;
    return true;
}

}  // namespace

void PerspectiveTurn::AddTurned(DrawList& list, QuadItem quad) const {
    const float radians = angle * Mathf::kDeg2Rad;
    if (!enabled() || angle == 0.0f || quad.fill.method != FillMethod::None || quad.gradient.enabled) {
        list.Add(std::move(quad));
        return;
    }
    const float cosine = std::cos(radians), sine = std::sin(radians);
    if (cosine <= 0.0f || !CutToMask(quad)) return;

    const RectF card = quad.rect;
    const float cx = (card.xMin + card.xMax) * 0.5f, cy = (card.yMin + card.yMax) * 0.5f;
    const float halfWidth = card.Width() * 0.5f, halfHeight = card.Height() * 0.5f;
    const float viewer = std::max(distance, kMinDistance) * card.Width();
    // Depth grows away from the viewer; a point's size goes as viewer / (viewer + depth).
    const auto sizeAt = [&](float x) { return viewer / (viewer + (x - cx) * sine); };
    const auto placedAt = [&](float x) { return cx + (x - cx) * cosine * sizeAt(x); };

    const float edgeGrowth = std::fabs(sizeAt(card.xMin) - sizeAt(card.xMax)) * halfHeight;
    const int strips = std::clamp(static_cast<int>(std::ceil(edgeGrowth)), 1, kMaxStrips);
    const float stripWidth = card.Width() / static_cast<float>(strips);
    const float texPerUnit = quad.texture != nullptr ? quad.texRect.Width() / card.Width() : 0.0f;
    const float faceLight = 1.0f - Mathf::Clamp01(shading) * (1.0f - cosine);
    const Affine2D toWorld = quad.transform;
    const Color colour = quad.color;

    for (int i = 0; i < strips; ++i) {
        const float x0 = card.xMin + stripWidth * static_cast<float>(i), x1 = x0 + stripWidth, mid = (x0 + x1) * 0.5f;
        const float reach = i + 1 < strips ? kStripOverlap : 0.0f;
        // Across, the strip runs from where its edges land; up, it takes the size of its centre column.
        const float p0 = placedAt(x0), p1 = placedAt(x1), size = sizeAt(mid);
        const float across = (p1 - p0) / stripWidth;
        const Affine2D strip{across, 0.0f, p0 - across * x0, 0.0f, size, cy * (1.0f - size)};
        QuadItem piece = quad;
        piece.transform = toWorld * strip;
        piece.rect = {x0, card.yMin, x1 + reach, card.yMax};
        if (quad.texture != nullptr)
            piece.texRect = {quad.texRect.xMin + (x0 - card.xMin) * texPerUnit, quad.texRect.yMin,
                             quad.texRect.xMin + (x1 + reach - card.xMin) * texPerUnit, quad.texRect.yMax};
        // The far side darkens more than the near one, as a lit card turning away does.
        const float depth = (mid - cx) * sine / halfWidth;  // -1 nearest .. 1 farthest
        const float light = std::clamp(1.0f - (1.0f - faceLight) * (1.0f + 0.5f * depth), 0.0f, 1.0f);
        piece.color = {colour.r * light, colour.g * light, colour.b * light, colour.a};
        list.Add(std::move(piece));
    }
}

void PerspectiveTurn::Describe(FieldList<PerspectiveTurn>& f) {
    f.Field("angle", &PerspectiveTurn::angle);
    f.Field("distance", &PerspectiveTurn::distance);
    f.Field("shading", &PerspectiveTurn::shading);
}

}  // namespace pulsereel
