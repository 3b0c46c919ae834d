/*
 * Fills a category's panel with one button for each built-in template and answers taps on them.
 * GenerateParticleList clones the prototype, shows the lock state, adds favourites to
 * CategoryManagement and wires both taps. A tap finds its record by index in _particlePrefab, so
 * the order of that list must not change once the buttons exist. A select tap fills the export
 * state and then loads the template; a lock tap opens the unlock panel with a preview copy. The
 * shared instances reached through Required must exist by then.
 */
#include "module/catalogue/ParticleList.h"

#include "engine/data/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/ads/ADManager.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/DefaultUnlocks.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void RefreshFavouriteToggle(int id, bool isBundle) {
    SettingController& editor = Required(SettingController::instance);
    if (!editor.favParticle) return;
    const bool favourite = Required(PlayerPrefsHelper::instance).IsFav(id, isBundle);
    // The sprite at 0 is the one for a favourite, the one at 1 for the rest.
    editor.favParticle->sprite = editor.isFavorite[favourite ? 0 : 1];
}

// The first matching case decides: the free mark, then the stored unlock, then the default for all
// templates, else locked. The record's _IsUnlocked is set in the first two cases; the default for
// all shows the template as selectable but leaves the flag alone, and no case clears it.
void ParticleList::ShowLockState(ParticlePrefab& record, ParticleDataCollector& button) const {
    const auto show = [](const Handle<Button>& control, bool shown) {
        if (control) control->gameObject().SetActive(shown);
    };
    if (record._UnlockDefault) {
        // Free: the lock button stays as the prototype has it.
        record._IsUnlocked = true;
        show(button.SelectParticleButton, true);
    } else if (Required(PlayerPrefsHelper::instance).CheckParticleIsUnlock(record.UniqueID)) {
        show(button.SelectParticleButton, true);
        show(button.UnlockButton, false);
        record._IsUnlocked = true;
    } else if (AllTemplatesUnlockedByDefault()) {
        show(button.SelectParticleButton, true);
        show(button.UnlockButton, false);
    } else {
        show(button.SelectParticleButton, false);
        show(button.UnlockButton, true);
    }
}

void ParticleList::GenerateParticleList(const std::string& cateName) {
    for (std::size_t index = 0; index < _particlePrefab.size(); ++index) {
        // A reference, because ShowLockState writes _IsUnlocked into the list's own record.
        ParticlePrefab& record = _particlePrefab[index];
        Handle<GameObject> made = Instantiate(Required(_ParticleButton), Vector3{}, Quaternion::Identity());
        made->transform().SetParent(&Required(ParticleButtonParent));
        // Set after SetParent, so the scale of one is relative to the panel.
        made->transform().localScale = Vector3::One();

        ParticleDataCollector& button = Required(made->GetComponent<ParticleDataCollector>());
        if (button.Thumbnail) button.Thumbnail->sprite = record._Thumbnail;
        if (button.ParticleName) button.ParticleName->text = record._Name;
        button._MyCategoryName = cateName;
        // Comes before the favourite is collected, so the record copied into the favourite carries
        // the updated _IsUnlocked.
        ShowLockState(record, button);
        PlayerPrefsHelper& prefs = Required(PlayerPrefsHelper::instance);
        if (prefs.IsFav(record.UniqueID, false)) {
            FavouriteTemplateDetail favourite;
            favourite.ShortingNo = prefs.ShortingNo(record.UniqueID, false);
            favourite.UniqueNo = record.UniqueID;
            favourite._particlePrefab = record;
            favourite._bundlePath = "";
            Required(CategoryManagement::instance).favoriteTemplates.push_back(std::move(favourite));
        }

        // One push for each record in list order: starting from an empty list, button i belongs to
        // template i.
        _ParticleButtonList.push_back(made);
        Log::Info("lstOfGeneratedContainer::::::_ParticleButtonList::::" + std::to_string(_ParticleButtonList.size()));

        // The taps hold a handle and an index instead of this and a reference to the record. A tap
        // that comes after the list is gone then does nothing, and the record is read as it is at
        // the time of the tap.
        const Handle<ParticleList> self(this);
        if (button.SelectParticleButton)
            button.SelectParticleButton->onClick.Add([self, index, made] {
                Log::Info("loadparticle:::::22:::::");
                if (!self) return;
                const ParticlePrefab& chosen = self->_particlePrefab[index];
                self->SetButtonClickListner(chosen.Prefab, made, chosen.UniqueID, chosen);
            });
        if (button.UnlockButton)
            button.UnlockButton->onClick.Add([self, index] {
                Log::Info("loadparticle:::::33:::::");
                if (!self) return;
                const ParticlePrefab& chosen = self->_particlePrefab[index];
                self->SetUnlockButtonListner(chosen.UniqueID, chosen.Prefab, chosen._Name);
            });
    }
}

// The export state gets the id, a copy of the record and the cleared bundle flag before the load
// starts, so code reached by the load already finds the new choice there.
void ParticleList::SetButtonClickListner(const ObjectTemplatePtr& particle, Handle<GameObject> button, int uId,
                                         const ParticlePrefab& record) {
    Log::Info("loadparticle::::::::::");
    ExportController& state = Required(ExportController::instance);
    state.particleToUnlock = uId;
    state.particlePrefab = record;
    state.shouldLoadPartileFromBundle = false;
    RefreshFavouriteToggle(uId);
    Required(LoadTemplate::instance).LoadParticleTemplate(particle, std::move(button), uId, record);
}

void ParticleList::SetUnlockButtonListner(int uid, const ObjectTemplatePtr& particle, const std::string& name) {
    Required(ExportController::instance).particleToUnlock = uid;
    SettingController& editor = Required(SettingController::instance);
    if (Handle<Animator> panel = Required(editor.UnlockParticlePanel).GetComponent<Animator>()) panel->Play("IN");
    // An ad is requested ahead of need, and just when the host is attached, an ad manager exists
    // and no reward ad is loaded yet.
    if (Application::IsHostAttached() && ADManager::Instance != nullptr && !ADManager::Instance->isRewardAdLoaded())
        ADManager::Instance->LoadRewardAd();
    Required(editor.previewSystem).SetActive(true);
    Required(editor.particleSystem).SetActive(false);
    Required(LoadTemplate::instance).LoadParticleTemplateForPreviewOnly(particle, uid);

    // Without a manager in its locked state the title is the template's own name. Otherwise the
    // search below puts the category's name in the title and the details.
    if (UnlockParticleManager::instance == nullptr || !UnlockParticleManager::instance->isLocked) {
        if (editor.txtTitlePnlUnlock) editor.txtTitlePnlUnlock->text = name;
        return;
    }
    for (const CategoryList& category : Required(CategoryManagement::instance).catList) {
        if (!category._myParticleList) continue;
        // The search does not stop at a match: if two categories list the same id, the later one
        // gives the texts. An id found in none leaves the texts as they were.
        for (const ParticlePrefab& record : category._myParticleList->_particlePrefab) {
            if (record.UniqueID != uid) continue;
            if (editor.txtTitlePnlUnlock) editor.txtTitlePnlUnlock->text = category.CategoryName;
            if (editor.panelDetails)
                editor.panelDetails->text = "Unlock " + category.CategoryName + " Premium Particle Effect by Watching Video.";
        }
    }
}

void ParticleList::Describe(FieldList<ParticleList>& f) {
    f.Field("_ParticleButton", &ParticleList::_ParticleButton);
    f.Field("ParticleButtonParent", &ParticleList::ParticleButtonParent);
    f.Field("_particlePrefab", &ParticleList::_particlePrefab);
    f.Field("_ParticleButtonList", &ParticleList::_ParticleButtonList);
    f.Field("_Button", &ParticleList::_Button);
}

}  // namespace pulsereel
