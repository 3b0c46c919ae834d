/*
 * Registers by name the fields of the theme and transition records and of the buttons on their
 * list entries.
 */
#include "module/editor/ThemeLists.h"

#include "engine/data/Assets.h"
#include "engine/ui/Controls.h"

namespace pulsereel {

void ThemePrefabList::Describe(FieldList<ThemePrefabList>& f) {
    f.Field("id", &ThemePrefabList::id);
    f.Field("ThemeName", &ThemePrefabList::ThemeName);
    f.Field("_Prefab", &ThemePrefabList::_Prefab);
    f.Field("_IsNew", &ThemePrefabList::_IsNew);
    f.Field("IsUnlockedDefault", &ThemePrefabList::IsUnlockedDefault);
}

// Holds the same five kinds of value as a theme record, but under `Prefab` and `IsNew` without the
// leading underscore, so the two descriptions are not interchangeable.
void Transactions::Describe(FieldList<Transactions>& f) {
    f.Field("id", &Transactions::id);
    f.Field("TransactionName", &Transactions::TransactionName);
    f.Field("Prefab", &Transactions::Prefab);
    f.Field("IsNew", &Transactions::IsNew);
    f.Field("IsUnlockedDefault", &Transactions::IsUnlockedDefault);
}

void ThemeButtons::Describe(FieldList<ThemeButtons>& f) {
    f.Field("UnLockButtonTransaction", &ThemeButtons::UnLockButtonTransaction);
    f.Field("TransactionButton", &ThemeButtons::TransactionButton);
}

}  // namespace pulsereel
