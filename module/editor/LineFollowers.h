#pragma once
// Line followers keep a line drawing attached to moving points inside a
// template: every frame point i of the drawing on their own object goes to the
// world position of object i. The drawing keeps its authored number of points.
// Two components share the behaviour under the names templates use.

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class LineRenderer;

class LineFollower : public Behaviour {
protected:
    /// Takes the line drawing of the object (on its first frame).
    void Start() override;
    void Follow(std::span<const Handle<Transform>> points) const;

private:
    Handle<LineRenderer> line_;
};

class LineRendererPositionUpdater final : public LineFollower {
public:
    std::vector<Handle<Transform>> Position;  ///< the objects the points follow, in order; default none

    static void Describe(FieldList<LineRendererPositionUpdater>& f);

protected:
    void Update() override { Follow(Position); }
};

class LRPositionChanger final : public LineFollower {
public:
    std::vector<Handle<Transform>> lstOfTransform;  ///< the objects the points follow, in order; default none

    static void Describe(FieldList<LRPositionChanger>& f);

protected:
    void Update() override { Follow(lstOfTransform); }
};

}  // namespace pulsereel
