// An image turned in depth: cut to its mask, then drawn as a card seen in
// perspective (the near edge taller, the far one shorter and darker), with no
// column left out between its strips, and not at all once edge-on or past it.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/PerspectiveTurn.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulsereel::test {
namespace {

class PerspectiveTurnTest : public UiTest {
protected:
    static constexpr float kCardWidth = 300, kCardHeight = 600;  // what the mask leaves of a 400 x 600 image
    static constexpr float kDistance = 2.5f;

    Handle<PerspectiveTurn> turn;

    void SetUp() override {
        GameObject::Create("camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        Handle<Canvas> canvas = MakeCanvas();
        Handle<Image> window = MakeElement<Image>("window", canvas->transform(), {0, 0}, {kCardWidth, 1000});
        window->gameObject().AddComponent<RectMask>();
        window->color = {0, 0, 0, 0};
        Handle<Image> photo = MakeElement<Image>("photo", window->transform(), {0, 0}, {400, kCardHeight});
        turn = photo->gameObject().AddComponent<PerspectiveTurn>();
        turn->distance = kDistance;
    }

    const PixelBuffer& Screen() { return RenderRuntime::Current().device().Screen().pixels(); }
    bool Inked(int x, int y) { return At(Screen(), x, y)[0] > 0; }
    /// Inked pixels of screen column x.
    int ColumnHeight(int x) {
        int n = 0;
        for (int y = 0; y < Screen().height; ++y) n += Inked(x, y) ? 1 : 0;
        return n;
    }
};

TEST_F(PerspectiveTurnTest, ACardTurnsInPerspectiveWithoutGapsAndHidesPastEdgeOn) {
    struct Case {
        float degrees;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{40, true}, Case{-40, true}, Case{75, true}, Case{90, false}, Case{130, false}}) {
        turn->angle = c.degrees;
        engine.RunFrame();
        const std::string what = "at " + std::to_string(c.degrees) + " degrees";
        int left = Screen().width, right = -1;
        for (int x = 0; x < Screen().width; ++x)
            if (Inked(x, 640)) left = std::min(left, x), right = std::max(right, x);
        if (!c.shown) {
            EXPECT_EQ(right, -1) << what;
            continue;
        }
        // Where the card's edges land and how tall they stand, for a viewer kDistance widths away.
        const float rad = c.degrees * Mathf::kDeg2Rad, viewer = kDistance * kCardWidth, half = kCardWidth / 2;
        const float nearSize = viewer / (viewer - half * std::fabs(std::sin(rad)));
        const float farSize = viewer / (viewer + half * std::fabs(std::sin(rad)));
        const float leftSize = c.degrees >= 0 ? nearSize : farSize, rightSize = c.degrees >= 0 ? farSize : nearSize;
        EXPECT_NEAR(left, 360 - half * std::cos(rad) * leftSize, 1.5f) << what;
        EXPECT_NEAR(right + 1, 360 + half * std::cos(rad) * rightSize, 1.5f) << what;
        EXPECT_NEAR(ColumnHeight(left + 1), kCardHeight * leftSize, 4.0f) << what;
        EXPECT_NEAR(ColumnHeight(right - 1), kCardHeight * rightSize, 4.0f) << what;
        // Every column between is drawn whole: no strip leaves a seam.
        for (int x = left + 1; x < right; ++x) {
            for (int y = 640 - 250; y <= 640 + 250; y += 50) ASSERT_TRUE(Inked(x, y)) << what << " column " << x << " row " << y;
        }
        const int nearValue = At(Screen(), c.degrees >= 0 ? left + 2 : right - 2, 640)[0];
        const int farValue = At(Screen(), c.degrees >= 0 ? right - 2 : left + 2, 640)[0];
        if (c.degrees == 0) {
            EXPECT_EQ(nearValue, 255) << what;
            EXPECT_EQ(farValue, 255) << what;
        } else {
            EXPECT_GT(nearValue, farValue + 10) << what << ": the far side is shaded";
        }
    }
}

}  // namespace
}  // namespace pulsereel::test
