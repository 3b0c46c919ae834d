// Blend modes, shader colour operations, tone, fill and gradient on exact values.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/render/CpuRaster.h"
#include "engine/render/ShaderRegistry.h"

namespace pulsereel::test {
namespace {

// Colours are premultiplied by alpha, so Alpha is src + dst * (255 - source alpha) / 255 in all
// four channels: in the accumulating case 100 + 100 * 155 / 255 rounds to 161. Additive sums the
// colours up to 255. SoftAdditive weighs dst by (255 - src) / 255 in each colour channel, so 128
// onto 128 gives 128 + 64 = 192. The last two leave the destination's alpha as it was, whatever
// the source's alpha is.
TEST(Blend, EachModeOnATableOfSourceAndDestination) {
    struct Case {
        BlendMode mode;
        Pixel src, dst, expected;
    };
    const Case cases[] = {
        {BlendMode::Alpha, {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}},      // opaque covers
        {BlendMode::Alpha, {0, 0, 0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},          // transparent keeps
        {BlendMode::Alpha, {128, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},    // half over blue
        {BlendMode::Alpha, {64, 64, 64, 128}, {0, 0, 0, 0}, {64, 64, 64, 128}},        // onto nothing
        {BlendMode::Alpha, {100, 0, 0, 100}, {0, 0, 0, 100}, {100, 0, 0, 161}},        // alpha accumulates
        {BlendMode::Additive, {100, 50, 25, 128}, {100, 100, 100, 255}, {200, 150, 125, 255}},
        {BlendMode::Additive, {200, 200, 200, 255}, {100, 0, 0, 0}, {255, 200, 200, 0}},  // saturates, alpha kept
        {BlendMode::SoftAdditive, {128, 128, 128, 255}, {0, 128, 255, 255}, {128, 192, 255, 255}},
        {BlendMode::SoftAdditive, {255, 0, 0, 255}, {51, 0, 0, 7}, {255, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        std::uint8_t src[4], dst[4];
        // Pixel holds ints while BlendPixel works on bytes and writes its result over dst, so each
        // case is copied into fresh byte arrays first.
        for (int i = 0; i < 4; ++i) src[i] = static_cast<std::uint8_t>(c.src[i]), dst[i] = static_cast<std::uint8_t>(c.dst[i]);
        raster::BlendPixel(c.mode, src, dst);
        EXPECT_EQ((Pixel{dst[0], dst[1], dst[2], dst[3]}), c.expected)
            << "mode " << static_cast<int>(c.mode) << " src " << c.src[0] << "," << c.src[3];
    }
}

// Whole rows go through the vector blends (eight, then four pixels at a time)
// and their tails: each pixel must still be the one-pixel formula's result.
TEST(Blend, RowsOfEveryModeMatchThePixelFormulaWithEitherVectorWidth) {
    // 37 is 4 * 8 + 4 + 1: with wide vectors a row takes four groups of eight, one of four and a
    // single pixel; without them it takes nine groups of four and a single pixel.
    constexpr int kW = 37, kH = 3;  // groups of eight and four, and a tail
    std::uint32_t seed = 29;
    // The product wraps modulo 2^32 and the top eight bits give a value from 0 to 255. The fixed
    // seed makes a failure repeatable, and braced lists evaluate left to right, so the channels of
    // a pixel always draw in the same order.
    auto next = [&seed] { return static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 24); };
    // The channels are drawn independently, so a colour may exceed its alpha and sums may pass
    // 255. The vector code has to saturate exactly where the one-pixel formula does.
    const auto under = MakeTexture(kW, kH, [&](int, int) { return Pixel{next(), next(), next(), next()}; });
    const auto over = MakeTexture(kW, kH, [&](int x, int) {
        // Every fifth texel is empty. Five shares no factor with four or eight, so the empty
        // texels fall on different places within successive groups and mix with full ones.
        return x % 5 == 0 ? Pixel{0, 0, 0, 0} : Pixel{next(), next(), next(), next()};
    });
    const Shader shaders[] = {{"alpha", BlendMode::Alpha, ColorOp::ParticleTint},
                              {"additive", BlendMode::Additive, ColorOp::ParticleTint},
                              {"soft additive", BlendMode::SoftAdditive, ColorOp::ParticleTint}};
    for (const Shader& shaderOfMode : shaders) {
        const char* shader = shaderOfMode.name.c_str();
        const BlendMode mode = shaderOfMode.blend;
        Material material{"m", &shaderOfMode};
        material.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});  // doubled: the texels as they are
        for (const bool wide : {true, false}) {
            raster::UseWideVectors(wide);
            PixelScene scene(kW, kH);
            QuadItem bottom = scene.Quad(0, 0, kW, kH), top = bottom;
            // The bottom quad has no material, and its texels must reach the picture byte for
            // byte, because the expected value below starts from the texture and not from a
            // rendered picture.
            bottom.texture = under.get();
            top.texture = over.get();
            top.material = &material;
            top.sortingOrder = 1;
            scene.list.Add(bottom);
            scene.list.Add(top);
            const PixelBuffer& picture = scene.Render();
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    std::uint8_t expected[4];
                    // BlendPixel works in place, so the texel underneath is copied out first;
                    // blending straight into the texture would spoil it for the passes that
                    // follow.
                    std::memcpy(expected, under->pixels().Row(y) + x * 4, 4);
                    raster::BlendPixel(mode, over->pixels().Row(y) + x * 4, expected);
                    ASSERT_EQ(At(picture, x, y), (Pixel{expected[0], expected[1], expected[2], expected[3]}))
                        << shader << " wide " << wide << " at " << x << "," << y;
                }
        }
        // The vector width is a setting outside the scene and outlasts it, so it is put back to
        // wide before later tests draw.
        raster::UseWideVectors(true);
    }
}

TEST(Shaders, RegistryHoldsTheContentShadersAndLacksOneRemappedName) {
    const ShaderRegistry& r = ShaderRegistry::BuiltIn();
    for (const char* name : {"UI/Default", "Sprites/Default", "Mobile/Particles/Additive", "Mobile/Particles/Alpha Blended",
                             "Particles/Additive (Soft)", "UI/Grayscale", "Sprites/Lit"})
        EXPECT_NE(r.Find(name), nullptr) << name;
    EXPECT_EQ(r.Find("Particles/Alpha Blended"), nullptr);  // bundles naming it are remapped
    // Light from particles and flares adds with a shoulder, so it never bleaches a bright photo.
    EXPECT_EQ(r.Find("Mobile/Particles/Additive")->blend, BlendMode::SoftAdditive);
    EXPECT_EQ(r.Find("Particles/Additive (Soft)")->blend, BlendMode::SoftAdditive);
    EXPECT_EQ(r.Find("ui/default"), nullptr);  // names are exact

    ShaderRegistry custom;
    custom.Add({"A", BlendMode::Alpha, ColorOp::Tint});
    const Shader* a = custom.Find("A");
    // A hundred additions after the lookup would move the entries of a store that reallocates as
    // it grows, and pointer a would dangle. Materials keep such Shader pointers too, so an entry
    // has to stay at its address.
    for (int i = 0; i < 100; ++i) custom.Add({"S" + std::to_string(i), BlendMode::Additive, ColorOp::Tint});
    custom.Add({"A", BlendMode::Additive, ColorOp::Tint});
    EXPECT_EQ(custom.Find("A"), a);  // replaced in place, earlier lookups stay valid
    EXPECT_EQ(a->blend, BlendMode::Additive);
}

TEST(Shaders, MaterialPropertiesAndReassignedShader) {
    // A material can name a shader it has no pointer for: shader() is then null, while the name is
    // kept so that it can be looked up or remapped later.
    Material m("Spark", nullptr, "Particles/Alpha Blended");
    EXPECT_EQ(m.shader(), nullptr);
    EXPECT_EQ(m.shaderName(), "Particles/Alpha Blended");
    // Colours that were never set read as neutral defaults: half grey for _TintColor, which the
    // particle shaders double to 1, and white for _Color, which is multiplied as it is.
    EXPECT_EQ(m.GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    EXPECT_FALSE(m.HasFloat("_EffectAmount"));
    // A float has no default of its own: when it is unset the caller's second argument comes back,
    // and asking does not store it.
    EXPECT_EQ(m.GetFloat("_EffectAmount", 3.0f), 3.0f);
    m.SetFloat("_EffectAmount", 0.25f);
    m.SetColor("_TintColor", {1, 0, 0, 1});
    EXPECT_EQ(m.GetFloat("_EffectAmount"), 0.25f);
    EXPECT_EQ(m.GetColor("_TintColor"), (Color{1, 0, 0, 1}));
    // Binding a shader also replaces the stored name with that shader's own name.
    m.SetShader(ShaderRegistry::BuiltIn().Find("Mobile/Particles/Alpha Blended"));
    EXPECT_EQ(m.shaderName(), "Mobile/Particles/Alpha Blended");
    EXPECT_EQ(m.GetColor("_TintColor"), (Color{1, 0, 0, 1}));  // properties survive the rebinding
}

// One pixel of a grey texture (100, 100, 100, 255) drawn with a material.
Pixel DrawGreyWith(const Material* material, Color vertex = Color::White()) {
    // The quad takes only a raw pointer to the texture, so this local owner has to live until
    // Render has finished.
    auto tex = MakeTexture(1, 1, [](int, int) { return Pixel{100, 100, 100, 255}; });
    PixelScene s(1, 1);
    QuadItem q = s.Quad(0, 0, 1, 1, vertex);
    q.texture = tex.get();
    q.material = material;
    s.list.Add(q);
    return At(s.Render(), 0, 0);
}

TEST(Shaders, ColourOperations) {
    const ShaderRegistry& r = ShaderRegistry::BuiltIn();
    Material particle("p", r.Find("Mobile/Particles/Alpha Blended"));
    EXPECT_EQ(DrawGreyWith(&particle), (Pixel{100, 100, 100, 255}));  // default grey tint doubles to 1
    // The tint is doubled before it multiplies the texel: 100 * 0.5 = 50, 100 * 1 = 100 and 100 *
    // 2 = 200, with alpha 2 * 0.5 = 1. A component above 0.5 therefore brightens.
    particle.SetColor("_TintColor", {0.25f, 0.5f, 1.0f, 0.5f});
    EXPECT_EQ(DrawGreyWith(&particle), (Pixel{50, 100, 200, 255}));
    particle.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.25f});  // half alpha: premultiplied halves
    EXPECT_EQ(DrawGreyWith(&particle), (Pixel{50, 50, 50, 128}));

    Material sprite("s", r.Find("Sprites/Default"));
    // The material's colour and the vertex colour multiply per channel: red 1 * 0.5 and green 0.5
    // * 1 both turn 100 into 50, and blue 0 gives 0.
    sprite.SetColor("_Color", {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(DrawGreyWith(&sprite, {0.5f, 1, 1, 1}), (Pixel{50, 50, 0, 255}));  // material x vertex
    EXPECT_EQ(DrawGreyWith(nullptr, {1, 1, 1, 0.5f}), (Pixel{50, 50, 50, 128}));  // fallback shader

    // Unequal channels are needed here, since a grey texel would look the same at any effect
    // amount.
    auto colourful = MakeTexture(1, 1, [](int, int) { return Pixel{200, 100, 0, 255}; });
    Material gray("g", r.Find("UI/Grayscale"));
    auto drawColourful = [&](const Material* m) {
        PixelScene s(1, 1);
        QuadItem q = s.Quad(0, 0, 1, 1);
        q.texture = colourful.get();
        q.material = m;
        s.list.Add(q);
        return At(s.Render(), 0, 0);
    };
    EXPECT_EQ(drawColourful(&gray), (Pixel{200, 100, 0, 255}));  // no _EffectAmount: colour kept
    gray.SetFloat("_EffectAmount", 1.0f);
    EXPECT_EQ(drawColourful(&gray), (Pixel{119, 119, 119, 255}));
    // The grey of this texel is 119, so halfway lies at 159.5, 109.5 and 59.5, which round up to
    // 160, 110 and 60.
    gray.SetFloat("_EffectAmount", 0.5f);
    EXPECT_EQ(drawColourful(&gray), (Pixel{160, 110, 60, 255}));
}

TEST(Shaders, LitMaterialSeesAmbientAndPointLights) {
    Material lit("light", ShaderRegistry::BuiltIn().Find("Sprites/Lit"));
    // One unit is one pixel here and pixel centres lie at x + 0.5, so the light placed at 4.5
    // below sits exactly on the centre of pixel 4.
    PixelScene s(9, 1);
    QuadItem q = s.Quad(0, 0, 9, 1);
    q.material = &lit;
    s.list.Add(q);
    // The quad has no texture and counts as white, so ambient alone gives 0.2 * 255 = 51; alpha is
    // not lit.
    s.list.ambient = {0.2f, 0.2f, 0.2f, 1};
    const PixelBuffer& dark = s.Render();
    EXPECT_EQ(At(dark, 4, 0), (Pixel{51, 51, 51, 255}));
    // At distance 0 the sums are 0.2 + 1, held at 255, then 0.2 + 0.5 = 0.7, which gives 179, and
    // 0.2 + 0 = 51. The last number is the range: the centre of pixel 0 is exactly 4 away and gets
    // nothing.
    s.list.lights.push_back({{4.5f, 0.5f}, {1, 0.5f, 0, 1}, 1.0f, 4.0f});
    const PixelBuffer& lightened = s.Render();
    EXPECT_EQ(At(lightened, 4, 0), (Pixel{255, 179, 51, 255}));  // at the light: ambient + colour
    EXPECT_LT(At(lightened, 6, 0)[0], At(lightened, 5, 0)[0]);  // fades with distance
    EXPECT_EQ(At(lightened, 0, 0), (Pixel{51, 51, 51, 255}));   // out of range
}

TEST(Tone, GrayscaleSepiaNegativeWithFactor) {
    struct Case {
        ToneMode mode;
        float factor;
        Pixel expected;
    };
    // The factor mixes the original with the full effect. Full sepia red is 0.393 * 200 + 0.769 *
    // 100 = 155.5, rounded to 156. Half a negative is the mean of v and 255 - v, 127.5 for any v,
    // hence three equal channels of 128.
    const Case cases[] = {
        {ToneMode::Grayscale, 1.0f, {119, 119, 119, 255}}, {ToneMode::Grayscale, 0.0f, {200, 100, 0, 255}},
        {ToneMode::Sepia, 1.0f, {156, 138, 108, 255}},     {ToneMode::Negative, 1.0f, {55, 155, 255, 255}},
        {ToneMode::Negative, 0.5f, {128, 128, 128, 255}},
    };
    auto tex = MakeTexture(1, 1, [](int, int) { return Pixel{200, 100, 0, 255}; });
    for (const Case& c : cases) {
        PixelScene s(1, 1);
        QuadItem q = s.Quad(0, 0, 1, 1);
        q.texture = tex.get();
        // The quad has no material, so the change of colour comes from the tone alone.
        q.tone = {c.mode, c.factor};
        s.list.Add(q);
        EXPECT_EQ(At(s.Render(), 0, 0), c.expected) << static_cast<int>(c.mode) << " " << c.factor;
    }
}

// Which pixels of an 8x8 quad a fill shows, as a mask string row by row.
std::string FillMask(ImageFill fill) {
    PixelScene s(8, 8);
    QuadItem q = s.Quad(0, 0, 8, 8);
    q.fill = fill;
    s.list.Add(q);
    const PixelBuffer& out = s.Render();
    std::string mask;
    for (int y = 0; y < 8; ++y) {
        // Any alpha above zero counts as shown. Row 0 is the top of the picture, and with its
        // newline each row takes nine characters, which is why the fill tests compare substr(0,
        // 9).
        for (int x = 0; x < 8; ++x) mask += At(out, x, y)[3] ? '#' : '.';
        mask += '\n';
    }
    return mask;
}

int Count(const std::string& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), '#')); }

// A grey material, tinted or not, over a row (eight and four pixels at a time)
// gives each pixel what it gives that pixel drawn alone (one at a time).
TEST(Tone, GreyRowsMatchPixelsDrawnAloneWithEitherVectorWidth) {
    constexpr int kW = 37;
    std::uint32_t seed = 7;
    auto next = [&seed] { return static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 24); };
    const auto row = MakeTexture(kW, 1, [&](int, int) {
        // Alpha is drawn first and the colours are scaled by it, so no channel exceeds alpha and
        // the texels are valid premultiplied colours.
        const int a = next();
        return Pixel{next() * a / 255, next() * a / 255, next() * a / 255, a};
    });
    for (const bool wide : {true, false}) {
        raster::UseWideVectors(wide);
        for (const Color tint : {Color::White(), Color{0.8f, 0.55f, 1.0f, 0.9f}})
            for (const float amount : {0.3f, 0.74f, 1.0f}) {
                Material gray{"gray", ShaderRegistry::BuiltIn().Find("UI/Grayscale")};
                gray.SetFloat("_EffectAmount", amount);
                PixelScene whole(kW, 1);
                QuadItem q = whole.Quad(0, 0, kW, 1);
                q.texture = row.get();
                q.material = &gray;
                q.color = tint;
                whole.list.Add(q);
                // This reference points at the whole row's picture and is read throughout the loop
                // below, while each lone pixel is drawn in a scene of its own.
                const PixelBuffer& picture = whole.Render();
                for (int x = 0; x < kW; ++x) {
                    const auto texel = MakeTexture(1, 1, [&](int, int) {
                        const std::uint8_t* p = row->pixels().Row(0) + x * 4;
                        return Pixel{p[0], p[1], p[2], p[3]};
                    });
                    // A picture one pixel wide cannot fill a vector group, so it takes the
                    // single-pixel path and serves as the reference, with the same material and
                    // tint.
                    PixelScene alone(1, 1);
                    QuadItem one = alone.Quad(0, 0, 1, 1);
                    one.texture = texel.get();
                    one.material = &gray;
                    one.color = tint;
                    alone.list.Add(one);
                    ASSERT_EQ(At(picture, x, 0), At(alone.Render(), 0, 0))
                        << "wide " << wide << " tint " << tint.g << " amount " << amount << " at " << x;
                }
            }
    }
    raster::UseWideVectors(true);
}

TEST(Fill, AmountZeroHalfAndOneForEachMethod) {
    // The side of eight is even, so half and quarter edges run between pixels and the counts are
    // exact: half of 64 is 32.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        EXPECT_EQ(Count(FillMask({method, 0, 0.0f})), 0);
        EXPECT_EQ(Count(FillMask({method, 0, 0.5f})), 32);
        EXPECT_EQ(Count(FillMask({method, 0, 1.0f})), 64);
        EXPECT_EQ(Count(FillMask({method, 0, 2.0f})), 64);  // clamped
    }
    // The second field picks the side a fill starts from: for Horizontal 0 is left and 1 is right,
    // for Vertical 0 is the bottom, and for Radial360 0 is the bottom and 2 the top.
    const std::string left = FillMask({FillMethod::Horizontal, 0, 0.5f});
    EXPECT_EQ(left.substr(0, 9), "####....\n");
    EXPECT_EQ(FillMask({FillMethod::Horizontal, 1, 0.25f}).substr(0, 9), "......##\n");
    const std::string bottom = FillMask({FillMethod::Vertical, 0, 0.25f});
    EXPECT_EQ(bottom, "........\n........\n........\n........\n........\n........\n########\n########\n");
    // Radial from the bottom, clockwise: half a turn shows the left half.
    EXPECT_EQ(FillMask({FillMethod::Radial360, 0, 0.5f}).substr(0, 9), "####....\n");
    // The fourth field turns the sweep anticlockwise, so the same half turn from the bottom shows
    // the right half.
    EXPECT_EQ(FillMask({FillMethod::Radial360, 0, 0.5f, false}).substr(0, 9), "....####\n");
    // From the top, clockwise, a quarter: the top right quarter.
    const std::string quarter = FillMask({FillMethod::Radial360, 2, 0.25f});
    EXPECT_EQ(Count(quarter), 16);
    EXPECT_EQ(quarter.substr(0, 9), "....####\n");
}

TEST(Gradient, DirectionsAngleAndOffset) {
    auto row = [](GradientEffect g, int w, int h, int y) {
        PixelScene s(w, h);
        QuadItem q = s.Quad(0, 0, static_cast<float>(w), static_cast<float>(h));
        q.gradient = g;
        s.list.Add(q);
        const PixelBuffer& out = s.Render();
        std::vector<int> reds;
        for (int x = 0; x < w; ++x) reds.push_back(At(out, x, y)[0]);
        return reds;
    };
    GradientEffect g;
    g.enabled = true;
    g.color1 = {1, 1, 1, 1};
    g.color2 = {0, 0, 0, 1};
    const std::vector<int> horizontal = row(g, 8, 1, 0);
    // Each pixel takes the colour at its centre, t = (x + 0.5) / 8: pixel 0 gives 255 * (1 -
    // 0.0625) = 239 and pixel 7 gives 16, so neither end colour is reached exactly.
    EXPECT_EQ(horizontal, (std::vector<int>{239, 207, 175, 143, 112, 80, 48, 16}));
    g.direction = GradientDirection::Angle;
    // A rotation of -90 degrees runs from left to right like Horizontal. It stays set for the
    // checks below, where the other directions ignore it.
    g.rotation = -90.0f;
    EXPECT_EQ(row(g, 8, 1, 0), horizontal);
    g.direction = GradientDirection::Vertical;
    EXPECT_EQ(row(g, 1, 8, 0)[0], 239);  // top is colour 1
    EXPECT_EQ(row(g, 1, 8, 7)[0], 16);
    g.direction = GradientDirection::Horizontal;
    // The offset is added to t: pixel 0 moves from 0.0625 to 0.5625 and gives 112. From pixel 4 on
    // t passes 1 and is held at colour 2.
    g.offset = 0.5f;
    EXPECT_EQ(row(g, 8, 1, 0), (std::vector<int>{112, 80, 48, 16, 0, 0, 0, 0}));

    GradientEffect d;
    d.enabled = true;
    d.direction = GradientDirection::Diagonal;
    // Colours 1 to 4 belong to the top left, top right, bottom left and bottom right corners. The
    // weights are bilinear, so the top left pixel takes 9/16 red, 3/16 green, 3/16 blue and 1/16
    // black.
    d.color1 = {1, 0, 0, 1}, d.color2 = {0, 1, 0, 1}, d.color3 = {0, 0, 1, 1}, d.color4 = {0, 0, 0, 1};
    PixelScene s(2, 2);
    QuadItem q = s.Quad(0, 0, 2, 2);
    q.gradient = d;
    s.list.Add(q);
    const PixelBuffer& out = s.Render();
    // Pixel centres sit a quarter in from the corners: 9/16 of their corner's colour.
    EXPECT_EQ(At(out, 0, 0), (Pixel{143, 48, 48, 255}));
    EXPECT_EQ(At(out, 1, 0), (Pixel{48, 143, 16, 255}));
    EXPECT_EQ(At(out, 0, 1), (Pixel{48, 16, 143, 255}));
    EXPECT_EQ(At(out, 1, 1), (Pixel{16, 48, 48, 255}));
}

}  // namespace
}  // namespace pulsereel::test
