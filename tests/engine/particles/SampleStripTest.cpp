// The sample effect, a burst of glowing hearts stirred by noise, rendered as a
// strip of eight frames 0.2 s apart. The strip is written to
// $PULSEREEL_STRIP_DIR/heart_burst.png when that is set (look at it), else to a
// temporary folder; the test checks the burst spreads, moves and fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ParticleFixture.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/ShaderRegistry.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

// Six frames at 30 a second are 0.2 s, so the eight pictures run from 0.2 s to 1.6 s after the
// start.
constexpr int kFrameWidth = 360, kFrameHeight = 640, kFrames = 8, kFramesApart = 6;

/// A white heart with a soft glow around it, premultiplied.
TexturePtr HeartTexture() {
    constexpr int kSide = 64;
    // Coverage from 0 to 1 for each pixel. It is finished before the second pass, because the glow
    // reads neighbours on all sides.
    std::vector<float> inside(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float covered = 0.0f;
            for (int s = 0; s < 16; ++s) {  // 4 x 4 samples a pixel
                // s % 4 picks the column of the sample and s / 4 its row; sample 6 lies at 0.625
                // across and 0.375 down the pixel. The square is then mapped to -1.5 to 1.5.
                const float hx = ((x + (s % 4 + 0.5f) / 4.0f) / kSide - 0.5f) * 3.0f;
                // Rows count downwards while the curve's y points up, hence the flip. The added
                // 0.15 moves the heart down by a twentieth of the height.
                const float hy = (0.5f - (y + (s / 4 + 0.5f) / 4.0f) / kSide) * 3.0f + 0.15f;
                const float f = hx * hx + hy * hy - 1.0f;
                // The implicit heart curve (x² + y² - 1)³ - x²y³, which is zero or less inside.
                // The centre gives -1 and counts as covered.
                covered += f * f * f - hx * hx * hy * hy * hy <= 0.0f ? 1.0f / 16.0f : 0.0f;
            }
            inside[y * kSide + x] = covered;
        }
    return MakeTexture(kSide, kSide, [&](int x, int y) {
        float glow = 0.0f;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const int sx = std::clamp(x + dx, 0, kSide - 1), sy = std::clamp(y + dy, 0, kSide - 1);
                // A box blur over 13 x 13 = 169 pixels. Clamped coordinates repeat the border, so
                // the weights still add up to 1.
                glow += inside[sy * kSide + sx] / 169.0f;
            }
        // Taking the larger of the two keeps the heart at full strength, and the weaker glow shows
        // just outside it. Colour equals alpha, which is premultiplied white.
        const int a = static_cast<int>(std::min(1.0f, std::max(inside[y * kSide + x], glow * 0.8f)) * 255.0f);
        return Pixel{a, a, a, a};
    });
}

class SampleStripTest : public ParticleTest {};

TEST_F(SampleStripTest, AHeartBurstSpreadsSwirlsAndFades) {
    auto target = RenderRuntime::Current().device().CreateRenderTarget(kFrameWidth, kFrameHeight, 0);
    auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->targetTexture = target;
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = {0.06f, 0.02f, 0.10f, 1.0f};

    // The fixed seed keeps the picture, and so the pixel counts checked below, repeatable.
    auto system = MakeSystem(2026);
    auto& main = system->main;
    main.loop = false;
    main.duration = 2.0f;
    main.startLifetime = MinMaxCurve::Between(1.4f, 2.2f);
    main.startSpeed = MinMaxCurve::Between(2.0f, 6.5f);
    main.startSize = MinMaxCurve::Between(0.35f, 0.8f);
    main.startRotation = MinMaxCurve::Between(-25.0f, 25.0f);
    main.startColor.mode = GradientMode::TwoColors;
    main.startColor.color = {1.0f, 0.35f, 0.55f, 1.0f};
    main.startColor.colorMin = {1.0f, 0.75f, 0.85f, 1.0f};
    main.gravityModifier = 0.25f;
    AddBurst(*system, 70);
    // 25 more at 0.15, 0.35 and 0.55 s, so 70 + 75 = 145 particles in all.
    Burst sparkle{0.15f, 25, 3, 0.2f, 1.0f};
    system->emission.bursts.push_back(sparkle);
    system->shape.shapeType = ShapeType::Circle;
    system->shape.radius = 0.3f;
    system->colorOverLifetime.enabled = true;
    // Alpha stays high until 60% of the life and then falls to 0, so particles fade out instead of
    // vanishing.
    system->colorOverLifetime.color = {{{0.0f, {1, 1, 1, 1}}, {0.6f, {1, 0.9f, 0.9f, 0.9f}}, {1.0f, {1, 0.5f, 0.6f, 0}}}};
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.x = MinMaxCurve(1.0f, AnimationCurve{{{0.0f, 0.3f}, {0.15f, 1.0f}, {1.0f, 0.5f}}});
    system->noise.enabled = true;
    system->noise.strength = 3.0f;
    system->noise.frequency = 0.7f;
    system->noise.scrollSpeed = 0.6f;
    system->noise.octaveCount = 2;

    auto renderer = system->gameObject().AddComponent<ParticleSystemRenderer>();
    renderer->sharedMaterial = std::make_shared<Material>("Hearts", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Additive"));
    renderer->sharedMaterial->SetTexture("_MainTex", HeartTexture());
    renderer->minParticleSize = 0.01f;

    PixelBuffer strip(kFrameWidth * kFrames, kFrameHeight);
    std::vector<int> lit(kFrames), spread(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        engine.RunFrames(kFramesApart);
        const PixelBuffer& picture = target->pixels();
        // Reversed limits, so the first lit pixel sets both. A picture with none gives a spread of
        // -360.
        int left = kFrameWidth, right = 0;
        for (int y = 0; y < kFrameHeight; ++y) {
            // Four bytes a pixel: picture 2 starts 2 x 360 x 4 = 2880 bytes into each row of the
            // strip.
            std::copy_n(picture.Row(y), kFrameWidth * 4, strip.Row(y) + frame * kFrameWidth * 4);
            // Red decides what is lit. The background's red is about 15 of 255, far below the
            // threshold of 120.
            for (int x = 0; x < kFrameWidth; ++x)
                if (At(picture, x, y)[0] > 120) {
                    ++lit[frame];
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        }
        spread[frame] = right - left;
    }

    // Declared here so that the temporary folder lasts until the picture has been read back.
    TempDir scratch;
    const char* folder = std::getenv("PULSEREEL_STRIP_DIR");
    const std::string path = (folder ? std::filesystem::path(folder) : scratch.path()) / "heart_burst.png";
    ASSERT_TRUE(SavePng(strip, path));
    const auto saved = ReadPicture(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, kFrameWidth * kFrames);

    EXPECT_GT(lit[0], 2000);                   // a bright burst at once
    EXPECT_GT(spread[2], spread[0] + 60);      // flying apart
    // At 1.6 s the shortest-lived particles of the first burst are gone and many others are far
    // into their fade.
    EXPECT_LT(lit[kFrames - 1], lit[2] / 3);   // and fading out at the end
}

}  // namespace
}  // namespace pulsereel::test
