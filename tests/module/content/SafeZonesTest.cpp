// The watermark and a template's texts never meet: every text slot of every
// built-in template keeps clear of the band at the frame's edge where that
// template's watermark may appear.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "module/effects/ParticleData.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// The export screen's watermark: 64 canvas units tall, 24 from the top or bottom
// edge of the 1280-unit frame; a text keeps another 24 units away from it.
constexpr float kWatermarkInner = 640.0f - 24.0f - 64.0f;
constexpr float kClearance = 24.0f;

bool MayShowAtTop(WaterMarkPosition p) {
    return p == WaterMarkPosition::TopRandom || p == WaterMarkPosition::Random || p == WaterMarkPosition::TopLeft ||
           p == WaterMarkPosition::TopRight;
}
bool MayShowAtBottom(WaterMarkPosition p) {
    return p == WaterMarkPosition::BottomRandom || p == WaterMarkPosition::Random ||
           p == WaterMarkPosition::BottomLeft || p == WaterMarkPosition::BottomRight;
}

class SafeZonesTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterModuleComponents();
    }
};

TEST_F(SafeZonesTest, NoTextSlotReachesTheWatermarksBand) {
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::ContentRoot() / "prefabs/templates")) {
        const std::string path = "prefabs/templates/" + entry.path().filename().string();
        GameObject& root = Assets::Load<ObjectTemplate>(path)->Root();
        const auto registry = root.GetComponent<ParticleData>();
        ASSERT_TRUE(registry) << path;
        ++templates;
        const WaterMarkPosition watermark = registry->_WaterMarkPosition;
        const auto check = [&](Component& face) {
            // The slot is the face's grandparent: slot > motion > face, placed on the frame-sized canvas.
            const auto& slot = static_cast<const RectTransform&>(*face.transform().parent()->parent());
            const float top = slot.anchoredPosition.y + slot.sizeDelta.y / 2;
            const float bottom = slot.anchoredPosition.y - slot.sizeDelta.y / 2;
            if (MayShowAtTop(watermark)) {
                EXPECT_LE(top, kWatermarkInner - kClearance) << path << " text at the top";
            }
            if (MayShowAtBottom(watermark)) {
                EXPECT_GE(bottom, -kWatermarkInner + kClearance) << path << " text at the bottom";
            }
        };
        for (const UserTextList& group : registry->_Texts) {
            for (const auto& text : group._Text) check(*text);
            for (const auto& text : group._RichText) check(*text);
        }
    }
    EXPECT_GE(templates, 10);
}

}  // namespace
}  // namespace pulsereel
