/*
 * Unlocks templates by id through a single method, unlockParticle, which both the first frame and
 * the reward entry call. The key goes into PlayerPrefsHelper first; then a walk over
 * CategoryManagement's lists finds the id, switches the buttons at the same positions and passes
 * the record to LoadTemplate. IsUnlockedAllParticle reads the same keys back. All three of those
 * instances must be set before an unlock runs, and the first one comes as early as Start.
 */
#include "module/ads/UnlockParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

/// The button made for the template at `index` of a category's list; null before the list is built.
Handle<GameObject> TemplateButton(const ParticleList& list, std::size_t index) {
    return index < list._ParticleButtonList.size() ? list._ParticleButtonList[index] : Handle<GameObject>{};
}

// A missing button, collector or control is skipped, so an unlock can run before the category's
// buttons have been made; the stored key does not depend on them.
void ShowTemplateUnlocked(const Handle<GameObject>& button) {
    if (!button) return;
    Handle<ParticleDataCollector> controls = button->GetComponent<ParticleDataCollector>();
    if (!controls) return;
    if (controls->SelectParticleButton) controls->SelectParticleButton->gameObject().SetActive(true);
    if (controls->UnlockButton) controls->UnlockButton->gameObject().SetActive(false);
}

}  // namespace

void UnlockParticleManager::Awake() { instance = this; }

void UnlockParticleManager::Start() { unlockParticle(kStartTemplateId); }

void UnlockParticleManager::OnDestroy() {
    // Clears the pointer only if it still names this object, so a newer instance that has replaced
    // it stays reachable.
    if (instance == this) instance = nullptr;
}

void UnlockParticleManager::UnlockParticalsFromAndroid(int particalId) {
    Log::Info(" Unlocking particle !!!! :- " + std::to_string(particalId));
    unlockParticle(particalId);
}

void UnlockParticleManager::unlockParticle(int unlockParticleId) {
    PlayerPrefsHelper& store = Required(PlayerPrefsHelper::instance);
    // A refused store ends the unlock here, before a button changes or a template loads, so the
    // screen does not show an unlock that was not kept.
    if (!store.UnlockParticle(unlockParticleId)) {
        Log::Info("Truble to unlock particle");
        return;
    }
    // The walk goes on after a match, so an id listed in two categories is switched and loaded
    // once for each.
    for (CategoryList& category : Required(CategoryManagement::instance).catList) {
        if (!category._myParticleList) continue;
        ParticleList& list = *category._myParticleList;
        for (std::size_t index = 0; index < list._particlePrefab.size(); ++index) {
            if (list._particlePrefab[index].UniqueID != unlockParticleId) continue;
            if (isLocked) {
                // Category lock mode: with ids 4, 8 and 9 in the list, unlocking 8 stores all
                // three keys and switches all three buttons, but only 8 is loaded below.
                for (std::size_t other = 0; other < list._particlePrefab.size(); ++other) {
                    store.UnlockParticle(list._particlePrefab[other].UniqueID);
                    ShowTemplateUnlocked(TemplateButton(list, other));
                }
            } else {
                ShowTemplateUnlocked(TemplateButton(list, index));
            }
            ParticlePrefab& record = list._particlePrefab[index];
            record._IsUnlocked = true;
            Required(LoadTemplate::instance).LoadParticleTemplate(record.Prefab, TemplateButton(list, index), unlockParticleId, record);
        }
    }
}

// Stops at the first template that is neither free by default nor stored. With no browser or no
// lists there is nothing to fail the test, and the answer is true.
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
