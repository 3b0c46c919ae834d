/*
 * Packs a small bundle to disk, opens it over several frames and makes templates from its prefabs.
 * Opening a bundle and loading a template are both requests that finish only while the engine runs
 * frames, so the two helpers pump frames until the request is done. The tests then cover copies
 * made from a template, prefabs that cannot be loaded, and what remains usable after the bundle is
 * unloaded.
 */
#include <gtest/gtest.h>

#include "engine/bundle/BundlePacker.h"
#include "engine/data/BundleTemplates.h"
#include "tests/engine/data/ReflectionFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using test::Target;

class BundleTemplateTest : public test::EngineTest {
protected:
    test::TempDir folder;
    std::filesystem::path bundlePath;

    void SetUp() override {
        // The prefabs name their components by type, so Target must be registered before one is
        // loaded.
        test::RegisterFixtureTypes();
        BundleSource source;
        source.name = "hearts";
        // The Broken prefab packs without complaint; its unknown type shows only when a template
        // is made from it.
        source.prefabs = {{"Hearts", "prefabs/Hearts.prefab",
                           R"({"objects": [{"id": 1, "name": "Hearts", "components": [{"type": "Target", "fields": {"hits": 5}}]}]})"},
                          {"Broken", "prefabs/Broken.prefab", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})"}};
        source.materials = {{"Glow", "materials/Glow.mat", "{}"}, {"Spark", "materials/Spark.mat", "{}"}};
        bundlePath = folder.path() / "hearts.bundle";
        std::string error;
        ASSERT_TRUE(WriteBundleFile(source, bundlePath, error)) << error;
    }

    std::shared_ptr<AssetBundle> Open() {
        auto request = AssetBundle::LoadFromFileAsync(bundlePath);
        // A request that never finishes is recorded as a failure, but the helper still returns, so
        // callers check the result for null.
        EXPECT_TRUE(test::RunFramesUntil(engine, [&] { return request.isDone(); }));
        return request.result();
    }
    ObjectTemplatePtr LoadTemplate(const std::shared_ptr<AssetBundle>& bundle, const std::string& name) {
        BundleTemplateRequest request(bundle, name);
        EXPECT_TRUE(test::RunFramesUntil(engine, [&] { return request.isDone(); }));
        return request.asset();
    }
};

TEST_F(BundleTemplateTest, OpensOverFramesAndYieldsItsTemplateAndMaterialsInOrder) {
    auto bundle = Open();
    ASSERT_TRUE(bundle);
    auto hearts = LoadTemplate(bundle, "Hearts");
    ASSERT_TRUE(hearts);
    auto copy = Instantiate(*hearts);
    EXPECT_EQ(copy->GetComponent<Target>()->hits, 5);
    const auto materials = bundle->MaterialEntries();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].name, "Glow");
    EXPECT_EQ(materials[1].name, "Spark");
}

TEST_F(BundleTemplateTest, MissingOrBrokenPrefabYieldsNone) {
    auto bundle = Open();
    EXPECT_FALSE(LoadTemplate(bundle, "Nothing"));
    EXPECT_FALSE(LoadTemplate(bundle, "Broken"));
    // The prefab gives its object no name, so the message shows the default, 'GameObject'.
    EXPECT_TRUE(log.Contains("Bundle prefab refused: hearts:prefabs/Broken.prefab: object 'GameObject' (id 1): unknown component type 'Nope'"));
    // A refused prefab must leave no half-built object behind in the scene that holds the
    // templates.
    EXPECT_TRUE(engine.scenes().TemplateScene().GetRootGameObjects().empty());
}

TEST_F(BundleTemplateTest, ReleaseWithObjectsEndsTheTemplatesAndReleaseWithoutKeepsThem) {
    auto kept = Open();
    auto keptTemplate = LoadTemplate(kept, "Hearts");
    // False releases the bundle alone: templates already loaded can still be copied.
    kept->Unload(false);
    EXPECT_FALSE(keptTemplate->unloaded());
    EXPECT_TRUE(Instantiate(*keptTemplate));

    auto dropped = Open();
    auto droppedTemplate = LoadTemplate(dropped, "Hearts");
    auto copy = Instantiate(*droppedTemplate);
    // True ends the templates as well, and asking one for its root then throws.
    dropped->Unload(true);
    EXPECT_TRUE(droppedTemplate->unloaded());
    EXPECT_THROW(droppedTemplate->Root(), NullReferenceError);
    EXPECT_TRUE(copy != nullptr);  // copies in the scene stay
    // Loading from a released bundle yields none and does not throw.
    EXPECT_FALSE(LoadTemplate(dropped, "Hearts"));
}

}  // namespace
}  // namespace pulsereel
