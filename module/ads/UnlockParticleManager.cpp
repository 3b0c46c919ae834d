#include "module/ads/UnlockParticleManager.h"

#include "engine/core/Engine.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void UnlockParticleManager::Awake() { instance = this; }

void UnlockParticleManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UnlockParticleManager::UnlockParticalsFromAndroid(int) {}

bool UnlockParticleManager::IsUnlockedAllParticle() const {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    for (const Handle<CategoryManagement>& browser : FindObjectsOfType<CategoryManagement>(true))
        for (const CategoryList& category : browser->catList)
            if (category._myParticleList)
                for (const ParticlePrefab& entry : category._myParticleList->_particlePrefab)
                    if (!entry._UnlockDefault && !store.CheckParticleIsUnlock(entry.UniqueID)) return false;
    return true;
}

void UnlockParticleManager::Describe(FieldList<UnlockParticleManager>& f) { f.Field("isLocked", &UnlockParticleManager::isLocked); }

}  // namespace pulsereel
