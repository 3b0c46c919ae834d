#pragma once
// Unlocks the transitions given for a rewarded video. Declared here so that the
// reward dispatch of the ad façade can reach it; the unlock itself (storing the
// key, switching the list entries, applying the item) lands with the editor's
// lists, until then the entry operation does nothing.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class UnlockTransaction : public Behaviour {
public:
    /// Set when it wakes; cleared when it is destroyed.
    static inline UnlockTransaction* instance = nullptr;

    bool shouldUnlockAllTranscation = false;  ///< unlock-all mode for transitions; default false

    void Awake() override;
    void OnDestroy() override;

    /// Called by the reward dispatch with the transition's offer id (1 to 50).
    virtual void UnlockTransactionFromAndroid(int id);

    /// True when every transition that is not free by default has its unlock key stored.
    bool IsUnlockedAllTransition() const;

    static void Describe(FieldList<UnlockTransaction>& f);
};

}  // namespace pulsereel
