/*
 * These tests pin down the keys, values and write order PlayerPrefsHelper uses in the settings
 * store. Most run on a real SQLite file in a temporary folder and read the keys back directly,
 * beside the helper's own getters. A recording store shows the order of writes and what happens
 * when the store fails. The last test covers StoreRuntime's fallback when the data folder cannot
 * be made.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/core/Application.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreRuntime.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

/// Records the order of writes and can be made to fail, to watch the helper's error handling.
class RecordingStore final : public KeyValueStore {
public:
    std::vector<std::string> writes;
    bool failing = false;

    void SetInt(std::string_view key, std::int32_t value) override { Write(key, std::to_string(value)); }
    void SetFloat(std::string_view key, float value) override { Write(key, std::to_string(value)); }
    void SetString(std::string_view key, std::string_view value) override { Write(key, std::string(value)); }
    // The comma operator runs Check first, so a failing store throws; otherwise the read gives
    // zero, as for a key that was not written. The getters ignore earlier writes.
    std::int32_t GetInt(std::string_view) override { return Check(), 0; }
    float GetFloat(std::string_view) override { return Check(), 0.0f; }
    std::string GetString(std::string_view) override { return Check(), std::string(); }
    bool HasKey(std::string_view) override { return Check(), false; }

private:
    void Check() const {
        if (failing) throw StoreError("disk I/O error");
    }
    // Checks before recording, so a write that fails leaves no entry in the list.
    void Write(std::string_view key, const std::string& value) {
        Check();
        writes.push_back(std::string(key) + "=" + value);
    }
};

/// The helper as a scene object over the given store.
PlayerPrefsHelper& MakeHelper(Engine& engine, std::shared_ptr<KeyValueStore> store) {
    // The store is put in place before the component is added, so the helper finds it from the
    // moment it wakes.
    engine.Service<StoreRuntime>().Use(std::move(store));
    return *GameObject::Create("PlayerPrefsHelper")->AddComponent<PlayerPrefsHelper>();
}

class PlayerPrefsHelperTest : public test::EngineTest {
protected:
    test::TempDir folder;
    // The order of these members matters: the folder must exist before the file is opened in it,
    // and the file before the helper uses it. They are destroyed in reverse, so the file goes
    // before its folder.
    std::shared_ptr<SqliteStore> file = std::make_shared<SqliteStore>(folder / SqliteStore::kFileName);
    SqliteStore& store = *file;
    PlayerPrefsHelper& prefs = MakeHelper(engine, file);
};

TEST_F(PlayerPrefsHelperTest, FreshInstallReadsAsNothingUnlockedStoredOrFavourite) {
    EXPECT_EQ(PlayerPrefsHelper::instance, &prefs);
    // Ids become part of the key text, so zero, a negative id and the largest int are tried as
    // well as ordinary ones.
    for (int id : {0, 1, 5, 17, -3, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(prefs.CheckParticleIsUnlock(id));
        EXPECT_FALSE(prefs.IsThemeUnlocked(id));
        EXPECT_FALSE(prefs.CheckIsThemeUnlock(id));
        EXPECT_FALSE(prefs.IsTransactionUnlocked(id));
        EXPECT_FALSE(prefs.CheckIsTransitionUnlock(id));
        EXPECT_FALSE(prefs.IsFav(id, false));
        EXPECT_FALSE(prefs.IsFav(id, true));
        EXPECT_EQ(prefs.ShortingNo(id, false), 0);
        EXPECT_EQ(prefs.ShortingNo(id, true), 0);
    }
    EXPECT_EQ(prefs.IsStoredResolution(), 0);
    EXPECT_EQ(prefs.isStoredObjectPosition(), 0);
    EXPECT_EQ(prefs.UniqueNoForFavouriteTemplate(), 0);
    EXPECT_EQ(prefs.GetWidth(), 0);
    EXPECT_EQ(prefs.GetLeftPosition(), 0.0f);
}

// The key is the bare id for a particle, "TRN" plus the id for a transition and "THM" plus the id
// for a theme, so equal ids of different kinds do not unlock each other.
TEST_F(PlayerPrefsHelperTest, UnlocksWriteOneUnderTheirKeys) {
    EXPECT_TRUE(prefs.UnlockParticle(17));
    prefs.UnlockTransaction(4);
    prefs.UnlockTheme(2);
    EXPECT_EQ(store.GetInt("17"), 1);
    EXPECT_EQ(store.GetInt("TRN4"), 1);
    EXPECT_EQ(store.GetInt("THM2"), 1);
    EXPECT_TRUE(prefs.CheckParticleIsUnlock(17));
    EXPECT_TRUE(prefs.IsTransactionUnlocked(4) && prefs.CheckIsTransitionUnlock(4));
    EXPECT_TRUE(prefs.IsThemeUnlocked(2) && prefs.CheckIsThemeUnlock(2));
    EXPECT_FALSE(prefs.CheckParticleIsUnlock(4));  // only built-in templates use the bare id
}

// IsTransactionUnlocked and IsThemeUnlocked reject 2 and -1, while the Check variants accept them.
// The two agree on 0 and 1, the values met in normal use, so swapping one for the other changes
// the result just for unusual stored values.
TEST_F(PlayerPrefsHelperTest, UnlockValuesOtherThanOneSplitTheTwoChecks) {
    store.SetInt("TRN3", 2);
    store.SetInt("THM3", -1);
    store.SetInt("9", 5);
    EXPECT_FALSE(prefs.IsTransactionUnlocked(3));
    EXPECT_TRUE(prefs.CheckIsTransitionUnlock(3));
    EXPECT_FALSE(prefs.IsThemeUnlocked(3));
    EXPECT_TRUE(prefs.CheckIsThemeUnlock(3));
    EXPECT_TRUE(prefs.CheckParticleIsUnlock(9));
}

// One counter numbers the favourites: adding 5 gives 1, removing it stores -1, adding it again
// gives 2, and the downloaded 5 gives 3. Numbers are not reused, so a favourite added again sorts
// as the newest.
TEST_F(PlayerPrefsHelperTest, FavouritesGetGrowingOrderNumbers) {
    prefs.SetToFavouriteTemplate(5, false);
    EXPECT_EQ(store.GetInt("5Fav"), 1);
    prefs.RemoveFromFavouriteTemplate(5, false);
    EXPECT_EQ(store.GetInt("5Fav"), -1);
    EXPECT_FALSE(prefs.IsFav(5, false));
    EXPECT_EQ(prefs.ShortingNo(5, false), -1);
    prefs.SetToFavouriteTemplate(5, false);
    EXPECT_EQ(store.GetInt("5Fav"), 2);
    EXPECT_EQ(store.GetInt("UniqueNoFavouriteTemplate"), 2);
    EXPECT_TRUE(prefs.IsFav(5, false));

    // The same id downloaded is another favourite.
    prefs.SetToFavouriteTemplate(5, true);
    EXPECT_EQ(store.GetInt("5FavBundle"), 3);
    EXPECT_EQ(store.GetInt("5Fav"), 2);
    EXPECT_EQ(prefs.ShortingNo(5, true), 3);
    prefs.RemoveFromFavouriteTemplate(5, true);
    EXPECT_TRUE(prefs.IsFav(5, false));
    EXPECT_FALSE(prefs.IsFav(5, true));
    // Removing a favourite leaves the counter at 3, so the next one added would get 4.
    EXPECT_EQ(prefs.UniqueNoForFavouriteTemplate(), 3);
}

// The keys differ by the "Bundle" suffix, but both kinds draw on the same counter, hence 1 and 2
// rather than 1 and 1.
TEST_F(PlayerPrefsHelperTest, BuiltInAndDownloadedFavouritesOfOneIdAreSeparate) {
    prefs.SetToFavouriteTemplate(5, false);
    prefs.SetToFavouriteTemplate(5, true);
    EXPECT_EQ(store.GetInt("5Fav"), 1);
    EXPECT_EQ(store.GetInt("5FavBundle"), 2);
}

TEST_F(PlayerPrefsHelperTest, ScreenSizeAndSliderPositionsAreStoredOnce) {
    prefs.StoreScreenSize();
    prefs.StoreObjectPosition(-210.5f, 210.25f);
    EXPECT_EQ(store.GetInt("Width"), 720);
    EXPECT_EQ(store.GetInt("Height"), 1280);
    EXPECT_EQ(store.GetInt("ResolutionStored"), 1);
    EXPECT_EQ(store.GetFloat("LeftPos"), -210.5f);
    EXPECT_EQ(store.GetFloat("RightPos"), 210.25f);
    EXPECT_EQ(store.GetInt("ObjectPosition"), 1);
    EXPECT_EQ(prefs.GetWidth(), 720);
    EXPECT_EQ(prefs.GetHeight(), 1280);
    EXPECT_EQ(prefs.IsStoredResolution(), 1);
    EXPECT_EQ(prefs.isStoredObjectPosition(), 1);
    EXPECT_EQ(prefs.GetLeftPosition(), -210.5f);
    EXPECT_EQ(prefs.GetRightPosition(), 210.25f);
}

// The marker keys "ResolutionStored" and "ObjectPosition" are written after the values they vouch
// for. If a write fails midway, the marker stays unset and half-stored values are not taken as
// complete.
TEST(PlayerPrefsHelper, WritesInOrderAndOnlyUnlockParticleSwallowsStoreErrors) {
    Engine engine;
    Screen::SetResolution(1080, 1920, true);
    auto recording = std::make_shared<RecordingStore>();
    RecordingStore& store = *recording;
    PlayerPrefsHelper& prefs = MakeHelper(engine, recording);
    prefs.StoreScreenSize();
    prefs.StoreObjectPosition(1.5f, 2.5f);
    prefs.SetToFavouriteTemplate(8, true);
    // Floats appear with six decimals because the recorder uses std::to_string. The favourite gets
    // 1, as the recorder reads the counter as 0.
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Width=1080", "Height=1920", "ResolutionStored=1",
                                                      "LeftPos=1.500000", "RightPos=2.500000", "ObjectPosition=1",
                                                      "8FavBundle=1", "UniqueNoFavouriteTemplate=1"}));

    store.failing = true;
    // UnlockParticle reports a store error as false, so its caller must look at the result. The
    // calls below let StoreError through, and their callers have to be ready to catch it.
    EXPECT_FALSE(prefs.UnlockParticle(8));
    EXPECT_THROW(prefs.CheckParticleIsUnlock(8), StoreError);
    EXPECT_THROW(prefs.UnlockTheme(1), StoreError);
    EXPECT_THROW(prefs.UnlockTransaction(1), StoreError);
    EXPECT_THROW(prefs.SetToFavouriteTemplate(1, false), StoreError);
    EXPECT_THROW(prefs.StoreScreenSize(), StoreError);
}

TEST(PlayerPrefsHelper, InstanceIsSetWhenItWakesAndClearedWhenItGoes) {
    Engine engine;
    PlayerPrefsHelper& prefs = MakeHelper(engine, std::make_shared<RecordingStore>());
    EXPECT_EQ(PlayerPrefsHelper::instance, &prefs);
    // The instance is a plain pointer, so it must be cleared on destruction or later users would
    // reach a dead object.
    DestroyImmediate(&prefs.gameObject());
    EXPECT_EQ(PlayerPrefsHelper::instance, nullptr);
}

TEST(StoreRuntime, UnwritableDataFolderFallsBackToMemoryAndSaysSo) {
    test::TempDir folder;
    // A folder cannot be created below a regular file, which makes the data path fail on any
    // platform, whatever the user's rights.
    const std::filesystem::path blocked = folder / "file-not-folder";
    folder.Write("file-not-folder", "x");
    // Set before the engine exists, so the store is opened with the blocked path.
    Application::SetPersistentDataPath(blocked / "data");
    {
        Engine engine;
        test::LogCapture log;
        KeyValueStore& store = StoreRuntime::Current();
        store.SetInt("17", 1);
        EXPECT_EQ(store.GetInt("17"), 1);
        // Reading an integer key as a string gives an empty string, not "1": the fallback keeps
        // the types apart.
        EXPECT_EQ(store.GetString("17"), "");
        EXPECT_TRUE(log.Contains("Settings cannot be kept on disk"));
    }
    // The path is static and would outlast this test. It is reset after the inner block, once the
    // engine using it has gone.
    Application::SetPersistentDataPath({});
}

}  // namespace
}  // namespace pulsereel
