#pragma once
// Places a copy of an object template under a parent the way every screen
// does: copied at the origin without rotation, made a child of the parent,
// its rectangle stretched over the parent (both offsets zero), at local
// position zero and scale one. The copy's beat effects are seeded by their place
// in it, so every screen's copy of one template makes the same random picks.

#include "engine/core/GameObject.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel {

Handle<GameObject> PlaceUnder(ObjectTemplate& original, Transform& parent);

}  // namespace pulsereel
