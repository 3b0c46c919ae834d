#pragma once
// Unlocks the built-in templates given for a rewarded video. Declared here so that the
// reward dispatch of the ad façade can reach it; the unlock itself (storing the
// key, switching the list entries, applying the item) lands with the editor's
// lists, until then the entry operation does nothing.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class UnlockParticleManager : public Behaviour {
public:
    /// Set when it wakes; cleared when it is destroyed.
    static inline UnlockParticleManager* instance = nullptr;

    bool isLocked = false;  ///< category lock mode: one unlock opens the template's whole category; default false

    void Awake() override;
    void OnDestroy() override;

    /// Called by the reward dispatch with the template's id.
    virtual void UnlockParticalsFromAndroid(int id);

    /// True when every built-in template that is not free by default has its unlock key stored; downloaded templates do not count.
    bool IsUnlockedAllParticle() const;

    static void Describe(FieldList<UnlockParticleManager>& f);
};

}  // namespace pulsereel
