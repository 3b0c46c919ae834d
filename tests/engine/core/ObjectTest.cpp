/*
 * Checks how objects are referred to, found, ordered and placed. Handles compare equal to null
 * once their object is destroyed and throw when used after that. Lookups go by component type,
 * including base types, or by name and path, and mostly pass over inactive objects unless asked
 * otherwise. The transform tests cover sibling order, moves between parents and the world position
 * that follows from the parents. A last test covers the seeded Random.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Empty types: only their inheritance matters, so that a search for Marker can also find a
// SpecialMarker.
class Marker : public Behaviour {};
class SpecialMarker : public Marker {};

class ObjectTest : public test::EngineTest {};

TEST_F(ObjectTest, HandleToADestroyedObjectIsNullAndThrowsOnUse) {
    Handle<GameObject> never;
    EXPECT_TRUE(never == nullptr);
    EXPECT_FALSE(never);
    auto object = GameObject::Create("gone");
    // Destroying the object must also void handles to its components, so this one is expected to
    // turn null with it.
    Handle<Transform> transform = &object->transform();
    EXPECT_TRUE(object != nullptr);
    DestroyImmediate(object);
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(transform == nullptr);
    EXPECT_TRUE(object == never);  // both null
    try {
        object->SetActive(true);
        FAIL() << "expected NullReferenceError";
    } catch (const NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "The GameObject has been destroyed but is still used");
    }
    EXPECT_THROW(*transform, NullReferenceError);
    // A new object in the freed slot is not the old one.
    auto reused = GameObject::Create("new");
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(reused != nullptr);
}

TEST_F(ObjectTest, ComponentsAreFoundByTypeAndBaseTypeOnTheObjectInChildrenAndInTheScene) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child", &root->transform());
    auto grandchild = GameObject::Create("grandchild", &child->transform());
    auto special = grandchild->AddComponent<SpecialMarker>();
    auto plain = child->AddComponent<Marker>();

    EXPECT_TRUE(root->GetComponent<Marker>() == nullptr);
    // Both child and grandchild hold a match; the one nearer the root is returned.
    EXPECT_TRUE(root->GetComponentInChildren<Marker>() == plain);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_TRUE(grandchild->GetComponent<Marker>() == special);  // by base type
    EXPECT_TRUE(grandchild->GetComponentInParent<Marker>() == special);
    EXPECT_TRUE(special.As<SpecialMarker>() != nullptr);
    EXPECT_TRUE(plain.As<SpecialMarker>() == nullptr);

    // Deactivating the child hides the grandchild too, so both markers drop out of the searches.
    // Passing true brings inactive objects back in.
    child->SetActive(false);
    EXPECT_TRUE(root->GetComponentInChildren<Marker>() == nullptr);
    EXPECT_TRUE(root->GetComponentInChildren<Marker>(true) == plain);
    EXPECT_TRUE(FindObjectOfType<Marker>() == nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    child->SetActive(true);
    EXPECT_TRUE(FindObjectOfType<SpecialMarker>() == special);
}

TEST_F(ObjectTest, FindByNameAndPathSeesOnlyActiveObjects) {
    auto root = GameObject::Create("Canvas");
    auto panel = GameObject::Create("Panel", &root->transform());
    GameObject::Create("Button", &panel->transform());
    // A single name is looked up at any depth, whereas a name with slashes is followed level by
    // level from a root object.
    EXPECT_TRUE(GameObject::Find("Button"));
    EXPECT_TRUE(GameObject::Find("Canvas/Panel/Button"));
    EXPECT_FALSE(GameObject::Find("Panel/Button"));  // a path starts at a root
    EXPECT_FALSE(GameObject::Find("Canvas/Nope"));
    panel->SetActive(false);
    EXPECT_FALSE(GameObject::Find("Button"));
    EXPECT_FALSE(GameObject::Find("Canvas/Panel/Button"));
    EXPECT_TRUE(root->transform().Find("Panel/Button"));  // a transform sees inactive children
}

TEST_F(ObjectTest, APathPartWithACountPicksThatChildAmongNamesakes) {
    auto root = GameObject::Create("List");
    auto first = GameObject::Create("Entry", &root->transform());
    GameObject::Create("Other", &root->transform());
    auto second = GameObject::Create("Entry", &root->transform());
    GameObject::Create("Label", &second->transform());
    // The number counts from 1 and only among children of that name, so "Other" in between does
    // not matter: Entry#2 is the third child. A count of 0, one past the last or one that is not a
    // number finds nothing.
    EXPECT_TRUE(GameObject::Find("List/Entry#1") == first);
    EXPECT_TRUE(GameObject::Find("List/Entry#2") == second);
    EXPECT_TRUE(GameObject::Find("List/Entry#2/Label"));
    EXPECT_FALSE(GameObject::Find("List/Entry#3"));
    EXPECT_FALSE(GameObject::Find("List/Entry#0"));
    EXPECT_FALSE(GameObject::Find("List/Entry#x"));
}

TEST_F(ObjectTest, ChildrenKeepTheirOrderAndMoveBetweenSiblingSlots) {
    auto parent = GameObject::Create("parent");
    std::vector<Handle<GameObject>> kids;
    for (const char* name : {"a", "b", "c", "d"}) kids.push_back(GameObject::Create(name, &parent->transform()));
    auto names = [&] {
        std::string out;
        for (Transform* t : parent->transform().children()) out += t->gameObject().name;
        return out;
    };
    EXPECT_EQ(names(), "abcd");
    kids[3]->transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "dabc");
    kids[3]->transform().SetAsLastSibling();
    // The index is the final position: with a, b, c, d, moving a to 2 puts it behind b and c,
    // giving b, c, a, d.
    kids[0]->transform().SetSiblingIndex(2);
    EXPECT_EQ(names(), "bcad");
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(parent->transform().GetChild(1).gameObject().name, "c");
    EXPECT_THROW(parent->transform().GetChild(4), std::out_of_range);

    // Without a parent, b is ordered among the root objects, and the remaining children close the
    // gap.
    kids[1]->transform().SetParent(nullptr);
    EXPECT_EQ(names(), "cad");
    EXPECT_EQ(kids[1]->transform().GetSiblingIndex(), 1);  // second root after "parent"
    // kids[2] is a child of parent, so accepting this would leave both without a root.
    parent->transform().SetParent(&kids[2]->transform());  // would be a cycle: refused
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(ObjectTest, WorldPositionFollowsTheParentAndStaysWhenReparented) {
    auto parent = GameObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 2};
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto child = GameObject::Create("child", &parent->transform());
    child->transform().localPosition = {1, 0, 0};
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0) and
    // moved by the parent to (10, 2, 0).
    const Vector3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    // With true the world placement is kept, so the old world position and rotation become the
    // local ones.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition.x, 10, 1e-5);
    EXPECT_NEAR(child->transform().localPosition.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-3);
}

TEST_F(ObjectTest, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    auto hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto object = GameObject::Create("object");
    // The object's own flag stays on; only the state derived from its ancestors changes, so moving
    // it out again needs no SetActive.
    object->transform().SetParent(&hidden->transform());
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(object->activeInHierarchy());
}

TEST_F(ObjectTest, RandomIsDeterministicForASeedAndKeepsItsRanges) {
    // Random keeps one shared state, so the seed is set again before the second run to replay the
    // same 100 numbers.
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 5));
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 5), first[i]);
    EXPECT_NE(std::count(first.begin(), first.end(), 4), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), 5), 0);  // exclusive maximum
    // An empty integer range gives its minimum instead of failing. Float ranges, unlike integer
    // ones, may reach their maximum.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
}

}  // namespace
}  // namespace pulsereel
