/*
 * Runs the editor screen as two layers, preview and edit, that slide past each other, with panels
 * opened on top and calls out to the host for its own screens. Methods are reached by the names
 * bound in DescribeMessages, while the engine drives the lifecycle and per-frame callbacks.
 * isInTransition marks a slide under way, isInteruppt a panel that takes the back key first, and
 * isPaused the background mute of the song. Start needs ExportController's instance to be set
 * already.
 */
#include "module/editor/SettingController.h"

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/data/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "module/ads/ADManager.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/ads/UnlockTransaction.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/LayerManagement.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/NumberText.h"
#include "engine/store/StoreRuntime.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

void PlayState(const Handle<GameObject>& panel, std::string_view state) {
    if (Handle<Animator> animator = Required(panel).GetComponent<Animator>()) animator->Play(state);
}

// The call returns while the layer is still moving. Work that must wait for the end of the
// movement, such as deactivating the layer that has left, belongs in onComplete.
void Slide(const Handle<GameObject>& layer, Vector2 target, std::function<void()> onComplete = {}) {
    RectTransform& rect = *Required(layer).GetComponent<RectTransform>();
    Tween::MoveAnchored(rect, target, SettingController::kSlideSeconds, Ease::Linear, std::move(onComplete));
}

// Scale 0 hides a panel while its GameObject stays active, so activeSelf says nothing about panels
// shown this way.
void SetScale(const Handle<GameObject>& panel, float scale) {
    Required(panel).transform().localScale = Vector3{scale, scale, scale};
}

}  // namespace

void SettingController::Awake() {
    instance = this;
    Screen::SetSleepTimeout(ScreenState::kNeverSleep);
}

void SettingController::OnDestroy() {
    // The ad handler outlives this screen: an offer left waiting takes its handlers with it.
    DetachRewardedVideo({});
    // A newer controller may already have registered itself in Awake; clearing without this test
    // would wipe out its registration.
    if (instance == this) instance = nullptr;
}

void SettingController::Start() {
    ExportController& state = Required(ExportController::instance);
    // The sliders' starting positions are copied into the export state, so the two agree before
    // either slider is moved. The beat is stored as a magnitude: -14 on the slider gives 14.
    state.beatValue = std::abs(sliderBeat->value());
    state.simulationValue = sliderSimulation->value();
    if (waterMarkButton) waterMarkButton->SetActive(!state.shouldRemoveWatermark);
    if (LayerManagement::instance != nullptr) LayerManagement::instance->SetLayerButtonImages(changeLayer, layerIndex);

    const bool onAndroid = Application::IsHostAttached();
    if (onAndroid) {
        host_.Connect();
        const HostObject activity = HostCalls::Activity();
        host_.Call(host::kSetContext, {activity});
        const HostValue failed = host_.Call(host::kGetRfailed);
        // The host answers in text, so only the exact string "true" counts as set, and the flag is
        // then reset at once. Other text, or an answer of another type, leaves it alone.
        if (const auto* text = std::get_if<std::string>(&failed); text != nullptr && *text == "true")
            host_.Call(host::kSetRfailedFalse, {activity});
    }
    state.exportResolution = 720;

    const auto allTransitions = [] { return UnlockTransaction::instance != nullptr && UnlockTransaction::instance->IsUnlockedAllTransition(); };
    const auto allTemplates = [] { return UnlockParticleManager::instance != nullptr && UnlockParticleManager::instance->IsUnlockedAllParticle(); };
    if (onAndroid)
        Log::Info(std::string("Transition : ") + BoolText(allTransitions()) + "  Partical: " + BoolText(allTemplates()));
    // Both groups must be unlocked for "1"; transitions alone still store "0". A missing manager
    // counts as locked. The value is a snapshot, rewritten on each Start.
    StoreRuntime::Current().SetString(kIsAllUnlockKey, allTransitions() && allTemplates() ? "1" : "0");

    // Without a host the edit layer is brought in at once. With one attached, Start moves neither
    // layer and leaves that to a later message or key.
    if (!onAndroid) GoToEditScreen();
}

void SettingController::Update() {
    if (PointerInput::Current().BackPressed()) OnBackKey();
}

// After the frame's flows have started or stopped the song, so the next frame's
// clock already follows it.
void SettingController::LateUpdate() {
    // Only the monitor stops while a panel interrupts. FollowSongStart still runs, so its record
    // of the song's last frame stays current.
    if (!isInteruppt) MonitorPlayback();
    FollowSongStart();
}

// Mute is written from isPaused in both directions, so returning to the foreground needs no
// separate unmute.
void SettingController::OnGUI() {
    if (AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid)
        AudioHelperMain::instance->audioSourceAndroid->mute = isPaused;
}

void SettingController::OnApplicationPause(bool paused) { isPaused = paused; }

// Focus has the opposite sense to pause, hence the negation. Both callbacks write one flag, so the
// last to arrive decides.
void SettingController::OnApplicationFocus(bool focused) { isPaused = !focused; }

// ---- screens and panels -------------------------------------------------------

void SettingController::GoToEditScreen() {
    // Raised before the slides begin and lowered by HidePreview once the preview has gone. In
    // between, OnBackKey goes to the preview instead of leaving the editor.
    isInTransition = true;
    // The incoming layer is activated first so that its movement can be seen. Both slides take the
    // same time: the preview reaches x = -730 as the edit layer reaches 0.
    EditPanel->SetActive(true);
    Slide(EditPanel, Vector2{0, 0});
    Slide(previewPanel, Vector2{-kSlideDistance, 0}, [this] { HidePreview(); });
    PlaySong();
}

// Mirror of GoToEditScreen: the edit layer leaves to x = 730 and HideEditScreen ends the
// transition. The back key also comes here, even while a slide is in progress.
void SettingController::GoToPreviewScreen() {
    isInTransition = true;
    previewPanel->SetActive(true);
    Slide(previewPanel, Vector2{0, 0});
    Slide(EditPanel, Vector2{kSlideDistance, 0}, [this] { HideEditScreen(); });
    PlaySong();
}

// Runs when the slide completes, since deactivating the preview earlier would make it vanish in
// mid-movement. The old banner is dropped before a new one is asked for.
void SettingController::HidePreview() {
    previewPanel->SetActive(false);
    isInTransition = false;
    if (ADManager::Instance != nullptr) {
        ADManager::Instance->DestoryBannerAds();
        ADManager::Instance->LoadGoogleBannerAd();
    }
}

void SettingController::HideEditScreen() {
    EditPanel->SetActive(false);
    isInTransition = false;
}

// The theme list takes the place of the bottom menu and the template strip, so the three are
// switched together, and HidThemePanel reverses the same set.
void SettingController::ShowThemePanel() {
    themePanel->SetActive(true);
    bottomPanel->SetActive(false);
    particleScrollerMask->SetActive(false);
}

// States are set outright, not toggled, so OnBackKey can call this when the panel is already
// closed.
void SettingController::HidThemePanel() {
    themePanel->SetActive(false);
    bottomPanel->SetActive(true);
    particleScrollerMask->SetActive(true);
}

void SettingController::ShowTransactionPanel() {
    SetScale(transactionPanel, 1);
    bottomPanel->SetActive(false);
    particleScrollerMask->SetActive(false);
    // The content is found by position, as the first child of the panel's first child, so
    // reordering the hierarchy changes what is picked. It must be set before the coroutine starts,
    // which reads it.
    transcationContent = transactionPanel->transform().GetChild(0).GetChild(0).gameObject();
    StartCoroutine("ScrollTransitionsToStart", ScrollTransitionsToStart());
}

void SettingController::HidTransactionPanel() {
    SetScale(transactionPanel, 0);
    bottomPanel->SetActive(true);
    particleScrollerMask->SetActive(true);
}

Routine SettingController::ScrollTransitionsToStart() {
    // The tiny wait suspends the routine, so the reset happens after ShowTransactionPanel has
    // returned and not inside it.
    co_await WaitForSeconds{0.00005f};
    Transform& content = Required(transcationContent).transform();
    // Only the horizontal offset is reset: content at x = -400, y = 25 ends at x = 0, y = 25.
    content.localPosition = Vector3{0, content.localPosition.y, content.localPosition.z};
    if (Handle<RectTransform> rect = transcationContent->GetComponent<RectTransform>())
        rect->anchoredPosition.x = 0;
}

void SettingController::ShowParticlePanel() { particleScrollerMask->SetActive(true); }

void SettingController::HidParticlePanel() { particleScrollerMask->SetActive(false); }

void SettingController::HidTextPanel() { SetScale(ignore2, 0); }

void SettingController::ShowPhotosPanel() {
    _PreviewLoadingPanel->SetActive(true);
    AudioSource& song = SongPlayer();
    if (!song.isPlaying()) song.Play();
    song.mute = true;
    Log::Info("Opening gallery.!");
    CallHostScreen(host::kCallGallery);
    _PreviewLoadingPanel->SetActive(false);
}

void SettingController::ShowAudioPanel() {
    try {
        CallHostScreen(host::kCallSongs);
    } catch (const std::exception& error) {
        Log::Info(std::string("E1 : ") + error.what());
    }
}

void SettingController::ShowTextPanel() {
    const std::size_t texts = Required(ExportController::instance)._myTextData.data.size();
    // Written before the branch, so the count is right either way. With 0 texts the warning shows
    // and the host is not called; with 3 the label reads 3 and the host's text input is requested.
    px112Text->text = std::to_string(texts);
    if (texts == 0) {
        noTxtPanel->SetActive(true);
        PlayState(noTxtPanel, "IN");
        return;
    }
    try {
        CallHostScreen(host::kEditInput);
    } catch (const std::exception& error) {
        Log::Info(std::string("Show Text panel throws error.! ") + error.what());
    }
}

void SettingController::OnHideEditTextPanel() { PlayState(editTextPanel, "EditTextOut"); }

void SettingController::OnEditableTextWarningPanelBackClick() {
    PlayState(noTxtPanel, "OUT");
    noTxtPanel->SetActive(false);
}

void SettingController::OnFavouriteThemeClicked(Handle<GameObject> /*_Panel*/) {
    PlayState(_favorite, "GeneralIN");
    PlayState(_category, "CategoryOUT");
    currentlySelectedCategory = _favorite1;
    isCategoryPanelIn = true;
}

void SettingController::OnFavouriteThemeBackClicked(Handle<GameObject> /*_Panel*/) {
    PlayState(_favorite, "GeneralOUT");
    PlayState(_category, "CategoryIN");
    isCategoryPanelIn = false;
}

void SettingController::OnFavouriteClick() {
    // The template acted on is the one the export state holds in particleToUnlock, so that must be
    // set before this runs.
    favouriteTemplateManagement(Required(ExportController::instance).particleToUnlock);
}

void SettingController::EnablePanel(std::string /*str*/) { _panel->SetActive(true); }

void SettingController::OnLayerButtonClicked() { Required(LayerManagement::instance).OnLayerButtonClicked(); }

void SettingController::OnDirectGotoHome() {
    if (!Application::IsHostAttached()) return;
    LeaveForHome();
}

// ---- keys and the host --------------------------------------------------------

void SettingController::OnBackKey() {
    // An interrupting panel claims the key completely: nothing beneath it closes or moves on the
    // same press.
    if (isInteruppt) {
        CloseWaterMarkPanelOnBack();
        return;
    }
    // From here the stages are not alternatives: one press closes panels, dismisses the text
    // warning and goes on to navigation. Each stage has its own try block, so an error, such as a
    // missing CategoryManagement, skips the rest of that stage but not the later ones.
    try {
        adNotLoadedPanel->SetActive(false);
        HidTransactionPanel();
        HidThemePanel();
        Required(CategoryManagement::instance).ResetEverything();
    } catch (const std::exception&) {
    }
    try {
        // The warning counts as open when its second child lies right of x = 0, so this test
        // depends on child order and layout, not on activeSelf.
        if (noTxtPanel->transform().GetChild(1).position().x > 0) OnEditableTextWarningPanelBackClick();
    } catch (const std::exception&) {
    }
    try {
        // Only a preview that is active and at rest leads home. From the edit layer the first
        // press slides to the preview, and a second one after the slide has ended leaves the
        // editor, provided a host is attached.
        if (!previewPanel->activeSelf() || isInTransition) {
            GoToPreviewScreen();
        } else if (Application::IsHostAttached()) {
            LeaveForHome();
        }
    } catch (const std::exception&) {
    }
}

void SettingController::LeaveForHome() {
    _PreviewLoadingPanel->SetActive(true);
    _PreviewLoadingPanel1->SetActive(true);
    // The overlays go up first and the host is called last, so the switch begins with the song
    // already muted and replaced by audioClip1.
    AudioHelperMain& songs = Required(AudioHelperMain::instance);
    songs.audioSourceAndroid->mute = true;
    songs.audioSourceAndroid->clip = songs.audioClip1;
    CallHostScreen(host::kCallHome);
}

// The connection is opened on demand, so callers need not rely on Start having done it, and the
// activity is fetched anew for each call.
void SettingController::CallHostScreen(std::string_view method) {
    if (!Application::IsHostAttached()) return;
    if (!host_.connected()) host_.Connect();
    host_.CallOnUiThread(method, {HostCalls::Activity()});
}

AudioSource& SettingController::SongPlayer() { return *Required(AudioHelperMain::instance).audioSourceAndroid; }

// Unlike SongPlayer, which demands a player, this does nothing when there is none, so the layers
// can still slide without a song.
void SettingController::PlaySong() {
    if (AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid)
        AudioHelperMain::instance->audioSourceAndroid->Play();
}

// ---- fields and messages ------------------------------------------------------

void SettingController::DescribeMessages(MessageList<SettingController>& m) {
    // Messages are matched by these strings. A method may be renamed, but its string must stay as
    // the senders spell it, odd spellings included.
    m.Receive("GoToEditScreen", &SettingController::GoToEditScreen);
    m.Receive("GoToPreviewScreen", &SettingController::GoToPreviewScreen);
    m.Receive("ShowThemePanel", &SettingController::ShowThemePanel);
    m.Receive("HidThemePanel", &SettingController::HidThemePanel);
    m.Receive("ShowTransactionPanel", &SettingController::ShowTransactionPanel);
    m.Receive("HidTransactionPanel", &SettingController::HidTransactionPanel);
    m.Receive("ShowParticlePanel", &SettingController::ShowParticlePanel);
    m.Receive("HidParticlePanel", &SettingController::HidParticlePanel);
    m.Receive("HidTextPanel", &SettingController::HidTextPanel);
    m.Receive("ShowPhotosPanel", &SettingController::ShowPhotosPanel);
    m.Receive("ShowAudioPanel", &SettingController::ShowAudioPanel);
    m.Receive("ShowTextPanel", &SettingController::ShowTextPanel);
    m.Receive("OnHideEditTextPanel", &SettingController::OnHideEditTextPanel);
    m.Receive("OnEditableTextWarningPanelBackClick", &SettingController::OnEditableTextWarningPanelBackClick);
    m.Receive("OnFavouriteThemeClicked", &SettingController::FavouritesIn);
    m.Receive("OnFavouriteThemeBackClicked", &SettingController::FavouritesOut);
    m.Receive("OnFavouriteClick", &SettingController::OnFavouriteClick);
    // The one name here taken from the host protocol's constants, so a change there carries over
    // without an edit to this list.
    m.Receive(std::string(host::editor::kEnablePanel), &SettingController::EnablePanelMessage);
    m.Receive("OnLayerButtonClicked", &SettingController::OnLayerButtonClicked);
    m.Receive("OnDirectGotoHome", &SettingController::OnDirectGotoHome);
    m.Receive("BeatsController", &SettingController::BeatsController);
    m.Receive("SimulationController", &SettingController::SimulationController);
    m.Receive("RefreshBeatsSlider", &SettingController::RefreshBeatsSlider);
    m.Receive("RefreshSimulationSlider", &SettingController::RefreshSimulationSlider);
    m.Receive("OnAutoBeatClick", &SettingController::OnAutoBeatClick);
    m.Receive("OnReplayClick", &SettingController::OnReplayClick);
    m.Receive("Export", &SettingController::Export);
    m.Receive("OnClickDirectExportVideo", &SettingController::OnClickDirectExportVideo);
    m.Receive("OnSelectQuality", &SettingController::OnSelectQuality);
    m.Receive("OnQualityPanelOut", &SettingController::OnQualityPanelOut);
    m.Receive("OnCancelClick", &SettingController::OnCancelClick);
    // Template, theme and transition offers each have their own accept and cancel message, so a
    // button wired to the wrong pair acts on another kind of offer.
    m.Receive("OnUnlockClicked", &SettingController::OnUnlockClicked);
    m.Receive("OnUnlockCancelClicked", &SettingController::OnUnlockCancelClicked);
    m.Receive("OnUnlockThemeClicked", &SettingController::OnUnlockThemeClicked);
    m.Receive("OnUnlockThemeCancelClicked", &SettingController::OnUnlockThemeCancelClicked);
    m.Receive("OnUnlockTransactionClicked", &SettingController::OnUnlockTransactionClicked);
    m.Receive("OnUnlockTransactionCancelClicked", &SettingController::OnUnlockTransactionCancelClicked);
    m.Receive("OnRemoveWaterMarkClick", &SettingController::OnRemoveWaterMarkClick);
    m.Receive("OnWatchVideoClick", &SettingController::OnWatchVideoClick);
    m.Receive("OnCancelWatermarkClick", &SettingController::OnCancelWatermarkClick);
    m.Receive("CancelAd", &SettingController::CancelAd);
    m.Receive("CloseADNotLoadPopup", &SettingController::CloseADNotLoadPopup);
    m.Receive("FailedToLoadVideoAds", &SettingController::FailedToLoadVideoAds);
}

void SettingController::Describe(FieldList<SettingController>& f) {
    // These names tie stored data to members, so a renamed member has to keep its string. Private
    // state and inProcessAssetBundle are left out and start from their defaults in the class.
    f.Field("selectedPrefabTheme", &SettingController::selectedPrefabTheme);
    f.Field("selectedParticleTemplate", &SettingController::selectedParticleTemplate);
    f.Field("selectedParticleData", &SettingController::selectedParticleData);
    f.Field("selectedTranscation", &SettingController::selectedTranscation);
    f.Field("previewSystem", &SettingController::previewSystem);
    f.Field("particleSystem", &SettingController::particleSystem);
    f.Field("themePanel", &SettingController::themePanel);
    f.Field("transactionPanel", &SettingController::transactionPanel);
    f.Field("themes", &SettingController::themes);
    f.Field("transactions", &SettingController::transactions);
    f.Field("isPlaying", &SettingController::isPlaying);
    f.Field("replayBtn", &SettingController::replayBtn);
    f.Field("replayButton", &SettingController::replayButton);
    f.Field("replayPreviewButton", &SettingController::replayPreviewButton);
    f.Field("txtTitlePnlUnlock", &SettingController::txtTitlePnlUnlock);
    f.Field("particleScrollerMask", &SettingController::particleScrollerMask);
    f.Field("ignore2", &SettingController::ignore2);
    f.Field("bottomPanel", &SettingController::bottomPanel);
    f.Field("sliderBeat", &SettingController::sliderBeat);
    f.Field("sliderSimulation", &SettingController::sliderSimulation);
    f.Field("selectedParticle", &SettingController::selectedParticle);
    f.Field("selectedTheme", &SettingController::selectedTheme);
    f.Field("selectedThemeContainer", &SettingController::selectedThemeContainer);
    f.Field("particleSelectedBorder", &SettingController::particleSelectedBorder);
    f.Field("particleUnSelectBorder", &SettingController::particleUnSelectBorder);
    f.Field("themeSelected", &SettingController::themeSelected);
    f.Field("themeUnSelected", &SettingController::themeUnSelected);
    f.Field("currentlySelectedCategory", &SettingController::currentlySelectedCategory);
    f.Field("noTxtPanel", &SettingController::noTxtPanel);
    f.Field("UnlockParticlePanel", &SettingController::UnlockParticlePanel);
    f.Field("returnAssetLoading", &SettingController::returnAssetLoading);
    f.Field("adLoadingPanel", &SettingController::adLoadingPanel);
    f.Field("isFavorite", &SettingController::isFavorite);
    f.Field("favParticle", &SettingController::favParticle);
    f.Field("generalContent", &SettingController::generalContent);
    f.Field("sp1", &SettingController::sp1);
    f.Field("sp2", &SettingController::sp2);
    f.Field("res360", &SettingController::res360);
    f.Field("res540", &SettingController::res540);
    f.Field("res720", &SettingController::res720);
    f.Field("videoQuality", &SettingController::videoQuality);
    // Bound like plain data, yet it steers control: loaded as true, it holds back the playback
    // monitor and diverts the back key until it is cleared.
    f.Field("isInteruppt", &SettingController::isInteruppt);
    f.Field("favorite", &SettingController::favorite);
    f.Field("layerIndex", &SettingController::layerIndex);
    f.Field("isCategoryPanelIn", &SettingController::isCategoryPanelIn);
    f.Field("changeLayer", &SettingController::changeLayer);
    f.Field("panelDetails", &SettingController::panelDetails);
    f.Field("_favorite", &SettingController::_favorite);
    f.Field("_favorite1", &SettingController::_favorite1);
    f.Field("_category", &SettingController::_category);
    f.Field("_PreviewLoadingPanel", &SettingController::_PreviewLoadingPanel);
    f.Field("_PreviewLoadingPanel1", &SettingController::_PreviewLoadingPanel1);
    f.Field("selectUnSelectCategory", &SettingController::selectUnSelectCategory);
    f.Field("px112Text", &SettingController::px112Text);
    f.Field("unlockTranscationPanel", &SettingController::unlockTranscationPanel);
    f.Field("unlockThemePanel", &SettingController::unlockThemePanel);
    f.Field("transcationName", &SettingController::transcationName);
    f.Field("themeName", &SettingController::themeName);
    f.Field("transcationInProcessPrefab", &SettingController::transcationInProcessPrefab);
    f.Field("_panel", &SettingController::_panel);
    f.Field("replyButton", &SettingController::replyButton);
    f.Field("pointCheck", &SettingController::pointCheck);
    f.Field("catName", &SettingController::catName);
    // A value loaded here lasts only until ShowTransactionPanel runs, which looks the content up
    // again and overwrites it.
    f.Field("transcationContent", &SettingController::transcationContent);
    f.Field("editTextPanel", &SettingController::editTextPanel);
    // The slide methods use both layers without a null test, so this reference and EditPanel have
    // to be filled.
    f.Field("previewPanel", &SettingController::previewPanel);
    f.Field("EditPanel", &SettingController::EditPanel);
    f.Field("waterMarkPanel", &SettingController::waterMarkPanel);
    f.Field("waterMarkButton", &SettingController::waterMarkButton);
    f.Field("adNotLoadedPanel", &SettingController::adNotLoadedPanel);
    f.Field("previewText", &SettingController::previewText);
}

}  // namespace pulsereel
