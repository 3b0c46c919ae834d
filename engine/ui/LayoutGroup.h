#pragma once
// Lines up a rectangle's active children from left to right, each centred on
// its height, with padding and spacing in canvas units; optionally the
// rectangle's own width follows, so a scroll area knows how far its content
// reaches. Lists that add their buttons at run time rely on it.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class HorizontalLayoutGroup : public Behaviour {
public:
    float spacing = 0;        ///< between two children, canvas units; default 0
    float paddingLeft = 0;    ///< before the first child; default 0
    float paddingRight = 0;   ///< after the last child; default 0
    bool fitWidth = false;    ///< the rectangle's width becomes the children's span; default false

    /// Places the children now (also every frame, after the updates).
    void Arrange();
    void LateUpdate() override { Arrange(); }

    static void Describe(FieldList<HorizontalLayoutGroup>& f);
};

}  // namespace pulsereel
