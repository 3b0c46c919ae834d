/*
 * Draws a list of points as one strip when its colour is the same throughout, or as separate
 * two-point strips when a gradient varies along it. The position setters move existing points and
 * never change their number. Points are stored as given and are turned into world positions only
 * while drawing, where z is dropped.
 */
#include "engine/particles/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Assets.h"

namespace pulsereel {

bool LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return false;
    positions[static_cast<std::size_t>(index)] = position;
    return true;
}

// An index outside the list gives a default vector instead of reading past the end.
Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    // The shorter list sets the count: surplus input is ignored, and points beyond a short input
    // keep their place.
    std::copy_n(points.begin(), std::min(points.size(), positions.size()), positions.begin());
}

void LineRenderer::AddToDrawList(DrawList& list, std::uint32_t order) {
    const std::size_t count = std::min(positions.size(), kMaxPositions);
    if (count < 2) return;
    // World-space points pass through the identity transform, so both cases share the code below.
    const Affine2D toWorld = useWorldSpace ? Affine2D{} : WorldAffine(transform());
    LineStripItem item;
    static_cast<DrawOrder&>(item) = Order(order);
    item.width = width;
    item.material = drawMaterial();
    const auto at = [&](std::size_t i) { return toWorld.Apply({positions[i].x, positions[i].y}); };
    if (colorGradient.IsConstant()) {
        item.color = colorGradient.Evaluate(0.0f);
        item.points.reserve(count);
        for (std::size_t i = 0; i < count; ++i) item.points.push_back(at(i));
        list.Add(std::move(item));
        return;
    }
    // A strip has one colour: a gradient line is drawn a segment at a time, each
    // in the gradient's colour at its middle.
    const auto last = static_cast<float>(count - 1);
    // Gradient time runs by point index, not by distance: 5 points make 4 segments, coloured at
    // 0.125, 0.375, 0.625 and 0.875.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // The copy brings order, width and material; the shared item has no points on this path.
        LineStripItem segment = item;
        segment.points = {at(i), at(i + 1)};
        segment.color = colorGradient.Evaluate((static_cast<float>(i) + 0.5f) / last);
        list.Add(std::move(segment));
    }
}

void LineRenderer::Describe(FieldList<LineRenderer>& f) {
    f.Inherit<Renderer>();
    f.Field("positions", &LineRenderer::positions);
    f.Field("width", &LineRenderer::width);
    f.Field("colorGradient", &LineRenderer::colorGradient);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace pulsereel
