// The rewarded offers as a user meets them, headless with the desktop host and
// only by taps: a locked template (alone and in category lock mode), theme and
// transition, and the watermark, each watched to the reward (unlocked, stored,
// still unlocked after the program starts again), cancelled, closed before the
// reward, and with no video to be had (the notice, closed by its button and by
// the back key).

#include <gtest/gtest.h>

#include <optional>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "module/ads/ADManager.h"
#include "module/ads/GoogleNativeAd.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/ListEntryLayout.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/ScreenList.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using test::ScreenProbe;

constexpr const char* kEdit = "EditorCanvas/EditPanel";
constexpr const char* kLoading = "EditorCanvas/EditPanel/AdLoadingPanel";
constexpr const char* kNotLoaded = "EditorCanvas/EditPanel/AdNotLoadedPanel";
constexpr const char* kLoveCategory = "EditorCanvas/EditPanel/TemplateStrip/Categories/Scroll/Content/Love";
// Love holds 8 and 11 (free), 12 and 14 (locked); theme 54 is the fourth theme, transition 3 the third.
constexpr int kLockedTemplate = 12;
// Sits in the same category as the first locked template, so one test can tell an unlock of a
// single template from an unlock of the whole category.
constexpr int kOtherLockedTemplate = 14;
constexpr int kLockedTheme = 54;
constexpr int kLockedTransition = 3;

// Builds the scene path of a button on an offer's card: Offer("UnlockThemePanel", "WatchButton")
// gives EditorCanvas/EditPanel/UnlockThemePanel/Card/WatchButton.
std::string Offer(const std::string& panel, const std::string& button) { return std::string(kEdit) + "/" + panel + "/Card/" + button; }

// Runs a whole program per test and can restart it. Launch builds engine, host and session on the
// data folder and opens the edit layer; the Offer helpers tap their way to an open offer; the test
// then taps watch or cancel and lets Run pass the time the simulated ad needs. The folder and the
// log belong to the fixture and not to a run, so stored unlocks and captured lines carry over a
// Restart, while every object of the scene is a new one.
class UnlockScenarioTest : public ::testing::Test {
protected:
    // A fatal failure inside Launch makes gtest skip the test body, so each test can take the open
    // edit layer for granted.
    void SetUp() override { Launch(); }
    void TearDown() override { Quit(); }

    static AdSimulationSettings QuickAds() {
        AdSimulationSettings ads;
        // At 30 frames to the second the load takes about 6 frames and the video about 15. The
        // load must not be instant, or the loading overlay could not be seen between the tap and
        // the video.
        ads.loadDelaySeconds = 0.2;
        ads.rewardedPlaySeconds = 0.5;
        return ads;
    }

    /// Starts the program on the data folder and opens the edit layer.
    void Launch(AdSimulationSettings ads = QuickAds()) {
        // Set before the engine is built, so that the new run works on the fixture's folder from
        // its start. A Restart passes the same folder again, which is how the unlocks of the run
        // before are found.
        Application::SetPersistentDataPath(folder / "data");
        engine.emplace();
        // A small phone: taps go by scene path, and every frame draws the whole screen.
        engine->screen().width = 360;
        engine->screen().height = 640;
        // Has to come before the session, which brings up the editor: the native ad is requested
        // on the editor's first frame, and later settings would miss that request.
        AdPlatform::Current().network().Configure(ads);
        DesktopHostSettings settings;
        settings.notices = nullptr;
        host = std::make_shared<DesktopHost>(engine->hostMessages(), settings);
        session.emplace(*engine, host);
        Run(0.2);
        engine->hostMessages().Send("CategoryManagement", "OnLoadUserData", R"({"themeid": 18})");
        Run(0.5);
        ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
        Run(0.6);
    }
    // Takes the run down in the reverse of the order Launch built it, because the host was made
    // from the engine's messages and the session from both. Calling it on a run already taken down
    // does nothing.
    void Quit() {
        session.reset();
        host.reset();
        engine.reset();
    }
    void Restart() {
        Quit();
        Launch();
    }
    // Changes the ads of the running program, for the requests still to come. It starts from
    // QuickAds each time, so changes do not add up over calls. The parameter is a plain function
    // pointer, so a lambda passed here cannot capture.
    void Configure(void (*change)(AdSimulationSettings&)) {
        AdSimulationSettings ads = QuickAds();
        change(ads);
        AdPlatform::Current().network().Configure(ads);
    }
    void Run(double seconds) {
        // The added half rounds to the nearest frame: 0.7 s is 21 frames even if the product comes
        // out a little under 21, where plain truncation would give 20.
        for (int frame = 0; frame < static_cast<int>(seconds * 30 + 0.5); ++frame) {
            engine->RunFrame();
            // The host gets its turn after every frame, as in a real run.
            host->OnFrame(std::nullopt);
        }
    }
    /// Loading, showing and playing the video to its end.
    void WatchToTheEnd() {
        // Checked before any frame has run, so the tap itself must have opened the overlay.
        EXPECT_TRUE(ScreenProbe::OnScreen(kLoading)) << "the loading overlay while the video loads";
        // 0.3 s is 9 frames, 3 more than the load needs. The times come from QuickAds and not from
        // the settings in force, so a test that changes the delays cannot use this helper, nor can
        // one without a video to play.
        Run(QuickAds().loadDelaySeconds + 0.1);
        EXPECT_FALSE(ScreenProbe::OnScreen(kLoading));
        Run(QuickAds().rewardedPlaySeconds + 0.2);
    }

    // Looked up on each call, because a Restart replaces the catalogue and a reference kept from
    // the run before would dangle.
    ParticleList& Love() {
        for (const CategoryList& category : CategoryManagement::instance->catList)
            if (category.CategoryName == "Love") return *category._myParticleList;
        // The lookups return a reference or an index, and gtest's ASSERT macros work only in
        // functions returning void. So they throw, which gtest reports as a failure of the test.
        throw std::logic_error("no Love category");
    }
    // The position serves two lists, since the records and their buttons run in parallel. In a
    // list of the ids 8, 11, 12, 14, id 12 gives 2.
    std::size_t IndexIn(ParticleList& list, int id) {
        for (std::size_t i = 0; i < list._particlePrefab.size(); ++i)
            if (list._particlePrefab[i].UniqueID == id) return i;
        throw std::logic_error("no template " + std::to_string(id));
    }
    ParticleDataCollector& TemplateButton(int id) {
        ParticleList& love = Love();
        return *love._ParticleButtonList.at(IndexIn(love, id))->GetComponent<ParticleDataCollector>();
    }
    // Wants both halves of the swap, the select button on and the lock off. It reads the objects'
    // own active flags and not what is on screen, so it also works after a Restart, when the
    // category has not been opened.
    bool ShowsUnlocked(int id) {
        ParticleDataCollector& button = TemplateButton(id);
        return button.SelectParticleButton->gameObject().activeSelf() && !button.UnlockButton->gameObject().activeSelf();
    }
    /// Opens the Love category and taps the lock of template `id`.
    void OfferTemplate(int id) {
        ASSERT_TRUE(ScreenProbe::Tap(kLoveCategory));
        Run(0.4);
        // The lock is tapped by its object and not by a path, as the entry is found by template
        // id.
        ASSERT_TRUE(ScreenProbe::Tap(TemplateButton(id).UnlockButton->gameObject()));
        Run(0.4);
        ASSERT_TRUE(ScreenProbe::OnScreen(Offer("UnlockParticlePanel", "WatchButton")));
    }
    // Finds the entry by the theme's id and not by its place: id 54 is the fourth record, so its
    // entry is totalTheme[3].
    GameObject& ThemeEntry(int id) {
        ThemeManager& list = *ThemeManager::instance;
        for (std::size_t i = 0; i < list.lstOFThemePrefab.size(); ++i)
            if (list.lstOFThemePrefab[i].id == id) return *list.totalTheme[i];
        throw std::logic_error("no theme");
    }
    // Ids and places differ here by one: transition 3 is the third record, so its entry is
    // themeContainers[2].
    GameObject& TransitionEntry(int id) {
        TransactionManager& list = *TransactionManager::instance;
        for (std::size_t i = 0; i < list.lstOfTranscation.size(); ++i)
            if (list.lstOfTranscation[i].id == id) return *list.themeContainers[i];
        throw std::logic_error("no transition");
    }
    void OfferTheme() {
        ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/BottomPanel/ThemesButton"));
        Run(0.2);
        ASSERT_TRUE(ScreenProbe::Tap(list_entry::LockMarker(ThemeEntry(kLockedTheme))));
        Run(0.4);
        ASSERT_TRUE(ScreenProbe::OnScreen(Offer("UnlockThemePanel", "WatchButton")));
    }
    void OfferTransition() {
        ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/BottomPanel/TransitionsButton"));
        Run(0.2);
        ASSERT_TRUE(ScreenProbe::Tap(list_entry::LockMarker(TransitionEntry(kLockedTransition))));
        Run(0.4);
        ASSERT_TRUE(ScreenProbe::OnScreen(Offer("UnlockTransitionPanel", "WatchButton")));
    }
    // Both accessors ask for the current object on every call, so they stay right after a Restart.
    static KeyValueStore& Store() { return StoreRuntime::Current(); }
    static GoogleADHandlers& Ads() { return *ADManager::Instance->googleHanlder; }
    /// No reward handler of an offer is left on the ad handler.
    static void ExpectNothingAttached() {
        // A handler left behind would still be called for a later offer's video, so the reward
        // events and the load events must all be empty again.
        EXPECT_EQ(Ads().DoRewardByUnlockingEffect.Count(), 0u);
        EXPECT_EQ(Ads().DoRewardToUserWaterMark.Count(), 0u);
        EXPECT_EQ(Ads().onRewardAdLoaded.Count(), 0u);
        EXPECT_EQ(Ads().onRewardAdFailedToLoad.Count(), 0u);
    }

    // Members are destroyed from the last to the first, so the folder and the log must stand
    // before the engine to outlive whatever still writes on its way down. The log also has to
    // exist before SetUp to catch the lines of the first launch.
    test::TempDir folder;
    test::LogCapture log;
    std::optional<Engine> engine;
    std::shared_ptr<DesktopHost> host;
    std::optional<ModuleSession> session;
};

TEST_F(UnlockScenarioTest, EveryEditorStartUnlocksAndShowsTemplateEight) {
    EXPECT_EQ(Store().GetInt("8"), 1);
    EXPECT_TRUE(log.Contains("Particl btnContainer is :- "));
}

TEST_F(UnlockScenarioTest, ALockedTemplateWatchedToTheRewardIsUnlockedShownAndStillUnlockedAfterARestart) {
    OfferTemplate(kLockedTemplate);
    EXPECT_EQ(SettingController::instance->txtTitlePnlUnlock->text, "Rose Petals");
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    EXPECT_FALSE(SettingController::instance->previewSystem->activeSelf());
    WatchToTheEnd();
    EXPECT_FALSE(ScreenProbe::OnScreen(Offer("UnlockParticlePanel", "WatchButton"))) << "watching closed the offer";

    // A template is stored under its bare id, here "12". Themes and transitions put THM or TRN
    // before theirs, so equal numbers of different kinds do not meet in the store.
    EXPECT_EQ(Store().GetInt(std::to_string(kLockedTemplate)), 1);
    EXPECT_EQ(Store().GetInt(std::to_string(kOtherLockedTemplate)), 0) << "one template, not its category";
    EXPECT_TRUE(ShowsUnlocked(kLockedTemplate));
    EXPECT_FALSE(ShowsUnlocked(kOtherLockedTemplate));
    EXPECT_EQ(ExportController::instance->selectedParticle, Love()._particlePrefab[IndexIn(Love(), kLockedTemplate)].Prefab)
        << "the unlocked template is in the editor";
    EXPECT_EQ(ExportController::instance->particleToUnlock, 0) << "the offer was handed out";
    ExpectNothingAttached();

    // The new run has none of the old one's objects, so the lock states below can come only from
    // what was stored.
    Restart();
    EXPECT_TRUE(ShowsUnlocked(kLockedTemplate));
    EXPECT_FALSE(ShowsUnlocked(kOtherLockedTemplate));
}

TEST_F(UnlockScenarioTest, InCategoryLockModeOneRewardUnlocksTheWholeCategory) {
    // Must be set before the lock is tapped, since the offer's title and text already differ: they
    // name the category, where a single unlock names the template.
    UnlockParticleManager::instance->isLocked = true;
    OfferTemplate(kOtherLockedTemplate);
    EXPECT_EQ(SettingController::instance->txtTitlePnlUnlock->text, "Love");
    EXPECT_EQ(SettingController::instance->panelDetails->text, "Unlock Love Premium Particle Effect by Watching Video.");
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    WatchToTheEnd();

    // Goes over the free templates too: each of the category's ids is stored as 1, not only the
    // two that were locked.
    for (const ParticlePrefab& record : Love()._particlePrefab) {
        EXPECT_EQ(Store().GetInt(std::to_string(record.UniqueID)), 1) << record.UniqueID;
        EXPECT_TRUE(ShowsUnlocked(record.UniqueID)) << record.UniqueID;
    }
    EXPECT_TRUE(Love()._particlePrefab[IndexIn(Love(), kOtherLockedTemplate)]._IsUnlocked);
    // The record's flag does not tell whether a template is open: 12 shows as unlocked and is
    // stored, yet its flag stays false.
    EXPECT_FALSE(Love()._particlePrefab[IndexIn(Love(), kLockedTemplate)]._IsUnlocked) << "only the rewarded one is marked";
    EXPECT_EQ(ExportController::instance->selectedParticle, Love()._particlePrefab[IndexIn(Love(), kOtherLockedTemplate)].Prefab);

    Restart();
    EXPECT_TRUE(ShowsUnlocked(kLockedTemplate));
    EXPECT_TRUE(ShowsUnlocked(kOtherLockedTemplate));
}

TEST_F(UnlockScenarioTest, ALockedThemeAndALockedTransitionWatchedToTheRewardAreUnlockedAppliedAndKept) {
    OfferTheme();
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockThemePanel", "WatchButton")));
    // These previews are shown and hidden by scale, 1 or 0, so the active flag would say nothing
    // here.
    EXPECT_EQ(ThemeManager::instance->themes->transform().localScale.x, 1) << "the shown theme is back";
    WatchToTheEnd();
    EXPECT_EQ(Store().GetInt("THM" + std::to_string(kLockedTheme)), 1);
    EXPECT_FALSE(list_entry::LockMarker(ThemeEntry(kLockedTheme)).activeSelf());
    EXPECT_TRUE(list_entry::SelectableMarker(ThemeEntry(kLockedTheme)).activeSelf());
    // The handle is made from the entry's address, so this compares identity: the very entry in
    // the list is selected.
    EXPECT_EQ(SettingController::instance->selectedTheme, Handle<GameObject>(&ThemeEntry(kLockedTheme)));
    EXPECT_EQ(ExportController::instance->themeToUnlock, 0);
    ExpectNothingAttached();
    // The theme panel is closed first, to get back to the bottom panel with the transitions
    // button.
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/ThemePanel/Close"));
    Run(0.2);

    OfferTransition();
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockTransitionPanel", "WatchButton")));
    EXPECT_EQ(TransactionManager::instance->previewTheme->transform().localScale.x, 0);
    WatchToTheEnd();
    EXPECT_EQ(Store().GetInt("TRN" + std::to_string(kLockedTransition)), 1);
    EXPECT_FALSE(list_entry::LockMarker(TransitionEntry(kLockedTransition)).activeSelf());
    EXPECT_EQ(SettingController::instance->selectedThemeContainer, Handle<GameObject>(&TransitionEntry(kLockedTransition)));
    ExpectNothingAttached();

    Restart();
    EXPECT_FALSE(list_entry::LockMarker(ThemeEntry(kLockedTheme)).activeSelf());
    EXPECT_FALSE(list_entry::LockMarker(TransitionEntry(kLockedTransition)).activeSelf());
}

TEST_F(UnlockScenarioTest, TheWatermarkRewardHidesItsButtonForTheNextRecording) {
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/TopBar/WaterMarkButton"));
    Run(0.4);
    EXPECT_TRUE(SettingController::instance->isInteruppt);
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/WaterMarkPanel/Card/WatchButton"));
    WatchToTheEnd();
    EXPECT_FALSE(ScreenProbe::OnScreen(std::string(kEdit) + "/WaterMarkPanel/Card/WatchButton"));
    // The flag sits on the export controller, which outlives the screens, so it is still there
    // when the recording starts.
    EXPECT_TRUE(ExportController::instance->shouldRemoveWatermark);
    EXPECT_FALSE(ScreenProbe::OnScreen(std::string(kEdit) + "/TopBar/WaterMarkButton"));
    ExpectNothingAttached();
}

TEST_F(UnlockScenarioTest, CancelledOffersUnlockNothingAndPutTheEditorBack) {
    OfferTemplate(kLockedTemplate);
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "CancelButton")));
    Run(0.4);
    EXPECT_FALSE(ScreenProbe::OnScreen(Offer("UnlockParticlePanel", "CancelButton")));
    EXPECT_FALSE(SettingController::instance->previewSystem->activeSelf());
    EXPECT_TRUE(SettingController::instance->particleSystem->activeSelf());
    EXPECT_TRUE(log.Contains(" Unlock Button Clicked.!"));
    // Leaves the open category, so that the next offer starts from the plain edit layer.
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/TemplateStrip/Love_Container/Back"));
    Run(0.4);

    OfferTheme();
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockThemePanel", "CancelButton")));
    Run(0.4);
    EXPECT_EQ(ThemeManager::instance->themes->transform().localScale.x, 1);
    EXPECT_EQ(SettingController::instance->transcationInProcessPrefab, nullptr);
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/ThemePanel/Close"));
    Run(0.2);

    OfferTransition();
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockTransitionPanel", "CancelButton")));
    Run(0.4);
    EXPECT_EQ(TransactionManager::instance->previewTheme->transform().localScale.x, 0);
    EXPECT_TRUE(log.Contains("path::::::111111:"));

    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/TopBar/WaterMarkButton"));
    Run(0.4);
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/WaterMarkPanel/Card/CancelButton"));
    Run(0.4);
    EXPECT_FALSE(SettingController::instance->isInteruppt);
    EXPECT_TRUE(ScreenProbe::OnScreen(std::string(kEdit) + "/TopBar/WaterMarkButton"));

    // Two seconds are far more than the 0.7 s a video takes to load and play, so a video wrongly
    // started by a cancel would have paid its reward before the store is read.
    Run(2);
    EXPECT_EQ(Store().GetInt(std::to_string(kLockedTemplate)), 0);
    EXPECT_EQ(Store().GetInt("THM" + std::to_string(kLockedTheme)), 0);
    EXPECT_EQ(Store().GetInt("TRN" + std::to_string(kLockedTransition)), 0);
    EXPECT_FALSE(ExportController::instance->shouldRemoveWatermark);
    ExpectNothingAttached();
}

TEST_F(UnlockScenarioTest, AVideoClosedBeforeTheRewardUnlocksNothing) {
    // The video still loads and plays for its full time, so WatchToTheEnd fits; only the reward is
    // left out.
    Configure([](AdSimulationSettings& ads) { ads.grantReward = false; });
    OfferTemplate(kLockedTemplate);
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    WatchToTheEnd();
    EXPECT_TRUE(log.Contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(Store().GetInt(std::to_string(kLockedTemplate)), 0);
    EXPECT_FALSE(ShowsUnlocked(kLockedTemplate));
    // After a reward this number goes back to 0; here it stays 12. The reward handler is taken off
    // all the same, so the number alone unlocks nothing.
    EXPECT_EQ(ExportController::instance->particleToUnlock, kLockedTemplate) << "the offer waits for the next one";
    EXPECT_EQ(Ads().DoRewardByUnlockingEffect.Count(), 0u);
}

TEST_F(UnlockScenarioTest, WithNoVideoTheNoticeShowsAndClosesByItsButtonAndByTheBackKey) {
    Configure([](AdSimulationSettings& ads) { ads.fill = false; });
    OfferTemplate(kLockedTemplate);
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    // The refusal comes after the load delay, as a video would. Nothing plays afterwards, so
    // WatchToTheEnd does not fit here.
    Run(QuickAds().loadDelaySeconds + 0.2);
    EXPECT_FALSE(ScreenProbe::OnScreen(kLoading));
    ASSERT_TRUE(ScreenProbe::OnScreen(kNotLoaded));
    EXPECT_TRUE(log.Contains("OnRewardAdFailedToLoad Failed"));
    ExpectNothingAttached();
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kNotLoaded) + "/Card/CloseButton"));
    engine->RunFrame();
    EXPECT_FALSE(ScreenProbe::OnScreen(kNotLoaded));

    // The second offer goes through another panel, which also shows that a failed request leaves
    // the ad handler ready for the next one.
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/TopBar/WaterMarkButton"));
    Run(0.4);
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kEdit) + "/WaterMarkPanel/Card/WatchButton"));
    Run(QuickAds().loadDelaySeconds + 0.2);
    ASSERT_TRUE(ScreenProbe::OnScreen(kNotLoaded));
    // The key press is only noted here; the frames that follow let the screen act on it.
    PointerInput::Current().PressBack();
    Run(0.1);
    EXPECT_FALSE(ScreenProbe::OnScreen(kNotLoaded));
    EXPECT_FALSE(ExportController::instance->shouldRemoveWatermark);
    EXPECT_EQ(Store().GetInt(std::to_string(kLockedTemplate)), 0);
}

TEST_F(UnlockScenarioTest, LeavingTheEditorWithAnOfferWaitingTakesItsHandlersOffTheAds) {
    OfferTemplate(kLockedTemplate);
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    // Makes the zeros below mean something: the handlers were attached. Only one frame runs after
    // this, much less than the 0.2 s load, so it is the change of scene that removes them and not
    // the video's arrival.
    ASSERT_EQ(Ads().onRewardAdLoaded.Count(), 1u);
    engine->scenes().LoadScene(kExportScene);
    engine->RunFrame();
    EXPECT_EQ(Ads().onRewardAdLoaded.Count(), 0u);
    EXPECT_EQ(Ads().onRewardAdFailedToLoad.Count(), 0u);
}

TEST_F(UnlockScenarioTest, CancellingTheLoadingOverlayShowsNoVideoWhenItArrives) {
    OfferTemplate(kLockedTemplate);
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    engine->RunFrame();
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kLoading) + "/CancelButton"));
    // One second, against the 0.7 s that loading and playing would need, so a video that ignored
    // the cancel would have shown up in the log and the store.
    Run(QuickAds().loadDelaySeconds + QuickAds().rewardedPlaySeconds + 0.3);
    EXPECT_FALSE(ScreenProbe::OnScreen(kLoading));
    EXPECT_FALSE(log.Contains("Load google reward ad"));
    EXPECT_EQ(Store().GetInt(std::to_string(kLockedTemplate)), 0);
    ExpectNothingAttached();
}

TEST_F(UnlockScenarioTest, TheNativeAdFillsItsCardOnTheLoadingOverlayAndCountsTaps) {
    GoogleNativeAd& native = *GoogleNativeAd::instance;
    ASSERT_NE(native.nativeAd, nullptr) << "requested on the editor's first frame";
    EXPECT_EQ(native.headlines->GetComponent<Text>()->text, AdSimulationSettings::SimulatedNativeAd().headline);
    OfferTemplate(kLockedTemplate);
    ASSERT_TRUE(ScreenProbe::Tap(Offer("UnlockParticlePanel", "WatchButton")));
    engine->RunFrame();
    ASSERT_TRUE(ScreenProbe::OnScreen(std::string(kLoading) + "/NativeAdCard/CallToAction"));
    ASSERT_TRUE(ScreenProbe::Tap(*native.buttonText));
    // The click is counted for the asset that was tapped, and a single tap must count once.
    EXPECT_EQ(native.nativeAd->Clicks(UnifiedNativeAd::Asset::CallToAction), 1);
}

TEST_F(UnlockScenarioTest, ANativeAdThatFailsLeavesItsCardAsTheSceneMadeIt) {
    // The run from SetUp has already requested its native ad with the usual settings, so a new run
    // is started with the refusal in place from the beginning. The log still holds the first run's
    // lines, but that run had an ad to show, so the failure line comes from this one.
    Quit();
    AdSimulationSettings ads = QuickAds();
    ads.fill = false;
    Launch(ads);
    EXPECT_TRUE(log.Contains(std::string("Native ad failed to load: ") + AdSimulationSettings::kNoFillMessage));
    EXPECT_EQ(GoogleNativeAd::instance->nativeAd, nullptr);
    EXPECT_EQ(GoogleNativeAd::instance->headlines->GetComponent<Text>()->text, "");
}

}  // namespace
}  // namespace pulsereel
