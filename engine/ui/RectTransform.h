#pragma once
// An interface rectangle: a transform placed by anchors in its parent rectangle,
// a pivot, an anchored position and a size difference to the anchors. The local
// position follows from these; when the parent changes size the anchored
// position stays and the local position moves with the anchors. Writing the
// local position directly (a control moved by x) is taken over as a new
// anchored position at the next layout (once the rectangle has been laid out:
// before that, as after a load or a copy, the anchored position decides).

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderMath.h"

namespace pulsereel {

class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};         ///< lower-left anchor, fraction of the parent rect; default centre
    Vector2 anchorMax{0.5f, 0.5f};         ///< upper-right anchor, fraction of the parent rect; default centre
    Vector2 pivot{0.5f, 0.5f};             ///< fraction of the own rect the position refers to; default centre
    Vector2 anchoredPosition;              ///< pivot relative to the anchor point, canvas units; default (0, 0)
    Vector2 sizeDelta{100.0f, 100.0f};     ///< size minus the anchors' span, canvas units; default 100 x 100

    /// A new object whose transform is a RectTransform, under `parent` (or a root).
    static Handle<GameObject> CreateObject(std::string name, Transform* parent = nullptr);

    /// The rectangle in local units around the pivot (y up).
    RectF rect() const;
    Vector2 size() const { return {rect().Width(), rect().Height()}; }
    /// Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// Sets the size along the anchors (sizeDelta plus the anchors' span).
    void SetSize(Vector2 size);

    /// Brings the local position in line with the anchors, the parent's size and the
    /// anchored position (parents first). Drawing and pointer tests call it.
    void Layout();

    /// While one lives, nothing moves or resizes a rectangle but Layout itself (the
    /// interface pass, a pointer test): a rectangle already laid out or measured in it
    /// keeps its result, so a deep element does not lay out and measure its parents
    /// again for every element below them. Scopes may nest.
    class LayoutPass {
    public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };
    /// World corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> WorldCorners();

    static void Describe(FieldList<RectTransform>& f);

private:
    /// The parent's rect in its local units; an empty rect at 0 for a plain parent or none.
    RectF ParentRect() const;
    /// The point in the parent's units that anchoredPosition is measured from.
    Vector2 AnchorReference() const;

    Vector2 appliedReference_;  // the reference the local position was last set against
    Vector2 appliedLocal_;      // the local x, y the last layout wrote
    bool laidOut_ = false;      // before the first layout the anchored position is the truth (loads, copies)
    std::uint64_t laidOutInPass_ = 0;  // the layout pass that last laid it out
    mutable std::uint64_t rectPass_ = 0;  // the layout pass rectInPass_ was measured in
    mutable RectF rectInPass_;
};

}  // namespace pulsereel
