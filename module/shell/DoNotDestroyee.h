#pragma once
// The default-unlock flags, carried from the launch screen into every later
// screen: the first object survives every change of screen, and a later copy
// (when a screen holding one loads again) is destroyed as it wakes, before
// anything can read its values.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class DoNotDestroyee final : public Behaviour {
public:
    static inline DoNotDestroyee* instance = nullptr;

    bool isAllUnlockDefault = false;  ///< every template offered unlocked, whatever the stored unlocks say; given in the scene
    bool bool2 = false;               ///< every theme and transition offered unlocked; given in the scene

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<DoNotDestroyee>& f);
};

}  // namespace pulsereel
