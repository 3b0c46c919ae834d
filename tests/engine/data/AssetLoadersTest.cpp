/*
 * Loads materials, sprites, flipbooks and a font through the asset functions and checks both the
 * values read and the refusals. The fixture writes a small picture and three material files into a
 * temporary folder and makes it the content root, against which asset paths are resolved. That
 * root is shared by the whole test process, so TearDown points it back at the real content. Bad
 * content is expected to raise DataError, while an unknown shader is tolerated.
 */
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
        // The sprites folder has to exist before the picture is saved into it.
        std::filesystem::create_directories(content / "sprites");
        ASSERT_TRUE(SavePng(picture, (content / "sprites/heart.png").string()));
        content.Write("materials/Glow.mat", R"({"shader": "Mobile/Particles/Additive",
            "colors": {"_TintColor": "#ff000080"}, "floats": {"_Speed": 2}, "textures": {"_MainTex": "sprites/heart.png"}})");
        content.Write("materials/Odd.mat", R"({"shader": "Legacy/Unknown"})");
        content.Write("materials/Bad.mat", R"({"shader": "UI/Grayscale", "colors": {"_Color": "red"}})");
        Assets::SetContentRoot(content.path());
    }
    // Without this, later tests would look for their assets in a temporary folder made for this
    // one.
    void TearDown() override { Assets::SetContentRoot(PULSEREEL_CONTENT_DIR); }
};

TEST_F(AssetLoadersTest, MaterialsSpritesAndTexturesLoadFromContentAndShareTheirPicture) {
    auto glow = Assets::Load<Material>("materials/Glow.mat");
    ASSERT_TRUE(glow->shader());
    EXPECT_EQ(glow->shader()->name, "Mobile/Particles/Additive");
    // The last two digits of #ff000080 are the alpha: hex 80 is 128, so 128 / 255.
    EXPECT_EQ(glow->GetColor("_TintColor"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(glow->GetFloat("_Speed"), 2.0f);
    auto sprite = Assets::Load<Sprite>("sprites/heart.png");
    EXPECT_EQ(sprite->rect.Width(), 4.0f);
    EXPECT_EQ(sprite->texture, glow->GetTexture("_MainTex"));  // one picture asset
    EXPECT_EQ(Assets::PathOf(sprite.get()), "sprites/heart.png");
}

TEST_F(AssetLoadersTest, UnknownShaderIsKeptByNameForRemappingAndBadValuesFail) {
    auto odd = Assets::Load<Material>("materials/Odd.mat");
    // An unknown shader is no load error: the pointer is null and the name stays readable.
    EXPECT_EQ(odd->shader(), nullptr);
    EXPECT_EQ(odd->shaderName(), "Legacy/Unknown");
    // The colour "red" is not in the hex form that Glow.mat uses, and the whole load fails for it.
    EXPECT_THROW(Assets::Load<Material>("materials/Bad.mat"), DataError);
    EXPECT_THROW(Assets::Load<Sprite>("materials/Odd.mat"), DataError);  // not a picture file
}

TEST_F(AssetLoadersTest, FlipbookSpritesShowTheirFramesInTurnAndLoop) {
    // A 4 x 2 picture as four 2 x 1 tiles, three of them in the loop, four a second: the loop
    // lasts 0.75 s, so 1200 s in it starts again.
    content.Write("sprites/dust.sprite", R"({"texture": "sprites/heart.png", "columns": 2, "rows": 2, "count": 3,
        "framesPerSecond": 4})");
    auto dust = Assets::Load<Sprite>("sprites/dust.sprite");
    EXPECT_EQ(dust->texture, Assets::Load<Sprite>("sprites/heart.png")->texture);
    EXPECT_EQ(dust->rect.Width(), 2.0f);
    EXPECT_EQ(dust->rect.Height(), 1.0f);
    struct Case {
        double seconds;
        RectF frame;
    };
    // The frame number is the time times four, rounded down, modulo three; tiles run left to
    // right, then down a row. At 0.3 s that is 1.2, frame 1, column 1 of row 0. At 0.8 s it is
    // 3.2, so 3 wraps to frame 0. At 1200.3 s it is 4801, which leaves 1. At -0.1 s it is -0.4,
    // rounded down to -1, which wraps to frame 2 at the start of row 1.
    for (const Case& c : {Case{0.0, {0, 0, 2, 1}}, Case{0.3, {2, 0, 4, 1}}, Case{0.6, {0, 1, 2, 2}},
                          Case{0.8, {0, 0, 2, 1}}, Case{1200.3, {2, 0, 4, 1}}, Case{-0.1, {0, 1, 2, 2}}}) {
        SCOPED_TRACE(c.seconds);
        const RectF frame = dust->FrameAt(c.seconds);
        EXPECT_EQ(frame.xMin, c.frame.xMin);
        EXPECT_EQ(frame.yMin, c.frame.yMin);
        EXPECT_EQ(frame.xMax, c.frame.xMax);
        EXPECT_EQ(frame.yMax, c.frame.yMax);
    }
    EXPECT_EQ(Assets::Load<Sprite>("sprites/heart.png")->FrameAt(12.5).xMax, 4.0f);  // a still picture

    // In turn: no columns, five frames in a grid of four, a negative rate, a picture that does not
    // exist, and no picture named.
    for (const char* bad : {R"({"texture": "sprites/heart.png", "columns": 0, "rows": 1, "framesPerSecond": 4})",
                            R"({"texture": "sprites/heart.png", "columns": 2, "rows": 2, "count": 5, "framesPerSecond": 4})",
                            R"({"texture": "sprites/heart.png", "columns": 2, "rows": 1, "framesPerSecond": -1})",
                            R"({"texture": "sprites/missing.png", "columns": 2, "rows": 1, "framesPerSecond": 4})",
                            R"({"columns": 2, "rows": 1, "framesPerSecond": 4})"}) {
        SCOPED_TRACE(bad);
        content.Write("sprites/bad.sprite", bad);
        // Each turn rewrites the same path, so the cache is emptied to make the loader read the
        // new text.
        Assets::ClearCache();
        EXPECT_THROW(Assets::Load<Sprite>("sprites/bad.sprite"), DataError);
    }
}

TEST(BuiltInResources, GrayscaleMaterialAndTheBundledFontExist) {
    // This test has no fixture, so it makes the engine itself.
    Engine engine;
    auto grayscale = Resources::Load<Material>("Materials/GrayscaleEffect");
    ASSERT_TRUE(grayscale);
    EXPECT_EQ(grayscale->shader()->name, "UI/Grayscale");
    EXPECT_FALSE(Resources::Load<Sprite>("Materials/GrayscaleEffect"));  // of another kind: none
    EXPECT_TRUE(Assets::Load<Font>("fonts/DejaVuSans.ttf"));
}

}  // namespace
}  // namespace pulsereel
