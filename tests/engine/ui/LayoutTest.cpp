// Rectangles: anchors, pivot, offsets and the local position they give; the
// canvas scaler's factor and the canvas's size on several screens.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel::test {
namespace {

// Checks how a rectangle's anchors, pivot, anchored position and size delta turn into its rect,
// local position and edge offsets, and how a canvas is scaled to the screen. The rectangle tests
// hang children below a 400 x 200 parent and call Layout before reading derived values, since no
// frame does it for them. The scaler test changes the screen and then fits the canvas to it. The
// last test takes rectangles through a scene file and a copy, which must keep both their type and
// their fields.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF rect;              // expected, local units
    Vector2 localPosition;   // expected
    Vector2 offsetMin, offsetMax;
};

class LayoutTest : public UiTest {
protected:
    /// A 400 x 200 parent centred at the origin (its rect -200..200, -100..100).
    RectTransform& Parent() {
        // The cast is unchecked and relies on RectTransform::CreateObject giving the object a
        // RectTransform. The reference is returned after the temporary handle is gone, so the
        // object must outlive that handle.
        auto& rect = static_cast<RectTransform&>(RectTransform::CreateObject("parent")->transform());
        rect.sizeDelta = {400, 200};
        return rect;
    }
    // Leaves the anchors, pivot and size at their defaults; each test sets the ones it depends on.
    RectTransform& Child(RectTransform& parent) {
        return static_cast<RectTransform&>(RectTransform::CreateObject("child", &parent)->transform());
    }
};

// Compares each axis on its own within 1e-4, which leaves room for float rounding in the anchor
// arithmetic. The label tells which quantity failed.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsGiveTheRectAndLocalPosition) {
    // Size is the anchor span times the parent's size plus sizeDelta, and the rect is measured
    // from the pivot. In the inset row the width is 400 - 40 = 360, so x runs from -180 to 180.
    // The offsets are the distances of the edges from their anchors: -10 - 0.5 * -40 = 10 at the
    // left and -10 + 0.5 * -40 = -30 at the right. In the lower-left row the local position is the
    // parent's corner plus the anchored position, -200 + 5 = -195.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 50, 25}, {10, 20}, {-40, -5}, {60, 45}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 200, 100}, {0, 0}, {0, 0}, {0, 0}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {-180, -70, 180, 70}, {-10, -10}, {10, 20}, {-30, -40}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {0, 0, 10, 10}, {-195, -95}, {5, 5}, {15, 15}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 20}, {-30, -20, 0, 0}, {190, 90}, {-40, -30}, {-10, -10}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {-200, -80, 200, 0}, {0, 100}, {0, -80}, {0, 0}},
    };
    RectTransform& parent = Parent();
    for (const LayoutCase& c : cases) {
        RectTransform& child = Child(parent);
        child.anchorMin = c.anchorMin;
        child.anchorMax = c.anchorMax;
        child.pivot = c.pivot;
        child.anchoredPosition = c.anchoredPosition;
        child.sizeDelta = c.sizeDelta;
        child.Layout();
        SCOPED_TRACE(c.name);
        const RectF r = child.rect();
        ExpectNear({r.xMin, r.yMin}, {c.rect.xMin, c.rect.yMin}, "rect min");
        ExpectNear({r.xMax, r.yMax}, {c.rect.xMax, c.rect.yMax}, "rect max");
        ExpectNear({child.localPosition.x, child.localPosition.y}, c.localPosition, "local position");
        ExpectNear(child.offsetMin(), c.offsetMin, "offsetMin");
        ExpectNear(child.offsetMax(), c.offsetMax, "offsetMax");
    }
}

TEST_F(LayoutTest, WritingOffsetsMovesTheEdgesOnly) {
    RectTransform& child = Child(Parent());
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 1};
    child.sizeDelta = {0, 0};
    // Each write must hold the opposite edge still. Setting the minimum to (10, 20) shrinks
    // sizeDelta to (-10, -20), and setting the maximum then makes it (-40, -60). The size becomes
    // 400 - 40 by 200 - 60, and the centre moves to 10 - 20 = -10 in x and 20 - 30 = -10 in y.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    child.Layout();
    ExpectNear(child.offsetMin(), {10, 20}, "offsetMin");
    ExpectNear(child.offsetMax(), {-30, -40}, "offsetMax");
    ExpectNear(child.size(), {360, 140}, "size");
    ExpectNear({child.localPosition.x, child.localPosition.y}, {-10, -10}, "centre");
}

TEST_F(LayoutTest, ParentResizeKeepsAnchoredPositionsAndStretchesStretchedChildren) {
    RectTransform& parent = Parent();
    RectTransform& corner = Child(parent);
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 0};
    corner.anchoredPosition = {5, 5};
    RectTransform& stretched = Child(parent);
    stretched.anchorMin = {0, 0};
    stretched.anchorMax = {1, 1};
    stretched.sizeDelta = {-20, 0};
    corner.Layout();
    stretched.Layout();
    // The parent gets no Layout call of its own, so laying out a child must pick up the new size.
    // The left edge moves to -400, which puts the corner child at -395, and the stretched one
    // becomes 800 - 20 = 780 wide.
    parent.sizeDelta = {800, 200};
    corner.Layout();
    stretched.Layout();
    ExpectNear({corner.localPosition.x, corner.localPosition.y}, {-395, -95}, "corner follows its anchor");
    ExpectNear(corner.anchoredPosition, {5, 5}, "anchored position kept");
    ExpectNear(stretched.size(), {780, 200}, "stretched");
}

TEST_F(LayoutTest, ALocalPositionWrittenDirectlyBecomesTheAnchoredPosition) {
    RectTransform& child = Child(Parent());
    child.anchorMin = child.anchorMax = {0, 0.5f};
    // This first layout settles the child at its anchor, x -200, so the write below is a change
    // from a laid-out position. The second Layout must take that change over as an anchored
    // position of -100 + 200 = 100 instead of overwriting it.
    child.Layout();
    child.localPosition.x = -100;  // a control placed by its local x, keeping y and z
    child.localPosition.z = 3;
    child.Layout();
    EXPECT_FLOAT_EQ(child.anchoredPosition.x, 100);  // 100 right of the parent's left edge
    EXPECT_FLOAT_EQ(child.localPosition.x, -100);
    EXPECT_FLOAT_EQ(child.localPosition.z, 3);
}

TEST_F(LayoutTest, ScalerFactorAndCanvasSizeOnSeveralScreens) {
    struct Case {
        int width, height;
        float match, factor;
    };
    // A match of 0 divides the width by 720 and a match of 1 divides the height by 1280, so 1080 x
    // 2340 gives 1.5 or 1.828125. The 480 x 800 rows check that the factor also drops below 1.
    const Case cases[] = {
        {720, 1280, 0, 1.0f},        {720, 1280, 1, 1.0f},          {1080, 2340, 0, 1.5f},
        {1080, 2340, 1, 1.828125f},  {480, 800, 0, 480.0f / 720.0f}, {480, 800, 1, 0.625f},
    };
    Handle<Canvas> canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        Screen::SetResolution(c.width, c.height, true);
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        // The factor is read before the canvas is fitted, so it must follow the current screen and
        // match value by itself.
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
        canvas->FitToScreen();
        // The canvas size is in its own units: 1080 x 2340 at a factor of 1.5 gives 720 x 1560.
        const Vector2 size = RectOf(*canvas).size();
        EXPECT_NEAR(size.x, static_cast<float>(c.width) / c.factor, 1e-2f);
        EXPECT_NEAR(size.y, static_cast<float>(c.height) / c.factor, 1e-2f);
        // The canvas covers the screen exactly: its world corners are the screen's.
        const auto corners = RectOf(*canvas).WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, in world units equal to screen
        // pixels. A canvas 720 units wide at 1.5 thus ends at x 1080.
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(LayoutTest, SceneFilesAndCopiesKeepInterfaceRectangles) {
    // The panel names its parent by id, so Canvas is the one root and Panel is found below it. Its
    // anchors span the bottom edge, and its pivot sits on that edge.
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Canvas", "transformType": "RectTransform",
         "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 1}}]},
        {"id": 2, "name": "Panel", "parent": 1, "transformType": "RectTransform",
         "transform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [0, 120]},
         "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.25}}]}]})");
    const auto roots = BuildObjects(scene, engine.scenes().ActiveScene(), "panel.scene");
    ASSERT_EQ(roots.size(), 1u);
    Handle<GameObject> panel = GameObject::Find("Canvas/Panel");
    ASSERT_TRUE(panel);
    // The checked cast gives null for a plain Transform, so this proves that the file's
    // transformType was honoured. The same check is made on the copy.
    auto* rect = dynamic_cast<RectTransform*>(&panel->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, 40}));
    Handle<GameObject> copy = Instantiate(*roots.front(), {}, Quaternion::Identity(), nullptr);
    auto* copied = dynamic_cast<RectTransform*>(&copy->transform().GetChild(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sizeDelta, (Vector2{0, 120}));
    EXPECT_EQ(copied->pivot, (Vector2{0.5f, 0}));
    // The canvas must be fitted before the panel is laid out, because the panel's anchor position
    // comes from the canvas height.
    copy->GetComponent<Canvas>()->FitToScreen();
    copied->Layout();
    EXPECT_FLOAT_EQ(copied->localPosition.y, -640 + 40);  // bottom of a 1280-high canvas, 40 up

    // A transformType that names a component which is not a transform has to be refused with
    // DataError.
    const nlohmann::json bad = nlohmann::json::parse(R"({"objects": [{"id": 1, "transformType": "Image"}]})");
    EXPECT_THROW(BuildObjects(bad, engine.scenes().ActiveScene(), "bad.scene"), DataError);
}

}  // namespace
}  // namespace pulsereel::test
