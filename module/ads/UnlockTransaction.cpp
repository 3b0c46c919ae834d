/*
 * Runs transition unlocks through list_unlock::Unlock, with TransactionManager's items and entries
 * and PlayerPrefsHelper as the key store. The reward entry logs the id and forwards it unchanged,
 * so the mode flag alone decides how the number is read.
 */
#include "module/ads/UnlockTransaction.h"

#include "engine/core/Engine.h"
#include "module/ads/ListUnlock.h"
#include "module/editor/TransactionManager.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void UnlockTransaction::Awake() { instance = this; }

void UnlockTransaction::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockTransaction::UnlockTransactionFromAndroid(int id) {
    Log::Info(" Unlocking Theme !!! : " + std::to_string(id));
    UnlockAllTransaction(id);
}

void UnlockTransaction::UnlockAllTransaction(int number) {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    TransactionManager& list = Required(TransactionManager::instance);
    // Normal mode looks for an item whose id equals the number; unlock-all mode takes it as a
    // position from 0, and one outside the list still stores every key but shows nothing.
    list_unlock::Unlock<Transactions>(
        list.lstOfTranscation, list.themeContainers, number, shouldUnlockAllTranscation,
        [&store](int id) { store.UnlockTransaction(id); },
        [&list](const Transactions& item, Handle<GameObject> entry) { list.OnClickToTransaction(item.Prefab, std::move(entry)); });
}

// Ends at the first transition that is neither free by default nor stored; with no transitions at
// all the result is true.
bool UnlockTransaction::IsUnlockedAllTransition() const {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    for (const Handle<TransactionManager>& list : FindObjectsOfType<TransactionManager>(true))
        for (const Transactions& entry : list->lstOfTranscation)
            if (!entry.IsUnlockedDefault && !store.CheckIsTransitionUnlock(entry.id)) return false;
    return true;
}

void UnlockTransaction::Describe(FieldList<UnlockTransaction>& f) { f.Field("shouldUnlockAllTranscation", &UnlockTransaction::shouldUnlockAllTranscation); }

}  // namespace pulsereel
