// The editor's favourite toggle: marks or unmarks the current template.

#include "engine/core/Engine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

// A missing holder or one without an Animator is passed over, so a panel that cannot animate does
// not stop the toggle half-way.
void PlayFavouriteState(const Handle<GameObject>& holder, std::string_view state) {
    if (!holder) return;
    if (Handle<Animator> animator = holder->GetComponent<Animator>()) animator->Play(state);
}

}  // namespace

// Flips the mark of `id`: a stored favourite is taken out of the preferences and the browser's
// list, anything else is stored and given a button. The three singletons are fetched first, so a
// missing one throws before anything has changed.
void SettingController::favouriteTemplateManagement(int id) {
    ExportController& state = Required(ExportController::instance);
    PlayerPrefsHelper& prefs = Required(PlayerPrefsHelper::instance);
    CategoryManagement& browser = Required(CategoryManagement::instance);
    const bool isBundle = state.shouldLoadPartileFromBundle;
    // Look 0 is the marked sprite and look 1 the unmarked one, so `isFavorite` needs both entries
    // whenever `favParticle` is set.
    const auto showToggle = [this](std::size_t look) {
        if (favParticle) favParticle->sprite = isFavorite[look];
    };

    if (prefs.IsFav(id, isBundle)) {
        prefs.RemoveFromFavouriteTemplate(id, isBundle);
        showToggle(1);
        // Every record of the id goes, whatever its kind.
        std::erase_if(browser.favoriteTemplates, [id](const FavouriteTemplateDetail& record) {
            // The button is destroyed inside the predicate because the record holding its handle
            // is erased right after.
            if (record.UniqueNo != id) return false;
            if (record.ParticleButton) Destroy(record.ParticleButton);
            return true;
        });
        // With the last favourite gone the favourites entry is hidden, and an open favourites
        // panel slides back to the categories. Clearing the flag keeps that slide from being
        // played twice.
        if (browser.favoriteTemplates.empty()) {
            if (favorite) favorite->SetActive(false);
            if (isCategoryPanelIn) {
                PlayFavouriteState(_favorite, "GeneralOUT");
                PlayFavouriteState(_category, "CategoryIN");
                isCategoryPanelIn = false;
            }
            return;
        }
        if (favorite) favorite->SetActive(true);
        return;
    }

    prefs.SetToFavouriteTemplate(id, isBundle);
    showToggle(0);
    // Read after the mark is stored, and with the same id and bundle flag it was stored under.
    const int shortingNo = prefs.ShortingNo(id, isBundle);
    if (isBundle)
        browser.FavouriteParticleButtonGenerator(id, state.particlePrefab, shortingNo, true, state.particlePath, true,
                                                 state.thumbPath, state.prefabName, state.themeName, "");
    else
        browser.FavouriteParticleButtonGenerator(id, state.particlePrefab, shortingNo, true, "", false, "", "", "", "");
    if (favorite) favorite->SetActive(true);
}

}  // namespace pulsereel
