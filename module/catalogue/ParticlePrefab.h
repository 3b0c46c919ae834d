#pragma once
// The record of one built-in particle template, as its category lists it.

#include <memory>
#include <string>

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

namespace pulsereel {

struct ParticlePrefab {
    int UniqueID = 0;                     ///< template id; default 0
    ObjectTemplatePtr Prefab;             ///< the template's content; default none
    std::shared_ptr<Sprite> _Thumbnail;   ///< picture on the template's button; default none
    std::string _Name;                    ///< display name; default empty
    bool _UnlockDefault = false;          ///< free without unlocking; default false
    bool _IsUnlocked = false;             ///< found unlocked at run time; default false

    static void Describe(FieldList<ParticlePrefab>& f);
};

}  // namespace pulsereel
