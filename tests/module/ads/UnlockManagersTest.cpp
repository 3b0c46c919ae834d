// The reward dispatch of the ad façade against the real unlock managers of the
// editor screen: which list an offer id reaches, what is stored and applied, the
// unlock-all modes, and a store that refuses the write.

#include <gtest/gtest.h>

#include "engine/store/StoreRuntime.h"
#include "module/ads/ADManager.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/ads/UnlockTheme.h"
#include "module/ads/UnlockTransaction.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/editor/ListEntryLayout.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "tests/support/EditorStage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

/// Every write fails, as a full disk does.
class RefusingStore final : public KeyValueStore {
public:
    void SetInt(std::string_view, std::int32_t) override { throw StoreError("disk full"); }
    void SetFloat(std::string_view, float) override { throw StoreError("disk full"); }
    void SetString(std::string_view, std::string_view) override { throw StoreError("disk full"); }
    // Reads answer as an empty store would, so no item counts as unlocked.
    std::int32_t GetInt(std::string_view) override { return 0; }
    float GetFloat(std::string_view) override { return 0; }
    std::string GetString(std::string_view) override { return ""; }
    bool HasKey(std::string_view) override { return false; }
};

class UnlockManagersTest : public EngineTest {
protected:
    // Opens the whole editor on a data folder of its own, so unlocks stored by one test are not
    // seen by the next. The export state and the ad handler are picked up only after Open, when
    // their instances exist.
    void SetUp() override {
        engine.screen().width = 360;
        engine.screen().height = 640;
        stage = std::make_unique<EditorStage>(engine, folder / "data");
        stage->Open();
        state = ExportController::instance;
        ads = ADManager::Instance->googleHanlder.get();
    }
    /// The user earns a rewarded video's reward with the offer fields set so.
    void Reward(int themeToUnlock, int particleToUnlock) {
        state->themeToUnlock = themeToUnlock;
        state->particleToUnlock = particleToUnlock;
        // Attached for each reward, because the dispatch takes itself off once it has consumed an
        // offer.
        ads->DoRewardByUnlockingEffect.Add(ADManager::Instance, &ADManager::RewardToUserByUnlockAnEffect);
        // Goes straight to the handler's reward step, without loading or playing a video.
        ads->HandleRewardBasedVideoRewarded({});
        engine.RunFrame();
    }
    static KeyValueStore& Store() { return StoreRuntime::Current(); }
    // Finds a template by its UniqueID across all categories and returns the catalogue's own
    // record, so flags read through it are current. An unknown id throws and ends the test with an
    // error.
    static const ParticlePrefab& Template(int id) {
        for (const CategoryList& category : CategoryManagement::instance->catList)
            for (const ParticlePrefab& record : category._myParticleList->_particlePrefab)
                if (record.UniqueID == id) return record;
        throw std::logic_error("no template");
    }
    static ThemeManager& Themes() { return *ThemeManager::instance; }
    static TransactionManager& Transitions() { return *TransactionManager::instance; }

    // Declared before the stage so that it is destroyed after it; the editor works inside this
    // folder.
    TempDir folder;
    std::unique_ptr<EditorStage> stage;
    ExportController* state = nullptr;
    GoogleADHandlers* ads = nullptr;
};

TEST_F(UnlockManagersTest, OfferIdsUpToFiftyReachTheTransitionsAboveTheThemesAndATemplateOfferFollows) {
    struct Case {
        int themeToUnlock, particleToUnlock;
        std::vector<std::string> stored;
    };
    // Theme offers of 50 and below are stored under "TRN" and those from 51 under "THM", while a
    // template is stored under its bare number. The offer 3/12 thus writes "TRN3" and "12", and
    // 54/14 writes "THM54" and "14". The cases share one store, so all keys remain until the end.
    for (const Case& c : {Case{50, 0, {"TRN50"}}, Case{51, 0, {"THM51"}}, Case{3, 12, {"TRN3", "12"}}, Case{54, 14, {"THM54", "14"}}}) {
        SCOPED_TRACE(std::to_string(c.themeToUnlock) + "/" + std::to_string(c.particleToUnlock));
        Reward(c.themeToUnlock, c.particleToUnlock);
        for (const std::string& key : c.stored) EXPECT_EQ(Store().GetInt(key), 1) << key;
        EXPECT_EQ(state->themeToUnlock, 0);
        EXPECT_EQ(state->particleToUnlock, 0);
        EXPECT_EQ(ads->DoRewardByUnlockingEffect.Count(), 0u);
    }
    EXPECT_EQ(Store().GetInt("THM50"), 0) << "50 is a transition id";
    EXPECT_EQ(Store().GetInt("TRN51"), 0) << "51 is a theme id";
    // The last reward applied its theme and its template; 50 matched no transition and changed no entry.
    EXPECT_EQ(state->selectedTheme, Themes().lstOFThemePrefab[3]._Prefab);
    EXPECT_EQ(state->selectedParticle, Template(14).Prefab);
    // Left from the offer of transition 3, the third entry. The theme offer after it did not touch
    // the transition.
    EXPECT_EQ(state->transactionData, Transitions().lstOfTranscation[2].Prefab);
    // The number logged is the theme's position in the list, 3, and not its id, 54.
    EXPECT_TRUE(log.Contains(" Unlocking Theme !!! : 3"));
    EXPECT_TRUE(log.Contains(" Unlocking particle !!!! :- 14"));
}

TEST_F(UnlockManagersTest, UnlockAllModesStoreEveryItemTakeBothButtonsOffAndApplyTheItemAtThePosition) {
    EXPECT_FALSE(UnlockTheme::instance->IsUnlockedAllTheme());
    EXPECT_FALSE(UnlockTransaction::instance->IsUnlockedAllTransition());
    // With these flags set, a single unlock call stores every item of its list and not just the
    // one asked for.
    UnlockTheme::instance->shouldUnLockAllTheme = true;
    UnlockTransaction::instance->shouldUnlockAllTranscation = true;

    // The argument is a position in the list, not an id: 2 applies the third theme, and 1 in the
    // next call applies the second transition.
    UnlockTheme::instance->UnlockThemeFromAndroid(2);
    UnlockTransaction::instance->UnlockAllTransaction(1);
    for (const ThemePrefabList& theme : Themes().lstOFThemePrefab) EXPECT_EQ(Store().GetInt("THM" + std::to_string(theme.id)), 1);
    for (const Transactions& transition : Transitions().lstOfTranscation)
        EXPECT_EQ(Store().GetInt("TRN" + std::to_string(transition.id)), 1);
    // Each theme entry loses both its lock and its selectable marker, including the entries that
    // were not applied.
    for (const Handle<GameObject>& entry : Themes().totalTheme) {
        EXPECT_FALSE(list_entry::LockMarker(*entry).activeSelf());
        EXPECT_FALSE(list_entry::SelectableMarker(*entry).activeSelf());
    }
    EXPECT_EQ(state->selectedTheme, Themes().lstOFThemePrefab[2]._Prefab);
    EXPECT_EQ(state->transactionData, Transitions().lstOfTranscation[1].Prefab);
    EXPECT_TRUE(UnlockTheme::instance->IsUnlockedAllTheme());
    EXPECT_TRUE(UnlockTransaction::instance->IsUnlockedAllTransition());

    // A position past the list stores everything and shows nothing new.
    UnlockTheme::instance->UnlockAllTheme(99);
    // Position 99 matches no entry, so the theme chosen by the earlier call stays selected.
    EXPECT_EQ(state->selectedTheme, Themes().lstOFThemePrefab[2]._Prefab);
}

TEST_F(UnlockManagersTest, ATemplateUnlockTheStoreRefusesIsLoggedAndChangesNothing) {
    // Remembered before the attempt, to compare with the selection afterwards.
    const Handle<GameObject> shown = SettingController::instance->selectedParticleTemplate;
    // The store is exchanged after SetUp, so the editor has opened on a working one and the unlock
    // is what meets the failing write.
    engine.Service<StoreRuntime>().Use(std::make_shared<RefusingStore>());
    // The StoreError must be caught inside this call; if it escaped, the test would end here.
    UnlockParticleManager::instance->UnlockParticalsFromAndroid(12);
    EXPECT_TRUE(log.Contains("Truble to unlock particle"));
    // The record in memory stays locked as well, so the catalogue does not claim an unlock that
    // was never stored.
    EXPECT_FALSE(Template(12)._IsUnlocked);
    EXPECT_EQ(SettingController::instance->selectedParticleTemplate, shown);
}

}  // namespace
}  // namespace pulsereel::test
