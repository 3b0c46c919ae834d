#pragma once
// Unlocks the themes given for a rewarded video: stores the unlock, switches the
// theme's list entry to its unlocked look and shows the theme. In unlock-all
// mode every theme is stored at once and the one at the given position shown.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class UnlockTheme final : public Behaviour {
public:
    /// Set on its first frame; cleared when it is destroyed.
    static inline UnlockTheme* instance = nullptr;

    bool shouldUnLockAllTheme = false;  ///< unlock-all mode for themes; default false

    void Start() override;
    void OnDestroy() override;

    /// Called by the reward dispatch with the theme's offer id (above 50); in unlock-all
    /// mode `number` is the position in the list of the theme to show.
    void UnlockAllTheme(int number);
    void UnlockThemeFromAndroid(int id);
    /// True when every theme that is not free by default has its unlock key stored.
    bool IsUnlockedAllTheme() const;

    static void Describe(FieldList<UnlockTheme>& f);
};

}  // namespace pulsereel
