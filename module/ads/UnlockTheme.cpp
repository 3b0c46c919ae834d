#include "module/ads/UnlockTheme.h"

namespace pulsereel {

void UnlockTheme::Start() { instance = this; }

void UnlockTheme::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockTheme::UnlockAllTheme(int) {}

void UnlockTheme::Describe(FieldList<UnlockTheme>& f) { f.Field("shouldUnLockAllTheme", &UnlockTheme::shouldUnLockAllTheme); }

}  // namespace pulsereel
