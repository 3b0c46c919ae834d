// The structure version: every change of the scene tree's shape moves it (lists
// gathered from the tree are kept while it holds), and nothing else does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Empty, so adding or removing it changes the tree and has no effects of its own.
class ShapeProbe : public Behaviour {};

class StructureVersionTest : public test::EngineTest {
protected:
    // Members are initialized in declaration order, which matters here: child and other need
    // parent, and probe needs child.
    Handle<GameObject> parent = GameObject::Create("parent");
    Handle<GameObject> child = GameObject::Create("child", &parent->transform());
    Handle<GameObject> other = GameObject::Create("other", &parent->transform());
    Handle<ShapeProbe> probe = child->AddComponent<ShapeProbe>();
};

TEST_F(StructureVersionTest, EveryChangeOfShapeMovesItAndNothingElseDoes) {
    struct Step {
        std::string what;
        std::function<void()> change;
        bool moves;
    };
    // The steps share one tree and build on each other, so their order counts. Deactivating comes
    // before activating so that both are real changes, and other is destroyed only after its last
    // use. Once other has moved below child, child is alone under parent at index 0, so setting
    // its sibling index moves the version even though its place stays the same.
    const std::vector<Step> steps{
        {"an object made", [] { GameObject::Create("made"); }, true},
        {"a component added", [&] { other->AddComponent<ShapeProbe>(); }, true},
        {"a component destroyed", [&] { DestroyImmediate(other->GetComponent<ShapeProbe>()); }, true},
        {"reparented", [&] { other->transform().SetParent(&child->transform()); }, true},
        {"moved among its siblings", [&] { child->transform().SetSiblingIndex(0); }, true},
        {"deactivated", [&] { parent->SetActive(false); }, true},
        {"activated", [&] { parent->SetActive(true); }, true},
        {"kept across scenes", [&] { DontDestroyOnLoad(*parent); }, true},
        {"destroyed", [&] { DestroyImmediate(other); }, true},
        {"a component disabled", [&] { probe->SetEnabled(false); }, false},
        {"moved and renamed", [&] {
             child->transform().localPosition = {3, 4, 0};
             child->name = "renamed";
         }, false},
        {"set active as it was", [&] { child->SetActive(true); }, false},
        {"a frame run", [&] { engine.RunFrame(); }, false},
    };
    for (const Step& step : steps) {
        // Read anew for each step. Only a difference is tested, so a step may move the version
        // more than once.
        const std::uint64_t before = engine.structureVersion();
        step.change();
        EXPECT_EQ(engine.structureVersion() != before, step.moves) << step.what;
    }
}

TEST_F(StructureVersionTest, ADeferredDestroyMovesItAtTheEndOfTheFrame) {
    Destroy(child);
    // Read after the Destroy call, so only what happens during the frame can account for the
    // difference. A frame alone does not move the version, as the last step above shows.
    const std::uint64_t before = engine.structureVersion();
    engine.RunFrame();
    EXPECT_FALSE(child);
    EXPECT_NE(engine.structureVersion(), before);
}

}  // namespace
}  // namespace pulsereel
