/*
 * Builds a fixed scene in world units and a camera that frames it. Showcase paints its textures
 * from formulas, loads a font and sets up materials; Fill then appends items that point at them,
 * and ShowcaseCamera supplies the matching view. The items hold raw pointers into the Showcase, so
 * it must outlive every use of the list. Fill adds to whatever the list already holds.
 */
#pragma once
// Small scenes that use every kind of item, for the thread-count and reference
// picture tests.

#include <cmath>
#include <memory>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Sprite.h"

namespace pulsereel::test {

inline std::unique_ptr<Font> LoadBundledFont() {
    // The path is joined from adjacent string literals, so the macro must expand to a quoted
    // literal. Tests check the returned pointer before drawing text.
    return Font::Load(PULSEREEL_SOURCE_DIR "/content/fonts/DejaVuSans.ttf");
}

struct Showcase {
    // The ranges keep each channel within a byte: red ends at 230, green at 187, and blue stays
    // between 97 and 200, its steps of 40 forming a checker of 12 texels.
    std::shared_ptr<Texture> photo = MakeTexture(96, 128, [](int x, int y) {
        return Pixel{40 + x * 2, 60 + y, 160 - y / 2 + ((x / 12 + y / 12) % 2) * 40, 255};
    });
    std::shared_ptr<Texture> disc = MakeTexture(64, 64, [](int x, int y) {
        const float d = std::hypot(x - 31.5f, y - 31.5f);
        // The rim fades over four texels. Offsets are odd halves, so d is never exactly 28, where
        // the ramp would give 256.
        const int a = d < 28 ? 255 : d < 32 ? static_cast<int>((32 - d) * 64) : 0;
        return Pixel{250 * a / 255, 200 * a / 255, 60 * a / 255, a};
    });
    std::shared_ptr<Texture> spark = MakeTexture(16, 16, [](int x, int y) {
        const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
        // The squared falloff peaks at 211, because the centre lies between four texels.
        const int a = d < 1 ? static_cast<int>((1 - d) * (1 - d) * 255) : 0;
        return Pixel{a, a, a, a};
    });
    std::unique_ptr<Font> font = LoadBundledFont();
    Material additive{"spark", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Additive")};
    Material soft{"soft", ShaderRegistry::BuiltIn().Find("Particles/Additive (Soft)")};
    Material gray{"gray", ShaderRegistry::BuiltIn().Find("UI/Grayscale")};

    Showcase() {
        additive.SetColor("_TintColor", {0.3f, 0.6f, 1.0f, 0.5f});
        gray.SetFloat("_EffectAmount", 0.8f);
    }

    /// Fills a draw list for a camera of orthographic size 2.4 at the origin (160 x 240 picture: 50 px per unit).
    void Fill(DrawList& list) {
        // The order of adding matters: the strip tests address quads by index, with this
        // background first, the radial disc at 2 and a particle at 40.
        QuadItem background;
        background.texture = photo.get();
        background.rect = {-1.6f, -2.4f, 1.6f, 2.4f};
        list.Add(background);

        QuadItem rotated;
        rotated.texture = disc.get();
        rotated.transform = Affine2D::TRS({-0.5f, 1.2f}, 30.0f, {1.0f, 1.0f});
        rotated.rect = Sprite::FromTexture(disc).LocalRect();
        // Stretching the disc sideways makes its 30 degree turn visible, which a round one would
        // hide.
        rotated.rect = {rotated.rect.xMin * 1.5f, rotated.rect.yMin, rotated.rect.xMax * 1.5f, rotated.rect.yMax};
        rotated.sortingOrder = 1;
        list.Add(rotated);

        QuadItem radial;
        radial.texture = disc.get();
        radial.rect = {0.3f, 0.7f, 1.4f, 1.8f};
        radial.fill = {FillMethod::Radial360, 2, 0.65f};
        radial.sortingOrder = 1;
        list.Add(radial);

        QuadItem grey = radial;
        grey.rect = {0.3f, -0.6f, 1.4f, 0.5f};
        // The copy brings the radial fill along, so it is reset to show the whole disc.
        grey.fill = {};
        grey.material = &gray;
        list.Add(grey);

        QuadItem toned = grey;
        toned.rect = {-1.4f, -0.6f, -0.3f, 0.5f};
        // Without the grey material, the sepia tone alone changes the colour.
        toned.material = nullptr;
        toned.tone = {ToneMode::Sepia, 1.0f};
        list.Add(toned);

        QuadItem band;
        band.rect = {-1.6f, -2.4f, 1.6f, -1.0f};
        band.gradient = {true, GradientDirection::Angle, {1, 0.2f, 0.5f, 0.7f}, {0.1f, 0.3f, 1, 0.0f}, {}, {}, -60.0f, 0.0f, 0};
        band.sortingOrder = 2;
        list.Add(band);

        QuadItem clipped = band;
        clipped.rect = {-1.6f, -1.0f, 1.6f, -0.7f};
        clipped.gradient = {};
        clipped.color = {0.1f, 0.9f, 0.4f, 1};
        clipped.clipped = true;
        // The clip cuts 0.6 units, or 30 pixels, off both ends of the bar.
        clipped.clip = {-1.0f, -2.0f, 1.0f, 2.0f};
        list.Add(clipped);

        QuadItem particle;
        particle.texture = spark.get();
        particle.material = &additive;
        particle.sortingOrder = 3;
        for (int i = 0; i < 300; ++i) {
            // Angle and radius depend only on i, so the cloud is the same on each run; the radius
            // grows from 0.2 to 1.46 and starts again after 37 particles.
            const float a = static_cast<float>(i) * 0.37f, r = 0.2f + static_cast<float>(i % 37) * 0.035f;
            particle.transform = Affine2D::TRS({std::cos(a) * r, 1.0f + std::sin(a) * r * 0.6f},
                                               static_cast<float>(i * 13), {0.12f, 0.12f});
            particle.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
            list.Add(particle);
        }
        // This copies the last particle, keeping its texture, unit rect and sorting order.
        QuadItem softSpark = particle;
        softSpark.material = &soft;
        softSpark.transform = Affine2D::TRS({-1.0f, -1.6f}, 0, {0.8f, 0.8f});
        list.Add(softSpark);

        LineStripItem line;
        line.points = {{-1.4f, -2.2f}, {-0.6f, -1.3f}, {0.2f, -2.0f}, {1.3f, -1.2f}};
        line.width = 0.08f;
        line.color = {1, 1, 0.3f, 0.9f};
        line.sortingOrder = 4;
        list.Add(line);

        GlowItem glow;
        glow.center = {0.9f, -1.7f};
        glow.radius = 0.6f;
        glow.color = {1.0f, 0.6f, 0.2f, 1};
        glow.intensity = 0.9f;
        glow.sortingOrder = 4;
        list.Add(glow);

        TextItem text;
        text.font = font.get();
        // The escapes are UTF-8 bytes for an en dash and accented letters. A hex escape swallows
        // any hex digits after it, so the character that follows must not be one.
        text.text = "Summer \xE2\x80\x93 \xC3\xA9t\xC3\xA9 2026\nPulse with the beat";
        text.rect = {-1.5f, 1.9f, 1.5f, 2.35f};
        text.fontSize = 0.28f;
        text.alignment = TextAnchor::MiddleCenter;
        text.sortingOrder = 5;
        list.Add(text);
    }
};

inline RenderCamera ShowcaseCamera(RenderTargetPtr target) {
    RenderCamera c;
    c.target = std::move(target);
    // This is half the visible height: 240 pixels over 4.8 units give 50 per unit.
    c.orthographicSize = 2.4f;
    c.background = {0.05f, 0.05f, 0.1f, 1};
    return c;
}

}  // namespace pulsereel::test
