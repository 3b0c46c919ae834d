#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/PngFile.h"
#include "engine/render/Sprite.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

class AssetLoadersTest : public test::EngineTest {
protected:
    test::TempDir content;
    void SetUp() override {
        PixelBuffer picture(4, 2);
        for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = 255;
        std::filesystem::create_directories(content / "sprites");
        ASSERT_TRUE(SavePng(picture, (content / "sprites/heart.png").string()));
        content.Write("materials/Glow.mat", R"({"shader": "Mobile/Particles/Additive",
            "colors": {"_TintColor": "#ff000080"}, "floats": {"_Speed": 2}, "textures": {"_MainTex": "sprites/heart.png"}})");
        content.Write("materials/Odd.mat", R"({"shader": "Legacy/Unknown"})");
        content.Write("materials/Bad.mat", R"({"shader": "UI/Grayscale", "colors": {"_Color": "red"}})");
        Assets::SetContentRoot(content.path());
    }
    void TearDown() override { Assets::SetContentRoot(PULSEREEL_CONTENT_DIR); }
};

TEST_F(AssetLoadersTest, MaterialsSpritesAndTexturesLoadFromContentAndShareTheirPicture) {
    auto glow = Assets::Load<Material>("materials/Glow.mat");
    ASSERT_TRUE(glow->shader());
    EXPECT_EQ(glow->shader()->name, "Mobile/Particles/Additive");
    EXPECT_EQ(glow->GetColor("_TintColor"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(glow->GetFloat("_Speed"), 2.0f);
    auto sprite = Assets::Load<Sprite>("sprites/heart.png");
    EXPECT_EQ(sprite->rect.Width(), 4.0f);
    EXPECT_EQ(sprite->texture, glow->GetTexture("_MainTex"));  // one picture asset
    EXPECT_EQ(Assets::PathOf(sprite.get()), "sprites/heart.png");
}

TEST_F(AssetLoadersTest, UnknownShaderIsKeptByNameForRemappingAndBadValuesFail) {
    auto odd = Assets::Load<Material>("materials/Odd.mat");
    EXPECT_EQ(odd->shader(), nullptr);
    EXPECT_EQ(odd->shaderName(), "Legacy/Unknown");
    EXPECT_THROW(Assets::Load<Material>("materials/Bad.mat"), DataError);
    EXPECT_THROW(Assets::Load<Sprite>("materials/Odd.mat"), DataError);  // not a picture file
}

TEST(BuiltInResources, GrayscaleMaterialAndTheBundledFontExist) {
    Engine engine;
    auto grayscale = Resources::Load<Material>("Materials/GrayscaleEffect");
    ASSERT_TRUE(grayscale);
    EXPECT_EQ(grayscale->shader()->name, "UI/Grayscale");
    EXPECT_FALSE(Resources::Load<Sprite>("Materials/GrayscaleEffect"));  // of another kind: none
    EXPECT_TRUE(Assets::Load<Font>("fonts/DejaVuSans.ttf"));
}

}  // namespace
}  // namespace pulsereel
