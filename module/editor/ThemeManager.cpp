/*
 * Fills the theme list with live copies of the themes and keeps the chosen one on show in the
 * preview. Start turns each list item into an entry whose buttons lead to LoadPrefabTheme or to
 * the unlock offer. The selection is kept outside the class: SettingController holds the shown
 * copy and the selected entry, ExportController the template and the photo. Both singletons must
 * exist before a theme is shown, and Start must have run before LoadThemeAt can find an entry.
 */
#include "module/editor/ThemeManager.h"

#include "engine/data/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "module/ads/ADManager.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/DefaultUnlocks.h"
#include "module/editor/ListEntryLayout.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeDetails.h"
#include "module/export/ExportController.h"
#include "module/shell/PlaceTemplate.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

/// Every user image of the theme shows `photo`; with `material`, drawn with it.
void FillUserImages(ThemeDetails& theme, const std::shared_ptr<Sprite>& photo, const std::shared_ptr<Material>& material) {
    // A null photo or material means "leave as it is", so a theme keeps its own sprites or
    // materials when the caller has nothing to put there.
    for (const UserImageList& slot : theme.lstOfUserImage)
        for (const Handle<Image>& image : slot._Images) {
            if (!image) continue;
            if (photo) image->sprite = photo;
            if (material) image->sharedMaterial = material;
        }
}

// Does nothing when the audio helper or its source is absent, so a theme can be offered without a
// song player.
void PlaySong() {
    if (AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid)
        AudioHelperMain::instance->audioSourceAndroid->Play();
}

}  // namespace

int ThemeManager::RandomThemeIndex() {
    // The draw picks a slot of the array, not a theme number: slot 3 gives theme 4.
    return kRandomThemeIndices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kRandomThemeIndices.size())))];
}

void ThemeManager::LoadThemeAt(int index) {
    // A negative index turns into a huge unsigned value, so at() rejects it with the same
    // exception as one past the end. The entries exist only after Start; before that even a valid
    // index throws.
    const auto at = static_cast<std::size_t>(index);
    LoadPrefabTheme(lstOFThemePrefab.at(at)._Prefab, totalTheme.at(at));
}

void ThemeManager::Awake() { instance = this; }

void ThemeManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a manager destroyed after its
    // successor's Awake does not unregister the successor.
    if (instance == this) instance = nullptr;
}

void ThemeManager::Start() {
    // Entries are appended in list order, which is what lets LoadThemeAt use one index for both
    // the template and its entry.
    for (const ThemePrefabList& item : lstOFThemePrefab) AddEntry(item);
}

void ThemeManager::AddEntry(const ThemePrefabList& item) {
    Handle<GameObject> entry = Instantiate(Required(themeContainer), Vector3{}, Quaternion::Identity());
    entry->transform().SetParent(&Required(content).transform());
    // Set after parenting, so the entry has scale one relative to the list content.
    entry->transform().localScale = Vector3::One();
    if (Handle<RectTransform> rect = entry->GetComponent<RectTransform>()) rect->SetSize({kEntryWidth, kEntryHeight});
    list_entry::NameText(*entry).text = item.ThemeName;

    Handle<GameObject> theme = PlaceUnder(Required(item._Prefab), list_entry::ItemHolder(*entry));
    // Pushed even when the theme has no ThemeDetails, so the positions in this list stay in step
    // with totalTheme.
    prefabEffectDetails.push_back(theme->GetComponent<ThemeDetails>());
    totalTheme.push_back(entry);

    // The saved unlocks are asked last: PlayerPrefsHelper is needed only for a theme that neither
    // the global switch nor its own default unlocks.
    const bool unlocked = AllBackgroundsUnlockedByDefault() || item.IsUnlockedDefault ||
                          Required(PlayerPrefsHelper::instance).IsThemeUnlocked(item.id);
    list_entry::ShowLocked(*entry, !unlocked);
    if (item._IsNew) list_entry::NewBadge(*entry).SetActive(true);

    if (Handle<ThemeButtons> buttons = entry->GetComponent<ThemeButtons>()) {
        const ObjectTemplatePtr prefab = item._Prefab;
        // The click handlers outlive this call, so they capture copies instead of the reference
        // `item`, and test `self` on each click before using the manager.
        const Handle<ThemeManager> self(this);
        if (buttons->TransactionButton)
            buttons->TransactionButton->onClick.Add([self, prefab, entry] {
                if (self) self->LoadPrefabTheme(prefab, entry);
            });
        // Both buttons get their handlers whatever the lock state; `unlocked` only goes to
        // ShowLocked above.
        if (buttons->UnLockButtonTransaction)
            buttons->UnLockButtonTransaction->onClick.Add([self, id = item.id, name = item.ThemeName, prefab] {
                if (self) self->OnClickToUnlockTransaction(id, name, prefab);
            });
    }
    ++globalCounter;
}

void ThemeManager::LoadPrefabTheme(const ObjectTemplatePtr& theme, Handle<GameObject> container) {
    SettingController& editor = Required(SettingController::instance);
    // Must precede PlaceShownTheme, which overwrites this handle and would leave the old copy in
    // the preview with nothing here pointing to it.
    if (editor.selectedPrefabTheme) Destroy(editor.selectedPrefabTheme);
    // The template is remembered, not just the copy, because RestartShownTheme builds its fresh
    // copy from it.
    Required(ExportController::instance).selectedTheme = theme;
    PlaceShownTheme(theme);
    ChangeBorder(container);
}

// Overwrites selectedPrefabTheme without removing what it held, so the caller must destroy the old
// copy first. Throws when the template has no ThemeDetails.
void ThemeManager::PlaceShownTheme(const ObjectTemplatePtr& theme) {
    SettingController& editor = Required(SettingController::instance);
    editor.selectedPrefabTheme = PlaceUnder(Required(theme), Required(themes).transform());
    ThemeDetails& details = Required(editor.selectedPrefabTheme->GetComponent<ThemeDetails>());
    editor.ApplyingBeatSettingForTheme(details);
    // With isTextUnlocked false the null material makes FillUserImages keep each image's own
    // material; the background image below takes matLight in either case.
    const std::shared_ptr<Material> userImageMaterial = details.isTextUnlocked ? matLight : nullptr;
    FillUserImages(details, Required(ExportController::instance).selectedImageSprite, userImageMaterial);
    if (details.img) details.img->sharedMaterial = matLight;
}

// Leaves the border and the song alone: the same entry stays selected, and starting the song is up
// to the caller. Does nothing when no theme is shown or no template has been recorded.
void ThemeManager::RestartShownTheme() {
    SettingController& editor = Required(SettingController::instance);
    const ObjectTemplatePtr theme = Required(ExportController::instance).selectedTheme;
    if (!editor.selectedPrefabTheme || !theme) return;
    // At once: the old copy must not draw beside the new one in this frame.
    DestroyImmediate(editor.selectedPrefabTheme);
    PlaceShownTheme(theme);
}

void ThemeManager::ChangeBorder(Handle<GameObject> go) {
    SettingController& editor = Required(SettingController::instance);
    // The old border is reset before the new one is set, so choosing the selected entry again ends
    // with it marked. An empty `go` just clears the selection.
    if (editor.selectedTheme) list_entry::Border(*editor.selectedTheme).sprite = editor.themeUnSelected;
    editor.selectedTheme = go;
    if (go) list_entry::Border(*go).sprite = editor.themeSelected;
}

void ThemeManager::OnClickToUnlockTransaction(int transcationId, const std::string& transcationName,
                                              const ObjectTemplatePtr& theme) {
    Log::Info("Locked theme is clicked.! " + transcationName);
    SettingController& editor = Required(SettingController::instance);
    if (Handle<Animator> panel = Required(editor.unlockThemePanel).GetComponent<Animator>()) panel->Play("IN");
    // A reward ad is requested when the offer opens, but only with a host attached and none loaded
    // yet, so a loaded ad is not requested again.
    if (Application::IsHostAttached() && ADManager::Instance != nullptr && !ADManager::Instance->isRewardAdLoaded())
        ADManager::Instance->LoadRewardAd();
    if (editor.themeName) editor.themeName->text = transcationName;
    ExportController& state = Required(ExportController::instance);
    // The same field takes the id of an offered transition in TransactionManager, so the id alone
    // does not tell which kind is on offer.
    state.themeToUnlock = transcationId;

    Handle<GameObject> offered = PlaceUnder(Required(theme), Required(previewTheme).transform());
    // The shown theme is hidden by scaling its holder to zero, not destroyed, so it and its
    // selection survive while the offer is open.
    Required(themes).transform().localScale = Vector3{};
    previewTheme->transform().localScale = Vector3::One();
    // No material is passed, so the offered copy shows the photo with its own materials, unlike
    // the copy PlaceShownTheme makes.
    if (Handle<ThemeDetails> details = offered->GetComponent<ThemeDetails>())
        FillUserImages(*details, state.selectedImageSprite, nullptr);
    // TransactionManager uses this handle for its offers too; its RestartTransactionInPrafab skips
    // an object without a slideshow, such as this theme.
    editor.transcationInProcessPrefab = offered;
    PlaySong();
}

void ThemeManager::Describe(FieldList<ThemeManager>& f) {
    // The compiler checks the member pointers but not the name strings, so renaming a member does
    // not rename its field.
    f.Field("matLight", &ThemeManager::matLight);
    f.Field("themeContainer", &ThemeManager::themeContainer);
    f.Field("globalCounter", &ThemeManager::globalCounter);
    f.Field("themes", &ThemeManager::themes);
    f.Field("content", &ThemeManager::content);
    f.Field("previewTheme", &ThemeManager::previewTheme);
    f.Field("lstOFThemePrefab", &ThemeManager::lstOFThemePrefab);
    f.Field("prefabEffectDetails", &ThemeManager::prefabEffectDetails);
    f.Field("totalTheme", &ThemeManager::totalTheme);
}

}  // namespace pulsereel
