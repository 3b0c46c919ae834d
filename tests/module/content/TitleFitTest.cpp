// Titles of any length and script stay inside the frame, clear of its side
// margins, at every export quality: measured on the template's rendered text.

#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RichText.h"
#include "module/effects/ParticleData.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Each side of the frame keeps this share of its width free of text.
constexpr double kSideMargin = 0.08;

struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int pixels = 0;
};

// Where the picture is not transparent: only the text is drawn into it.
Ink InkOf(const PixelBuffer& p) {
    Ink ink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.Row(y)[x * 4 + 3] > 24) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
    return ink;
}

bool HasText(GameObject& object) {
    if (object.GetComponent<Text>() || object.GetComponent<RichText>()) return true;
    for (Transform* child : object.transform().children())
        if (HasText(child->gameObject())) return true;
    return false;
}

// Everything but the texts and the cameras goes dark, so the picture holds the text alone.
void KeepOnlyTexts(GameObject& object) {
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        if (c.name == "_Camera") continue;
        if (!HasText(c)) c.SetActive(false);
        else KeepOnlyTexts(c);
    }
}

class TitleFitTest : public test::EngineTest {
protected:
    TitleFitTest() { RegisterModuleComponents(); }

    Ink Render(const std::string& prefabPath, const std::string& title, int width, int height) {
        auto prefab = Assets::Load<ObjectTemplate>(prefabPath);
        Handle<GameObject> copy = Instantiate(*prefab);
        ParticleData& registry = *copy->GetComponent<ParticleData>();
        for (const Handle<Text>& text : registry._Texts[0]._Text) text->text = title;
        for (const Handle<RichText>& text : registry._Texts[0]._RichText) text->text = title;
        KeepOnlyTexts(*copy);
        auto picture = std::make_shared<RenderTarget>(width, height, 0);
        for (const Handle<Camera>& camera : registry._Camera) camera->targetTexture = picture;
        engine.RunFrame();
        engine.RunFrame();
        const Ink ink = InkOf(picture->pixels());
        Destroy(copy.Get());
        engine.RunFrame();
        return ink;
    }
};

TEST_F(TitleFitTest, LongMultiLineRightToLeftAndMixedTitlesStayInsideTheFrame) {
    const char* titles[] = {
        "Happy birthday to my wonderful sister Anna, with all my love from all of us here",  // 80 characters
        "One\nTwo lines more\nThree\nFour\nFive",
        "عيد ميلاد سعيد يا حبيبتي، كل عام وأنت بخير وسعادة ومحبة دائمة",
        "Anna 🎉 お誕生日おめでとう 🎂 عيد ميلاد سعيد ✨ С днём рождения",
        "Pneumonoultramicroscopicsilicovolcanoconiosis",
        "お誕生日おめでとうございます。これからもずっと大好きだよ！🎉🎂✨💖",
    };
    // A title near the top (Text), one near the bottom (RichText), and script and sans display fonts.
    const char* templates[] = {"prefabs/templates/5_WishCandles.prefab", "prefabs/templates/12_RosePetals.prefab",
                               "prefabs/templates/9_ConfettiBlast.prefab", "prefabs/templates/15_NeonNight.prefab"};
    const std::pair<int, int> qualities[] = {{360, 640}, {480, 854}, {720, 1280}};
    for (const char* prefab : templates)
        for (const auto& [width, height] : qualities)
            for (const char* title : titles) {
                SCOPED_TRACE(std::string(prefab) + " " + std::to_string(width) + " " + title);
                const Ink ink = Render(prefab, title, width, height);
                ASSERT_GT(ink.pixels, 0);
                EXPECT_GE(ink.left, kSideMargin * width);
                EXPECT_LE(ink.right, (1.0 - kSideMargin) * width);
                EXPECT_GT(ink.top, 0);
                EXPECT_LT(ink.bottom, height - 1);
            }
}

}  // namespace
}  // namespace pulsereel
