/*
 * Takes a bundle from source text to live objects: SetUp writes a bundle file, Open wraps the
 * loaded bundle in BundleAssets, and LoadTemplate fetches an object template from it by prefab
 * name. The requests are completed by running engine frames. The tests check that templates share
 * the bundle's own materials and textures, that a bad prefab gives nothing, and what unloading
 * does to templates and their copies.
 */
#include <gtest/gtest.h>

#include "engine/bundle/BundleAssets.h"
#include "engine/bundle/BundlePacker.h"
#include "engine/data/EngineTypes.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/data/ReflectionFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using test::Target;

class BundleAssetsTest : public test::EngineTest {
protected:
    test::TempDir folder;
    std::filesystem::path bundlePath;

    void SetUp() override {
        // Prefabs name their components by type, such as "Target" and "SpriteRenderer", so both
        // sets of types are registered before a prefab is loaded.
        test::RegisterFixtureTypes();
        RegisterEngineTypes();
        BundleSource source;
        source.name = "hearts";
        source.prefabs = {{"Hearts", "prefabs/Hearts.prefab",
                           R"({"objects": [{"id": 1, "name": "Hearts", "components": [{"type": "Target", "fields": {"hits": 5}},
                               {"type": "SpriteRenderer", "fields": {"sharedMaterial": "materials/Glow.mat",
                                                                    "sprite": "textures/heart.png"}}]}]})"},
                          {"Broken", "prefabs/Broken.prefab", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})"}};
        // Glow and the sprite of the Hearts prefab name the same picture, which lets the first
        // test check that both end up with one texture.
        source.materials = {{"Glow", "materials/Glow.mat", R"({"shader": "Particles/Alpha Blended", "textures": {"_MainTex": "textures/heart.png"}})"},
                            {"Spark", "materials/Spark.mat", R"({"shader": "Mobile/Particles/Additive"})"}};
        // A fully encoded 3 by 2 picture, so that the sprite made from it can be checked for a
        // width of 3.
        const std::vector<std::uint8_t> png = test::EncodePng(PixelBuffer(3, 2));
        source.textures = {{"heart", "textures/heart.png", std::string(png.begin(), png.end())}};
        bundlePath = folder.path() / "hearts.bundle";
        std::string error;
        ASSERT_TRUE(WriteBundleFile(source, bundlePath, error)) << error;
    }

    std::shared_ptr<BundleAssets> Open() {
        auto request = AssetBundle::LoadFromFileAsync(bundlePath);
        EXPECT_TRUE(test::RunFramesUntil(engine, [&] { return request.isDone(); }));
        // A bundle that fails to open gives null instead of a wrapper around nothing.
        return request.result() ? std::make_shared<BundleAssets>(request.result()) : nullptr;
    }
    ObjectTemplatePtr LoadTemplate(const std::shared_ptr<BundleAssets>& bundle, const std::string& name) {
        BundleTemplateRequest request = bundle->LoadTemplateAsync(name);
        EXPECT_TRUE(test::RunFramesUntil(engine, [&] { return request.isDone(); }));
        // The result may be null: a finished request doesn't mean that the template was loaded.
        return request.asset();
    }
};

TEST_F(BundleAssetsTest, OpensOverFramesAndYieldsItsTemplateAndMaterialsInOrder) {
    auto bundle = Open();
    ASSERT_TRUE(bundle);
    auto hearts = LoadTemplate(bundle, "Hearts");
    ASSERT_TRUE(hearts);
    auto copy = Instantiate(*hearts);
    EXPECT_EQ(copy->GetComponent<Target>()->hits, 5);
    const auto& materials = bundle->Materials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->name, "Glow");
    EXPECT_EQ(materials[1]->name, "Spark");

    // The template's renderer holds the bundle's own material and picture, so
    // remapping a shader the device lacks reaches what is drawn.
    auto renderer = copy->GetComponent<SpriteRenderer>();
    // This compares pointers, not contents: the renderer must hold the very object that the bundle
    // lists, or the shader change below would not reach it.
    EXPECT_EQ(renderer->sharedMaterial, materials[0]);
    // A shader name that can't be found leaves the shader null but is kept as text, so a caller
    // can still choose a replacement by that name.
    EXPECT_EQ(materials[0]->shader(), nullptr);
    EXPECT_EQ(materials[0]->shaderName(), "Particles/Alpha Blended");
    materials[0]->SetShader(ShaderRegistry::BuiltIn().Find("Mobile/Particles/Alpha Blended"));
    EXPECT_EQ(renderer->drawMaterial()->shader()->name, "Mobile/Particles/Alpha Blended");
    EXPECT_EQ(renderer->sprite->texture, materials[0]->GetTexture("_MainTex"));
    EXPECT_EQ(renderer->sprite->rect.Width(), 3.0f);
}

TEST_F(BundleAssetsTest, MissingOrBrokenPrefabYieldsNone) {
    auto bundle = Open();
    EXPECT_FALSE(LoadTemplate(bundle, "Nothing"));
    EXPECT_FALSE(LoadTemplate(bundle, "Broken"));
    // The JSON gives this object no name, so the message shows the default 'GameObject'. The
    // bundle, path, id and component type lead back to the faulty entry.
    EXPECT_TRUE(log.Contains("Bundle prefab refused: hearts:prefabs/Broken.prefab: object 'GameObject' (id 1): unknown component type 'Nope'"));
    // A refused prefab must not leave a half-built object behind in the template scene.
    EXPECT_TRUE(engine.scenes().TemplateScene().GetRootGameObjects().empty());
}

TEST_F(BundleAssetsTest, ReleaseWithObjectsEndsTheTemplatesAndReleaseWithoutKeepsThem) {
    auto kept = Open();
    auto keptTemplate = LoadTemplate(kept, "Hearts");
    // Unload(false) gives up the bundle but leaves loaded templates usable, so a copy can still be
    // made afterwards.
    kept->bundle()->Unload(false);
    EXPECT_FALSE(keptTemplate->unloaded());
    EXPECT_TRUE(Instantiate(*keptTemplate));

    // Opened anew from the same file, because the first bundle has already been released.
    auto dropped = Open();
    auto droppedTemplate = LoadTemplate(dropped, "Hearts");
    // Made before the release, so that the copy can be compared with its template, which ends with
    // the bundle.
    auto copy = Instantiate(*droppedTemplate);
    dropped->bundle()->Unload(true);
    EXPECT_TRUE(droppedTemplate->unloaded());
    // After Unload(true) the template object itself still exists and can be asked whether it was
    // unloaded, but reaching for its root throws.
    EXPECT_THROW(droppedTemplate->Root(), NullReferenceError);
    EXPECT_TRUE(copy != nullptr);  // copies in the scene stay
    EXPECT_FALSE(LoadTemplate(dropped, "Hearts"));
}

}  // namespace
}  // namespace pulsereel
