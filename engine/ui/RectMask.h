#pragma once
// Clips the elements below it to its rectangle (the viewport of a scroll area).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class RectMask : public Behaviour {
public:
    static void Describe(FieldList<RectMask>&) {}
};

}  // namespace pulsereel
