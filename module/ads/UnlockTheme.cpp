/*
 * Feeds the theme lists into the shared walk of list_unlock::Unlock: ThemeManager supplies the
 * items, their entries and the way to show one, PlayerPrefsHelper the key store. The reward entry
 * only logs and forwards its id, so both entry points behave alike.
 */
#include "module/ads/UnlockTheme.h"

#include "engine/core/Engine.h"
#include "module/ads/ListUnlock.h"
#include "module/editor/ThemeManager.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void UnlockTheme::Start() { instance = this; }

void UnlockTheme::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockTheme::UnlockThemeFromAndroid(int id) {
    Log::Info("Unlocking Theme !!! : " + std::to_string(id));
    UnlockAllTheme(id);
}

void UnlockTheme::UnlockAllTheme(int number) {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    ThemeManager& list = Required(ThemeManager::instance);
    // The number is matched against item ids in normal mode but is an index in unlock-all mode:
    // there 3 shows the fourth theme, whatever its id.
    list_unlock::Unlock<ThemePrefabList>(
        list.lstOFThemePrefab, list.totalTheme, number, shouldUnLockAllTheme, [&store](int id) { store.UnlockTheme(id); },
        [&list](const ThemePrefabList& item, Handle<GameObject> entry) { list.LoadPrefabTheme(item._Prefab, std::move(entry)); });
}

// The first theme that is neither free by default nor stored makes this false; an empty list
// counts as fully unlocked.
bool UnlockTheme::IsUnlockedAllTheme() const {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    for (const Handle<ThemeManager>& list : FindObjectsOfType<ThemeManager>(true))
        for (const ThemePrefabList& entry : list->lstOFThemePrefab)
            if (!entry.IsUnlockedDefault && !store.CheckIsThemeUnlock(entry.id)) return false;
    return true;
}

void UnlockTheme::Describe(FieldList<UnlockTheme>& f) { f.Field("shouldUnLockAllTheme", &UnlockTheme::shouldUnLockAllTheme); }

}  // namespace pulsereel
