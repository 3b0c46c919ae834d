#pragma once
// Unlocks the transitions given for a rewarded video: stores the unlock, switches
// the transition's list entry to its unlocked look and shows the transition. In
// unlock-all mode every transition is stored at once and the one at the given
// position shown.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class UnlockTransaction final : public Behaviour {
public:
    /// Set when it wakes; cleared when it is destroyed.
    static inline UnlockTransaction* instance = nullptr;

    bool shouldUnlockAllTranscation = false;  ///< unlock-all mode for transitions; default false

    void Awake() override;
    void OnDestroy() override;

    /// In unlock-all mode `number` is the position in the list of the transition to show.
    void UnlockAllTransaction(int number);
    /// Called by the reward dispatch with the transition's offer id (1 to 50).
    void UnlockTransactionFromAndroid(int id);
    /// True when every transition that is not free by default has its unlock key stored.
    bool IsUnlockedAllTransition() const;

    static void Describe(FieldList<UnlockTransaction>& f);
};

}  // namespace pulsereel
