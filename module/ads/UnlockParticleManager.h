#pragma once
// Unlocks the built-in templates given for a rewarded video: stores the unlock,
// switches the template buttons to their unlocked look and loads the template
// into the editor. In category lock mode one unlock opens the template's whole
// category. On its first frame it unlocks the free template 8 and shows it.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class UnlockParticleManager final : public Behaviour {
public:
    /// The template unlocked and shown every time the editor starts.
    static constexpr int kStartTemplateId = 8;

    /// Set when it wakes; cleared when it is destroyed.
    static inline UnlockParticleManager* instance = nullptr;

    bool isLocked = false;  ///< category lock mode: one unlock opens the template's whole category; default false

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Stores the unlock of the built-in template `unlockParticleId`, switches its buttons
    /// (its category's, in category lock mode) and loads it into the editor.
    void unlockParticle(int unlockParticleId);
    /// Called by the reward dispatch with the template's id.
    void UnlockParticalsFromAndroid(int particalId);

    /// True when every built-in template that is not free by default has its unlock key stored; downloaded templates do not count.
    bool IsUnlockedAllParticle() const;

    static void Describe(FieldList<UnlockParticleManager>& f);
};

}  // namespace pulsereel
