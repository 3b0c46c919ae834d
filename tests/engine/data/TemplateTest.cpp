/*
 * Checks that objects described in JSON become live ones: prefab templates that are loaded and
 * copied, resources found by path, and scenes built from files. Each test reads from a temporary
 * content folder that the fixture fills and makes the content root. Prefabs go through
 * Assets::Load into a template that stays asleep, and Instantiate or a scene file then makes the
 * copies that wake. Scenes need a scene list and a builder before LoadScene. Bad data in a prefab
 * throws from Load, while in a scene it is logged and leaves the scene empty.
 */
#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "tests/engine/data/ReflectionFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using test::AllKinds;
using test::Target;

// A two-level template whose root refers to its own child (inside) and to a
// scene object (outside).
constexpr const char* kTemplate = R"({"objects": [
  {"id": 1, "name": "Template", "transform": {"localPosition": [5, 5, 0], "localScale": [3, 3, 3]},
   "components": [{"type": "AllKinds", "fields": {"target": 3, "targets": [3], "label": "kept",
                                                  "slot": {"_Text": [3]}}}]},
  {"id": 2, "name": "Layer", "parent": 1, "transform": {"localPosition": [0, 1, 0]}},
  {"id": 3, "name": "Leaf", "parent": 2, "active": false, "components": [{"type": "Target", "fields": {"hits": 9}}]}
]})";

// The content root and the awake counter are shared by the whole process, so the fixture sets both
// before a test and puts the root back afterwards.
class TemplateTest : public test::EngineTest {
protected:
    test::TempDir content;
    void SetUp() override {
        test::RegisterFixtureTypes();
        // These files are the common starting set; a test that needs a different scene writes over
        // scenes/Editor.scene before it loads it.
        content.Write("prefabs/Hearts.prefab", kTemplate);
        content.Write("prefabs/Two.prefab", R"({"objects": [{"id": 1}, {"id": 2}]})");
        content.Write("resources/TextJson/ParticleJsonOnLoad.json", R"({"list": []})");
        content.Write("resources/Save_D.png", "not really a picture");
        content.Write("scenes/Editor.scene",
                      R"({"objects": [{"id": 1, "name": "Sampler", "components": [{"type": "Target"}]}]})");
        Assets::SetContentRoot(content.path());
        // The counter is static and would otherwise still hold the wakes of earlier tests, which
        // would break the exact counts below.
        AllKinds::awakeCount = 0;
    }
    void TearDown() override { Assets::SetContentRoot(PULSEREEL_CONTENT_DIR); }
};

TEST_F(TemplateTest, CopyRemapsInsideReferencesKeepsOutsideOnesAndLeavesTheTemplateUntouched) {
    auto prefab = Assets::Load<ObjectTemplate>("prefabs/Hearts.prefab");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(AllKinds::awakeCount, 0);  // templates never wake
    auto outside = GameObject::Create("Outside")->AddComponent<Target>();
    auto parent = GameObject::Create("Parent");
    // The parent is away from the origin so that a world position and a local one give different
    // results for the copy.
    parent->transform().localPosition = {100, 0, 0};

    GameObject& original = prefab->Root();
    original.GetComponent<AllKinds>()->other = &outside->gameObject();
    // The file already put the leaf in targets[0], so this outside reference becomes targets[1],
    // the index checked on the copy.
    original.GetComponent<AllKinds>()->targets.push_back(outside);

    // The position passed here is in world space and replaces the template's own (5, 5, 0). With
    // the parent at x = 100 the copy still ends up at world (0, 0, 0), while its scale of 3 comes
    // from the template.
    auto copy = Instantiate(*prefab, {}, Quaternion::Identity(), &parent->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(AllKinds::awakeCount, 1);
    EXPECT_TRUE(AllKinds::sawTargetOnAwake);  // fields were copied before Awake
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().position(), (Vector3{0, 0, 0}));  // at the origin
    EXPECT_EQ(copy->transform().localScale, (Vector3{3, 3, 3}));

    auto copied = copy->GetComponent<AllKinds>();
    // Find has to reach the leaf although it is inactive, as the activeSelf check below confirms.
    Handle<Transform> leaf = copy->transform().Find("Layer/Leaf");
    ASSERT_TRUE(leaf);
    auto copiedLeaf = leaf->gameObject().GetComponent<Target>();
    auto originalLeaf = original.transform().Find("Layer/Leaf")->gameObject().GetComponent<Target>();
    EXPECT_FALSE(leaf->gameObject().activeSelf());
    EXPECT_EQ(copiedLeaf->hits, 9);
    EXPECT_TRUE(copied->target == copiedLeaf);            // inside: remapped
    EXPECT_TRUE(copied->slot._Text[0] == copiedLeaf);     // inside a nested record too
    EXPECT_TRUE(copied->targets[1] == outside);           // outside: kept
    EXPECT_TRUE(copied->other == &outside->gameObject());
    EXPECT_EQ(copied->label, "kept");

    EXPECT_TRUE(original.GetComponent<AllKinds>()->target == originalLeaf);  // the template is untouched
    // Copying must not move the original out of the template scene.
    EXPECT_EQ(&original.scene(), &engine.scenes().TemplateScene());
    // One result means that only the copy is found, although the template holds an AllKinds as
    // well.
    EXPECT_TRUE(FindObjectsOfType<AllKinds>().size() == 1u);  // templates are not in any scene
}

// Counts Start calls over all instances, so a test must reset the counter before the part it
// measures.
struct Starter : Behaviour {
    static inline int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(TemplateTest, CopiesStartOnTheirFirstFrame) {
    RegisterComponent<Starter>("Starter");
    auto source = GameObject::Create("Source");
    source->AddComponent<Starter>();
    // The source gets its own Start in this frame. The reset that follows leaves only the copy to
    // be counted.
    engine.RunFrame();
    Starter::starts = 0;
    Instantiate(*source);
    // Instantiate itself must not call Start; the next frame does.
    EXPECT_EQ(Starter::starts, 0);
    engine.RunFrame();
    EXPECT_EQ(Starter::starts, 1);
}

TEST_F(TemplateTest, PrefabWithTwoRootsIsRefused) {
    EXPECT_THROW(Assets::Load<ObjectTemplate>("prefabs/Two.prefab"), DataError);
    // A refused prefab must also take back the objects it had built, or they would stay behind in
    // the template scene.
    EXPECT_EQ(engine.scenes().TemplateScene().GetRootGameObjects().size(), 0u);
}

TEST_F(TemplateTest, ResourcesAreFoundByPathAndTheWrongKindGivesNone) {
    // Resource paths are relative to the resources folder and leave out the file extension.
    auto text = Resources::Load<TextAsset>("TextJson/ParticleJsonOnLoad");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, R"({"list": []})");
    EXPECT_FALSE(Resources::Load<TextAsset>("TextJson/Missing"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Save_D"));          // a picture, not a text
    EXPECT_FALSE(Resources::Load<ObjectTemplate>("TextJson/ParticleJsonOnLoad"));
    // The prefab file exists, but a path that climbs out of the resources folder finds nothing.
    EXPECT_FALSE(Resources::Load<TextAsset>("../prefabs/Hearts"));
}

TEST_F(TemplateTest, SceneListSceneIsBuiltFromItsFile) {
    engine.scenes().SetSceneList({"Splash", "Editor"});
    engine.scenes().SetBuilder("Editor", SceneFileBuilder("Editor"));
    engine.scenes().LoadScene("Editor");
    // No frame has run since LoadScene, so the scene must already be built when that call returns.
    EXPECT_TRUE(FindObjectOfType<Target>());
    // Editor is second in the list, and build indexes count from 0.
    EXPECT_EQ(engine.scenes().ActiveScene().buildIndex(), 1);
}

TEST_F(TemplateTest, BrokenSceneFileIsLoggedAndTheSceneStartsEmpty) {
    content.Write("scenes/Editor.scene", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})");
    engine.scenes().SetSceneList({"Editor"});
    engine.scenes().SetBuilder("Editor", SceneFileBuilder("Editor"));
    engine.scenes().LoadScene("Editor");
    // The object in the file has no name, so the message uses the default 'GameObject' along with
    // its id.
    EXPECT_TRUE(log.Contains("Scene 'Editor' failed to build: Editor.scene: object 'GameObject' (id 1): unknown component type 'Nope'"));
    EXPECT_TRUE(engine.scenes().ActiveScene().GetRootGameObjects().empty());
}

TEST_F(TemplateTest, ASceneSetsFieldsOfThePrefabsItPlacesBeforeTheyWake) {
    content.Write("scenes/Editor.scene", R"({"objects": [{"id": 7, "name": "Sampler", "components": [{"type": "Target", "id": 8}]}],
        "prefabs": [{"path": "prefabs/Hearts.prefab",
                     "overrides": [{"object": "Template", "component": "AllKinds", "fields": {"label": "set", "other": 7}}]}]})");
    engine.scenes().SetSceneList({"Editor"});
    engine.scenes().SetBuilder("Editor", SceneFileBuilder("Editor"));
    engine.scenes().LoadScene("Editor");
    Handle<AllKinds> placed = FindObjectOfType<AllKinds>();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->label, "set");
    // The 7 in the override is an id of the scene file, not of the prefab, so it leads to Sampler.
    EXPECT_EQ(placed->other, GameObject::Find("Sampler")) << "a reference to the scene's own object";
    EXPECT_EQ(placed->target->gameObject().name, "Leaf") << "its own references stay inside the copy";
    EXPECT_EQ(AllKinds::awakeCount, 1);
}

// Sampler is valid and comes before the bad prefab entry, yet it must go too: a scene is built
// whole or not at all.
TEST_F(TemplateTest, AnOverrideOfSomethingThePrefabLacksLeavesNothingOfTheScene) {
    content.Write("scenes/Editor.scene", R"({"objects": [{"id": 1, "name": "Sampler", "components": [{"type": "Target"}]}],
        "prefabs": [{"path": "prefabs/Hearts.prefab", "overrides": [{"object": "Nobody", "component": "AllKinds", "fields": {}}]}]})");
    engine.scenes().SetSceneList({"Editor"});
    engine.scenes().SetBuilder("Editor", SceneFileBuilder("Editor"));
    engine.scenes().LoadScene("Editor");
    EXPECT_TRUE(log.Contains("the prefab has no \"Nobody\""));
    EXPECT_TRUE(engine.scenes().ActiveScene().GetRootGameObjects().empty());
}

}  // namespace
}  // namespace pulsereel
