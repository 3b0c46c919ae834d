#pragma once
// A line drawing: a strip through a fixed list of points, of one width,
// coloured along its length by a gradient and drawn with its material. The
// number of points is the authored one; followers move the points every frame.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/particles/ParticleCurves.h"
#include "engine/render/Renderer.h"

namespace pulsereel {

class LineRenderer : public Renderer {
public:
    /// Points drawn at most; longer lists from data are cut here (the device's own limit too).
    static constexpr std::size_t kMaxPositions = 4096;

    std::vector<Vector3> positions;  ///< the points, in order; default none
    float width = 0.1f;              ///< world units; default 0.1
    Gradient colorGradient;          ///< colour from the first point (0) to the last (1); default white
    bool useWorldSpace = true;       ///< true: points are world positions; false: in the object's space; default true

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Moves point `index`; false (and nothing changes) outside 0..positionCount-1.
    bool SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    /// Moves the first points to `points` (no more than there are); the count stays.
    void SetPositions(std::span<const Vector3> points);

    void AddToDrawList(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<LineRenderer>& f);
};

}  // namespace pulsereel
