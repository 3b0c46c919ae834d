#pragma once
// The records of the built-in theme and transition lists, and the two buttons
// of a list entry. Offer ids split their range: transitions 1 to 50, themes above 50.

#include <string>

#include "engine/core/Component.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class Button;

/// One built-in theme.
struct ThemePrefabList {
    int id = 0;                     ///< theme id, above 50; its unlock key is "THM" + id; default 0
    std::string ThemeName;          ///< shown in the list and on the unlock panel; default empty
    ObjectTemplatePtr _Prefab;      ///< the theme itself; default none
    bool _IsNew = false;            ///< the entry shows the new-item badge; default false
    bool IsUnlockedDefault = false; ///< free, never locked; default false

    static void Describe(FieldList<ThemePrefabList>& f);
};

/// One built-in transition.
struct Transactions {
    int id = 0;                     ///< transition id, 1 to 50; its unlock key is "TRN" + id; default 0
    std::string TransactionName;    ///< shown in the list and on the unlock panel; default empty
    ObjectTemplatePtr Prefab;       ///< the transition, carrying an ImageSetupManager; default none
    bool IsNew = false;             ///< the entry shows the new-item badge; default false
    bool IsUnlockedDefault = false; ///< free, never locked; default false

    static void Describe(FieldList<Transactions>& f);
};

/// On every entry of the theme and transition lists.
class ThemeButtons final : public Behaviour {
public:
    Handle<Button> UnLockButtonTransaction;  ///< opens the unlock offer; default none
    Handle<Button> TransactionButton;        ///< selects the item; default none

    static void Describe(FieldList<ThemeButtons>& f);
};

}  // namespace pulsereel
