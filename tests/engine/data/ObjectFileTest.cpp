/*
 * Builds game objects from JSON object files, saves them again and checks the messages for faulty
 * files. One large file sets nearly every kind of field and is taken through load, save, load and
 * save. A table of bad files then checks that each failure names the file, object and field, and
 * that no object from the failed file remains. The fixture registers the component types and
 * points the global content root at a temporary folder, which TearDown undoes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "tests/engine/data/ReflectionFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using test::AllKinds;
using test::Corner;
using test::Target;

class ObjectFileTest : public test::EngineTest {
protected:
    test::TempDir content;

    void SetUp() override {
        test::RegisterFixtureTypes();
        // The file that the "text" field in kEveryKind refers to.
        content.Write("texts/hello.txt", "hello");
        Assets::SetContentRoot(content.path());
    }
    void TearDown() override { Assets::SetContentRoot(PULSEREEL_CONTENT_DIR); }

    std::vector<Handle<GameObject>> Build(const std::string& text) {
        // The last argument stands for the file name and starts the error messages. Text that is
        // not JSON at all would throw from the parse call, before BuildObjects is reached.
        return BuildObjects(nlohmann::json::parse(text), engine.scenes().ActiveScene(), "test.scene");
    }
};

// Objects and components share one set of ids: 1 and 2 are objects, 10 and 11 components.
// Component 10 refers to 2 and 11, which come later in the file, so references can be resolved
// only once everything has been made. The timeStep field is left out on purpose.
constexpr const char* kEveryKind = R"({"objects": [
  {"id": 1, "name": "root", "parent": null, "layer": 5,
   "transform": {"localPosition": [1, 2, 3], "localRotation": [0, 0, 90], "localScale": [2, 2, 1]},
   "components": [{"type": "AllKinds", "id": 10, "fields": {
      "bias": 4.5, "flag": true, "count": -7, "amount": 0.25, "label": "Happy Birthday",
      "corner": "BottomLeft", "offset": [0.5, -0.5], "scale": [1.01, 1.01, 1.01], "spin": [0, 0, 45],
      "tint": "#ff800080", "steps": [1, 2.5, 3], "triple": [7, 8, 9],
      "slot": {"_PlaceHolder": "Your text", "_Text": [2, 11]},
      "slots": [{"_PlaceHolder": "a"}, {"_PlaceHolder": "b", "_Text": []}],
      "other": 2, "target": 11, "targets": [11, 2, null], "text": "texts/hello.txt",
      "_IsAffectedToUserSetting": true}}]},
  {"id": 2, "name": "child", "parent": 1, "active": false,
   "components": [{"type": "Target", "id": 11, "enabled": false, "fields": {"hits": 3}}]}
]})";

TEST_F(ObjectFileTest, EveryFieldKindLoadsAndSurvivesARoundTrip) {
    auto roots = Build(kEveryKind);
    // Only objects without a parent are returned; the child is reached through its parent's
    // transform.
    ASSERT_EQ(roots.size(), 1u);
    GameObject& root = *roots[0];
    EXPECT_EQ(root.layer, 5);
    EXPECT_EQ(root.transform().localPosition, (Vector3{1, 2, 3}));
    // The angle goes through a rotation and back, so a small rounding error is allowed.
    EXPECT_NEAR(root.transform().localEulerAngles().z, 90, 1e-3);
    auto all = root.GetComponent<AllKinds>();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->bias, 4.5f);
    EXPECT_EQ(all->timeStep, 0.005f);  // absent: the default stays
    EXPECT_TRUE(all->flag);
    EXPECT_EQ(all->count, -7);
    EXPECT_EQ(all->label, "Happy Birthday");
    EXPECT_EQ(all->corner, Corner::BottomLeft);
    EXPECT_EQ(all->offset, (Vector2{0.5f, -0.5f}));
    // In #ff800080 green and alpha are both hex 80, which is 128 of 255.
    EXPECT_EQ(all->tint, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
    EXPECT_EQ(all->steps, (std::vector<float>{1, 2.5f, 3}));
    EXPECT_EQ(all->triple, (std::array<int, 3>{7, 8, 9}));
    Handle<GameObject> child = &root.transform().GetChild(0).gameObject();
    auto target = child->GetComponent<Target>();
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(target->enabled());
    EXPECT_EQ(target->hits, 3);
    EXPECT_TRUE(all->other == child);
    EXPECT_TRUE(all->target == target);
    ASSERT_EQ(all->targets.size(), 3u);
    EXPECT_TRUE(all->targets[1] == target);  // an object id names its first Target
    EXPECT_TRUE(all->targets[2] == nullptr);
    ASSERT_EQ(all->slot._Text.size(), 2u);
    // The list reads [2, 11]: the object's id and the component's own id lead to the same Target.
    EXPECT_TRUE(all->slot._Text[0] == target);
    EXPECT_EQ(all->slots[1]._PlaceHolder, "b");
    ASSERT_TRUE(all->text);
    EXPECT_EQ(all->text->text, "hello");
    EXPECT_TRUE(all->_IsAffectedToUserSetting);

    // Saving starts from the root alone, and the child is expected to come along.
    const nlohmann::json saved = SaveObjects({&root});
    // The first set is gone before the second is built, so nothing in the second can lean on it.
    // The references and handles taken above are dead from here on.
    DestroyImmediate(roots[0]);
    auto again = BuildObjects(saved, engine.scenes().ActiveScene(), "saved");
    // The second save is compared with the first one, not with kEveryKind, so the saved layout may
    // differ from the handwritten text.
    EXPECT_EQ(SaveObjects({again[0].Get()}), saved);
    // The asset is saved as its path and the enum by its name, not as contents or a number.
    EXPECT_EQ(saved["objects"][0]["components"][0]["fields"]["text"], "texts/hello.txt");
    EXPECT_EQ(saved["objects"][0]["components"][0]["fields"]["corner"], "BottomLeft");
}

struct BadFile {
    const char* name;
    const char* objects;  // the "objects" array
    const char* message;  // expected text of the error
};

// ObjectFileTest already derives from the test base class, so the parameter comes in through the
// interface alone; TestWithParam would bring in a second base.
class BadFiles : public ObjectFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWithAMessageNamingTheFileObjectAndFieldAndLeaveNothing) {
    const std::size_t before = engine.GameObjectCount();
    // A good object goes ahead of the bad one, so there is something to clean up when the build
    // fails. Its id 1 also serves the cases that repeat an id or refer to an object without a
    // Target.
    const std::string text = std::string(R"({"objects": [{"id": 1, "name": "first"}, )") + GetParam().objects + "]}";
    try {
        Build(text);
        // Reached only when the build wrongly succeeds.
        FAIL() << "expected a DataError";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // A load is all or nothing: "first" must be gone as well.
    EXPECT_EQ(engine.GameObjectCount(), before);
}

// Messages are compared whole, so a change of wording has to be made here too. The place is
// narrowed step by step: file, object with its id, component, field, then the item's index, where
// [1] is the second slot. The count 3000000000 is above 2147483647 and does not fit. A parent must
// be listed earlier, so box with parent 3 fails although object 3 follows, unlike field
// references, which may point forward.
INSTANTIATE_TEST_SUITE_P(
    ObjectFiles, BadFiles,
    ::testing::Values(
        BadFile{"UnknownType", R"({"id": 2, "name": "box", "components": [{"type": "Nope"}]})",
                "test.scene: object 'box' (id 2): unknown component type 'Nope'"},
        BadFile{"UnknownField", R"({"id": 2, "name": "box", "components": [{"type": "Target", "fields": {"hitz": 1}}]})",
                "test.scene: object 'box' (id 2), component Target, unknown field 'hitz' of Target"},
        BadFile{"WrongType", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"bias": "10"}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'bias': expected a number, got a string"},
        BadFile{"NestedWrongType",
                R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"slots": [{}, {"_PlaceHolder": 5}]}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'slots': [1]: field '_PlaceHolder': expected a string, got an integer"},
        BadFile{"IntOutOfRange", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"count": 3000000000}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'count': number out of range for a 32-bit integer"},
        BadFile{"VectorTooShort", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"scale": [1, 2]}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'scale': expected 3 items, got 2"},
        BadFile{"UnknownEnumName", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"corner": "Middle"}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'corner': 'Middle' is not a Corner"},
        BadFile{"DanglingReference", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"other": 99}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'other': no object or component has id 99"},
        BadFile{"ReferenceToWrongComponent", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"target": 1}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'target': the referenced object has no Target"},
        BadFile{"AssetOutsideContent", R"({"id": 2, "name": "box", "components": [{"type": "AllKinds", "fields": {"text": "../etc/passwd.txt"}}]})",
                "test.scene: object 'box' (id 2), component AllKinds, field 'text': '../etc/passwd.txt' is not a path inside the content folder"},
        BadFile{"ParentAfterChild", R"({"id": 2, "name": "box", "parent": 3}, {"id": 3})",
                "test.scene: object 'box' (id 2): its parent must be an object listed before it"},
        BadFile{"DuplicateId", R"({"id": 1, "name": "again"})", "test.scene: object 'again' (id 1): the id is used twice"},
        BadFile{"NoId", R"({"name": "anon"})", "test.scene: object: object 'anon' has no id"},
        BadFile{"UnknownObjectKey", R"({"id": 2, "name": "box", "colour": 1})", "test.scene: object 'box' (id 2): unknown key 'colour'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectFileTest, MissingAssetMessageNamesTheContentFolder) {
    try {
        Build(R"({"objects": [{"id": 1, "components": [{"type": "AllKinds", "fields": {"text": "x.txt"}}]}]})");
        FAIL();
    } catch (const DataError& error) {
        // The temporary folder's path is known only at run time, so this message cannot sit in the
        // table above and is put together here.
        EXPECT_NE(std::string(error.what()).find("x.txt: no such file in " + content.path().string()), std::string::npos);
    }
}

}  // namespace
}  // namespace pulsereel
