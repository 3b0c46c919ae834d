#pragma once
// Unlocks the themes given for a rewarded video. Declared here so that the
// reward dispatch of the ad façade can reach it; the unlock itself (storing the
// key, switching the list entries, applying the item) lands with the editor's
// lists, until then the entry operation does nothing.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class UnlockTheme : public Behaviour {
public:
    /// Set on its first frame; cleared when it is destroyed.
    static inline UnlockTheme* instance = nullptr;

    bool shouldUnLockAllTheme = false;  ///< unlock-all mode for themes; default false

    void Start() override;
    void OnDestroy() override;

    /// Called by the reward dispatch with the theme's offer id (above 50).
    virtual void UnlockAllTheme(int number);

    static void Describe(FieldList<UnlockTheme>& f);
};

}  // namespace pulsereel
