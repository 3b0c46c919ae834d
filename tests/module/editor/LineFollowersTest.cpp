/*
 * Checks the two components that tie line points to scene objects, LineRendererPositionUpdater and
 * LRPositionChanger. Each sits on the same object as its LineRenderer and copies the world
 * positions of its listed transforms into the points when a frame runs. The list and the line may
 * differ in length, so the test gives one component too many transforms and the other too few.
 */
#include <gtest/gtest.h>

#include "engine/data/EngineTypes.h"
#include "engine/particles/LineRenderer.h"
#include "module/editor/LineFollowers.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

class LineFollowersTest : public test::EngineTest {
protected:
    void SetUp() override { RegisterEngineTypes(); }
};

// Both followers move each point to the world position of its object every
// frame, keep the drawing's point count and skip objects that are gone.
TEST_F(LineFollowersTest, PointsFollowTheirObjectsAndTheCountStays) {
    auto parent = GameObject::Create("Parent");
    // The parent's offset makes world and local positions differ: A at local (0, 10, 0) must
    // appear at (100, 10, 0).
    parent->transform().localPosition = {100, 0, 0};
    auto a = GameObject::Create("A", &parent->transform());
    auto b = GameObject::Create("B", &parent->transform());
    auto c = GameObject::Create("C");
    a->transform().localPosition = {0, 10, 0};
    b->transform().localPosition = {0, -10, 0};

    auto updaterObject = GameObject::Create("Updater");
    auto updaterLine = updaterObject->AddComponent<LineRenderer>();
    updaterLine->positions.assign(3, Vector3{});
    // Four transforms meet three points, so the surplus fourth must neither be written nor make
    // the line longer.
    updaterObject->AddComponent<LineRendererPositionUpdater>()->Position = {&a->transform(), &b->transform(), &c->transform(), &c->transform()};

    auto changerObject = GameObject::Create("Changer");
    auto changerLine = changerObject->AddComponent<LineRenderer>();
    // Two points meet one transform. The odd start value shows that the second point is left alone
    // and not set to zero.
    changerLine->positions.assign(2, Vector3{7, 7, 7});
    changerObject->AddComponent<LRPositionChanger>()->lstOfTransform = {&b->transform()};

    engine.RunFrame();
    EXPECT_EQ(updaterLine->positionCount(), 3);
    EXPECT_EQ(updaterLine->GetPosition(0), (Vector3{100, 10, 0}));
    EXPECT_EQ(updaterLine->GetPosition(1), (Vector3{100, -10, 0}));
    EXPECT_EQ(changerLine->GetPosition(0), (Vector3{100, -10, 0}));
    EXPECT_EQ(changerLine->GetPosition(1), (Vector3{7, 7, 7})) << "points without an object stay";

    parent->transform().localPosition = {0, 50, 0};
    c->transform().localPosition = {1, 2, 3};
    // B goes after its parent has moved. Had it still been followed, its point would read (0, 40,
    // 0) and not the (100, -10, 0) of the frame before.
    DestroyImmediate(b);
    engine.RunFrame();
    EXPECT_EQ(updaterLine->GetPosition(0), (Vector3{0, 60, 0}));
    EXPECT_EQ(updaterLine->GetPosition(1), (Vector3{100, -10, 0})) << "a destroyed object leaves its point";
    EXPECT_EQ(updaterLine->GetPosition(2), (Vector3{1, 2, 3}));
    EXPECT_EQ(updaterLine->positionCount(), 3);
}

}  // namespace
}  // namespace pulsereel
