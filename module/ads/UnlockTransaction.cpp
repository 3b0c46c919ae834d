#include "module/ads/UnlockTransaction.h"

namespace pulsereel {

void UnlockTransaction::Awake() { instance = this; }

void UnlockTransaction::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockTransaction::UnlockTransactionFromAndroid(int) {}

void UnlockTransaction::Describe(FieldList<UnlockTransaction>& f) { f.Field("shouldUnlockAllTranscation", &UnlockTransaction::shouldUnlockAllTranscation); }

}  // namespace pulsereel
