#pragma once
// Clips the elements below it to its rectangle (the viewport of a scroll area).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderMath.h"

namespace pulsereel {

class RectMask : public Behaviour {
public:
    /// The world rectangle the elements below are clipped to: the bounds of its own
    /// rectangle; false when its transform is a plain one (nothing is clipped).
    bool WorldClip(RectF& clip);

    static void Describe(FieldList<RectMask>&) {}
};

}  // namespace pulsereel
