#include "module/ads/UnlockTransaction.h"

#include "engine/core/Engine.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void UnlockTransaction::Awake() { instance = this; }

void UnlockTransaction::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockTransaction::UnlockTransactionFromAndroid(int) {}

bool UnlockTransaction::IsUnlockedAllTransition() const {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    for (const Handle<TransactionManager>& list : FindObjectsOfType<TransactionManager>(true))
        for (const Transactions& entry : list->lstOfTranscation)
            if (!entry.IsUnlockedDefault && !store.CheckIsTransitionUnlock(entry.id)) return false;
    return true;
}

void UnlockTransaction::Describe(FieldList<UnlockTransaction>& f) { f.Field("shouldUnlockAllTranscation", &UnlockTransaction::shouldUnlockAllTranscation); }

}  // namespace pulsereel
