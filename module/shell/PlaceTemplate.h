#pragma once
// Places a copy of an object template under a parent the way every screen
// does: copied at the origin without rotation, made a child of the parent,
// its rectangle stretched over the parent (both offsets zero), at local
// position zero and scale one.

#include "engine/core/GameObject.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel {

Handle<GameObject> PlaceUnder(ObjectTemplate& original, Transform& parent);

}  // namespace pulsereel
