#include "module/ads/UnlockParticleManager.h"

namespace pulsereel {

void UnlockParticleManager::Awake() { instance = this; }

void UnlockParticleManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockParticleManager::UnlockParticalsFromAndroid(int) {}

void UnlockParticleManager::Describe(FieldList<UnlockParticleManager>& f) { f.Field("isLocked", &UnlockParticleManager::isLocked); }

}  // namespace pulsereel
