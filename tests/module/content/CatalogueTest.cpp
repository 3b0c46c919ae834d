// The built-in template catalogue: categories with icons, every template once,
// the ids the module loads by number, free and locked ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/ObjectTemplate.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/effects/ParticleData.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Cross-checks what two catalogue prefabs list against the files in the content folders. The first
// test walks category, list and record in turn and gathers names, ids, prefab paths and thumbnails
// in sets, so a refused insert reveals a duplicate. It then uses the gathered paths to look up
// each entry of the templates folder. The second test makes the same lookup for two more folders,
// with one set of listed paths for each. The module's component types are registered in the
// fixture's constructor, before a test body loads a prefab.
class CatalogueTest : public test::EngineTest {
protected:
    CatalogueTest() { RegisterModuleComponents(); }
};

TEST_F(CatalogueTest, ListsEveryTemplateOnceUnderNamedCategoriesWithIcons) {
    auto catalogue = Assets::Load<ObjectTemplate>("prefabs/Catalogue.prefab");
    const Handle<CategoryManagement> categories = catalogue->Root().GetComponent<CategoryManagement>();
    ASSERT_TRUE(categories);
    ASSERT_GE(categories->catList.size(), 5u);

    std::set<std::string> names;
    std::set<int> ids;
    std::set<std::string> prefabs;
    // The key is the picture's whole RGBA byte buffer, so two separate texture files with the same
    // bytes count as shared too.
    std::set<std::vector<std::uint8_t>> thumbnails;
    int free = 0, locked = 0;
    for (const CategoryList& category : categories->catList) {
        SCOPED_TRACE(category.CategoryName);
        EXPECT_TRUE(names.insert(category.CategoryName).second);
        EXPECT_NE(category.CatIcon, nullptr);
        // An ASSERT ends the whole test here, because the lines below dereference the list; the
        // EXPECT checks let the walk go on to the next record.
        ASSERT_TRUE(category._myParticleList);
        EXPECT_GE(category._myParticleList->_particlePrefab.size(), 3u) << "a category worth opening";
        for (const ParticlePrefab& record : category._myParticleList->_particlePrefab) {
            SCOPED_TRACE(record._Name);
            EXPECT_TRUE(ids.insert(record.UniqueID).second) << "id " << record.UniqueID << " twice";
            EXPECT_FALSE(record._Name.empty());
            ASSERT_NE(record._Thumbnail, nullptr);
            ASSERT_NE(record._Thumbnail->texture, nullptr);
            // Each button shows its own template, not a shared picture.
            EXPECT_TRUE(thumbnails.insert(record._Thumbnail->texture->pixels().rgba).second) << "thumbnail shared";
            ASSERT_NE(record.Prefab, nullptr);
            EXPECT_TRUE(record.Prefab->Root().GetComponent<ParticleData>());
            const std::string path = Assets::PathOf(record.Prefab.get());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The underscore closes the number: id 1 asks for "prefabs/templates/1_" and
            // does not accept a file that starts with 18_.
            EXPECT_EQ(path.rfind("prefabs/templates/" + std::to_string(record.UniqueID) + "_", 0), 0u) << path;
            prefabs.insert(path);
            EXPECT_FALSE(record._IsUnlocked);  // set at run time only
            (record._UnlockDefault ? free : locked)++;
        }
    }
    for (const char* name : {"Birthday", "Love", "Party", "Nature", "Travel"}) EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_GE(ids.size(), 20u);
    for (int id : {8, 11, 18}) EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_GT(free, 0);
    EXPECT_GT(locked, 0);
    // The editor falls back to the first template of the first category as template 18.
    EXPECT_EQ(categories->catList.front()._myParticleList->_particlePrefab.front().UniqueID, 18);
    EXPECT_TRUE(categories->catList.front()._myParticleList->_particlePrefab.front()._UnlockDefault);

    // Every template file is in the catalogue.
    for (const auto& entry : std::filesystem::directory_iterator(Assets::ContentRoot() / "prefabs" / "templates")) {
        // Built with forward slashes from the content root down, the form the prefix check above
        // expects of Assets::PathOf, so the strings can be compared directly. The extension is not
        // filtered: whatever lies in this folder has to be listed.
        const std::string path = "prefabs/templates/" + entry.path().filename().string();
        EXPECT_TRUE(prefabs.contains(path)) << path << " is in no category";
    }
}

// Every theme and transition file is in the background lists.
TEST_F(CatalogueTest, TheBackgroundListsHoldEveryThemeAndTransition) {
    auto catalogue = Assets::Load<ObjectTemplate>("prefabs/BackgroundCatalogue.prefab");
    struct Lists {
        const char* folder;
        std::set<std::string> listed;
    };
    Lists themes{"prefabs/themes", {}}, transitions{"prefabs/transitions", {}};
    // Without a manager the set stays empty, and then each file in that folder is reported below.
    if (auto manager = catalogue->Root().GetComponentInChildren<ThemeManager>(true)) {
        for (const ThemePrefabList& theme : manager->lstOFThemePrefab)
            themes.listed.insert(Assets::PathOf(theme._Prefab.get()));
    }
    if (auto manager = catalogue->Root().GetComponentInChildren<TransactionManager>(true)) {
        for (const Transactions& transition : manager->lstOfTranscation)
            transitions.listed.insert(Assets::PathOf(transition.Prefab.get()));
    }
    for (const Lists* lists : {&themes, &transitions}) {
        const auto folder = Assets::ContentRoot() / lists->folder;
        // A directory_iterator throws on a missing folder, so a content tree without this folder
        // is passed over instead of ending the test.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string path = std::string(lists->folder) + "/" + entry.path().filename().string();
            EXPECT_TRUE(lists->listed.contains(path)) << path << " is not in the background lists";
        }
    }
}

}  // namespace
}  // namespace pulsereel
