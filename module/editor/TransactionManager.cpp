/*
 * Fills the transition list and keeps the preview's slideshows timed to the song and the number of
 * photos. Whatever is shown, offered or restarted gets its timing from CurrentTiming, which reads
 * the loaded photos and the song player's clip afresh, so a restart picks up a change in either.
 * The shown copy, the offered copy and the selected entry are kept in SettingController, the
 * chosen template in ExportController. A song must be loaded before a transition is shown or
 * restarted, as the timing throws without one.
 */
#include "module/editor/TransactionManager.h"

#include "engine/data/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/BeatCuts.h"
#include "module/editor/DefaultUnlocks.h"
#include "module/editor/ImageLoader.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ListEntryLayout.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/PlaceTemplate.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

// Throws when the audio helper or its source is missing, so the methods that use it need a working
// song player.
AudioSource& SongPlayer() { return Required(Required(AudioHelperMain::instance).audioSourceAndroid); }

// Photos count from 0, so the first is "Image0". The restarts use the name both for the animation
// they play and for the flags they clear.
std::string PhotoParameter(int photo) { return "Image" + std::to_string(photo); }

}  // namespace

std::vector<float> TransactionManager::ManageTransaction(int totalImages, const AudioClip* audio) {
    // For 4 photos and a 30 second song the result is {4, 30, 7.5}. The division is done in
    // floats, so zero photos give infinity and not an integer division error.
    const auto length = static_cast<float>(Required(audio).length());
    return {static_cast<float>(totalImages), length, length / static_cast<float>(totalImages)};
}

void TransactionManager::SetUpClock(ImageSetupManager& slideshow, const std::vector<float>& timing) {
    slideshow.SetUpAnimationData(timing);
    // The cut times are worked out from the same timing list the slideshow has just received, so
    // both rest on one photo count and one song length.
    slideshow.SetPhotoChangeTimes(BeatCutTimes(timing, Required(ExportController::instance).cutBeats));
}

std::vector<float> TransactionManager::CurrentTiming() {
    // A missing ImageLoader counts as no photos, whereas a missing song still throws in
    // ManageTransaction.
    const std::size_t photos = ImageLoader::instance != nullptr ? ImageLoader::instance->pathSprites.size() : 0;
    return ManageTransaction(static_cast<int>(photos), SongPlayer().clip.get());
}

void TransactionManager::Awake() { instance = this; }

void TransactionManager::OnDestroy() {
    // Only the registered instance clears the pointer; a later manager that has already taken over
    // stays registered.
    if (instance == this) instance = nullptr;
}

void TransactionManager::Start() {
    for (const Transactions& item : lstOfTranscation) AddEntry(item);
}

// The copy placed in the entry gets neither photos nor a clock here; RestartTransactionInPreview
// later sets the clock of every copy in prefabEffectDetails.
void TransactionManager::AddEntry(const Transactions& item) {
    Handle<GameObject> entry = Instantiate(Required(themeContainer), Vector3{}, Quaternion::Identity());
    list_entry::NameText(*entry).text = item.TransactionName;
    entry->transform().SetParent(&Required(themeParent).transform());
    // Position and scale are set after parenting, so they hold relative to the list content.
    entry->transform().localPosition = Vector3{};
    entry->transform().localScale = Vector3::One();

    Handle<GameObject> transition = PlaceUnder(Required(item.Prefab), list_entry::ItemHolder(*entry));
    prefabEffectDetails.push_back(transition);
    themeContainers.push_back(entry);

    // PlayerPrefsHelper is reached only when the global switch and the item's own default both
    // leave the transition locked.
    const bool unlocked = AllBackgroundsUnlockedByDefault() || item.IsUnlockedDefault ||
                          Required(PlayerPrefsHelper::instance).IsTransactionUnlocked(item.id);
    list_entry::ShowLocked(*entry, !unlocked);
    if (item.IsNew) list_entry::NewBadge(*entry).SetActive(true);

    if (Handle<ThemeButtons> buttons = entry->GetComponent<ThemeButtons>()) {
        const ObjectTemplatePtr prefab = item.Prefab;
        // The handlers run long after `item` has gone out of scope, so they hold copies of its
        // values and check that the manager still exists.
        const Handle<TransactionManager> self(this);
        if (buttons->UnLockButtonTransaction)
            buttons->UnLockButtonTransaction->onClick.Add([self, id = item.id, name = item.TransactionName, prefab] {
                if (self) self->OnClickToUnlockTransaction(id, name, prefab);
            });
        if (buttons->TransactionButton)
            buttons->TransactionButton->onClick.Add([self, prefab, entry] {
                if (self) self->OnClickToTransaction(prefab, entry);
            });
    }
    ++globalCounter;
}

void TransactionManager::FillWithPhotos(GameObject& transition) {
    // Needs an ImageLoader, although CurrentTiming alone would do without one. The timing goes
    // along with the photos, so the slots and the clock agree on the photo count.
    ImageLoader::FillSlots(transition, Required(ImageLoader::instance).pathSprites, CurrentTiming());
}

void TransactionManager::OnClickToTransaction(const ObjectTemplatePtr& transaction, Handle<GameObject> selectedTrasncationGo) {
    SettingController& editor = Required(SettingController::instance);
    // A theme and a transition do not share the preview: whichever is shown is removed before its
    // handle is overwritten.
    if (editor.selectedPrefabTheme) Destroy(editor.selectedPrefabTheme);
    if (editor.selectedTranscation) Destroy(editor.selectedTranscation);
    Required(ExportController::instance).transactionData = transaction;
    PlaceShownTransition(transaction);
    // This restarts the copies in the list, not the one just placed, which is fresh anyway.
    // Together with starting the song last, it lets the list and the preview begin together.
    RestartTransactionInPreview();
    ChangeBorderSprite(selectedTrasncationGo);
    SongPlayer().Play();
}

// The caller must have removed the old copy, since its handle is overwritten here. The template
// must carry an ImageSetupManager; without one the beat setting step throws after the copy is
// already placed.
void TransactionManager::PlaceShownTransition(const ObjectTemplatePtr& transaction) {
    SettingController& editor = Required(SettingController::instance);
    editor.selectedTranscation = PlaceUnder(Required(transaction), Required(theme).transform());
    FillWithPhotos(*editor.selectedTranscation);
    // As the export screen tunes its copy: the beat slider holds for every transition shown.
    editor.ApplyingBeatSettingForMultipleTheme(Required(editor.selectedTranscation->GetComponent<ImageSetupManager>()));
}

// Rebuilds from the recorded template and leaves the list's slideshows, the border and the song
// untouched. With no transition shown or no template recorded it does nothing.
void TransactionManager::RestartShownTransition() {
    SettingController& editor = Required(SettingController::instance);
    const ObjectTemplatePtr transaction = Required(ExportController::instance).transactionData;
    if (!editor.selectedTranscation || !transaction) return;
    // At once: the old copy must not draw beside the new one in this frame.
    DestroyImmediate(editor.selectedTranscation);
    PlaceShownTransition(transaction);
}

void TransactionManager::ChangeBorderSprite(Handle<GameObject> go) {
    SettingController& editor = Required(SettingController::instance);
    // The selected transition entry has its own field, separate from the selectedTheme that
    // ThemeManager uses, so the two lists mark their entries independently. Unmarking comes first,
    // so choosing the same entry twice leaves it marked.
    if (editor.selectedThemeContainer) list_entry::Border(*editor.selectedThemeContainer).sprite = editor.themeUnSelected;
    editor.selectedThemeContainer = go;
    if (go) list_entry::Border(*go).sprite = editor.themeSelected;
}

void TransactionManager::OnClickToUnlockTransaction(int transcationId, const std::string& transcationName,
                                                    const ObjectTemplatePtr& transaction) {
    Log::Info("Found On Unlock Tranction Click event.!");
    SettingController& editor = Required(SettingController::instance);
    if (Handle<Animator> panel = Required(editor.unlockTranscationPanel).GetComponent<Animator>()) panel->Play("IN");
    // Shared with the theme offers: the latest offer's id replaces the earlier one, whichever list
    // it came from.
    Required(ExportController::instance).themeToUnlock = transcationId;
    if (editor.transcationName) editor.transcationName->text = transcationName;

    Handle<GameObject> offered = PlaceUnder(Required(transaction), Required(previewTheme).transform());
    // Hides the shown transition by scale alone, so it is still there, with its selection, while
    // the offer is open.
    Required(theme).transform().localScale = Vector3{};
    previewTheme->transform().localScale = Vector3::One();
    editor.transcationInProcessPrefab = offered;
    FillWithPhotos(*offered);
    // Restarts the list's copies; the offered one has just been filled and timed by
    // FillWithPhotos.
    RestartTransactionInPreview();
    SongPlayer().Play();
}

void TransactionManager::ClearPhotoParameters(ImageSetupManager& slideshow) {
    if (!slideshow.animator) return;
    // Clears "Image0" to "Image4" whatever the number of photos.
    for (int photo = 0; photo < kClearedPhotoParameters; ++photo) slideshow.animator->SetBool(PhotoParameter(photo), false);
}

void TransactionManager::RestartTransactionInPreview() {
    // Taken once before the loop, so every entry runs on the same timing. It also means a missing
    // song throws even when the list is empty.
    const std::vector<float> timing = CurrentTiming();
    for (const Handle<GameObject>& transition : prefabEffectDetails) {
        if (!transition) continue;
        // Each listed transition must have a slideshow; one without it throws here, while
        // RestartTransactionInPrafab skips it.
        ImageSetupManager& slideshow = Required(transition->GetComponent<ImageSetupManager>());
        slideshow.SetUpAnimationData(timing);
        if (slideshow.animator) slideshow.animator->Play(PhotoParameter(0));
        SetUpClock(slideshow, timing);
        // The flags are cleared after the first photo's animation is started, so none set during
        // the previous run carries over into the new one.
        ClearPhotoParameters(slideshow);
    }
}

void TransactionManager::RestartTransactionInPrafab() {
    SettingController& editor = Required(SettingController::instance);
    const std::vector<float> timing = CurrentTiming();
    // Either handle may be empty: nothing need be shown or on offer.
    for (const Handle<GameObject>& transition : {editor.selectedTranscation, editor.transcationInProcessPrefab}) {
        if (!transition) continue;
        Handle<ImageSetupManager> slideshow = transition->GetComponent<ImageSetupManager>();
        if (!slideshow) continue;  // the offered item is a theme
        if (slideshow->animator) slideshow->animator->Play(PhotoParameter(0));
        // The slideshow is back at its first photo, so a flag left from the end of the last run
        // must not persist.
        slideshow->isItLastImage = false;
        SetUpClock(*slideshow, timing);
        ClearPhotoParameters(*slideshow);
    }
}

// Each restart reads the timing itself, so new photos or a new song must be in place before this
// call.
void TransactionManager::RestartAll() {
    RestartTransactionInPreview();
    RestartTransactionInPrafab();
}

void TransactionManager::Describe(FieldList<TransactionManager>& f) {
    f.Field("themeContainer", &TransactionManager::themeContainer);
    f.Field("themeParent", &TransactionManager::themeParent);
    f.Field("theme", &TransactionManager::theme);
    f.Field("previewTheme", &TransactionManager::previewTheme);
    f.Field("lstOfTranscation", &TransactionManager::lstOfTranscation);
    f.Field("prefabEffectDetails", &TransactionManager::prefabEffectDetails);
    f.Field("themeContainers", &TransactionManager::themeContainers);
    f.Field("globalCounter", &TransactionManager::globalCounter);
}

}  // namespace pulsereel
