// A device that copies back the unchanged start of each strip gives, frame after
// frame, exactly the picture a device drawing everything afresh gives.
#include <gtest/gtest.h>

#include <functional>

#include "Showcase.h"
#include "engine/render/ShadedQuadMemory.h"

namespace pulsereel::test {
namespace {

class StripMemoryTest : public ::testing::Test {
protected:
    Showcase showcase;
    Material lit{"lit", ShaderRegistry::BuiltIn().Find("Sprites/Lit")};
    CpuRenderDevice device{2, 8, 8};
    // Taller than the photo: the strips below it show the clear colour.
    RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(160, 270, 0));
    DrawList list;
    int frame = 0;

    void SetUp() override {
        ASSERT_TRUE(showcase.font);
        showcase.photo->opaque = true;  // the photo covers the strips it spans
        camera.position = {0.0f, -0.3f};
        camera.orthographicSize = 2.7f;
        showcase.Fill(list);
        QuadItem litDisc;
        litDisc.texture = showcase.disc.get();
        litDisc.material = &lit;
        litDisc.rect = {-1.5f, 0.2f, -0.2f, 1.5f};
        list.Add(litDisc);
        QuadItem belowPhoto;  // over the clear colour
        belowPhoto.texture = showcase.disc.get();
        belowPhoto.rect = {-0.5f, -2.95f, 0.5f, -2.45f};
        list.Add(belowPhoto);
        list.lights.push_back({{-0.8f, 0.9f}, {1.0f, 0.8f, 0.5f, 1.0f}, 1.5f, 1.0f});
    }

    // This frame from the long-lived device, and from a new one starting from the
    // same picture that draws every quad afresh.
    void ExpectSameAsFullRedraw(const char* step) {
        SCOPED_TRACE(testing::Message() << "frame " << frame++ << ": " << step);
        CpuRenderDevice fresh(2, 8, 8);
        RenderCamera freshCamera = camera;
        freshCamera.target = fresh.CreateRenderTarget(camera.target->width(), camera.target->height(), 0);
        freshCamera.target->pixels() = camera.target->pixels();
        device.Render(camera, list);
        raster::ShadedQuadMemory::Use(false);
        raster::UseCoveredColumns(false);
        fresh.Render(freshCamera, list);
        raster::ShadedQuadMemory::Use(true);
        raster::UseCoveredColumns(true);
        ASSERT_TRUE(camera.target->pixels().rgba == freshCamera.target->pixels().rgba);
    }

    QuadItem& Background() { return list.quads.front(); }
    QuadItem& AParticle() { return list.quads[40]; }
};

// Each change comes after two unchanged frames, when the strips copy back the most.
TEST_F(StripMemoryTest, EveryKindOfChangeDrawsWhatAFullRedrawDraws) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"none", [] {}},
        {"a particle on top moved", [&] { AParticle().transform = Affine2D::TRS({0.4f, 1.1f}, 10.0f, {0.2f, 0.2f}); }},
        {"the bottom layer's tint", [&] { Background().color = {0.9f, 0.8f, 0.8f, 1.0f}; }},
        {"the photo's texels, in place", [&] { showcase.photo->pixels().Row(60)[200] = 7; }},
        {"the light moved", [&] { list.lights.front().position = {-0.5f, 0.6f}; }},
        {"the clear colour", [&] { camera.background = {0.4f, 0.1f, 0.1f, 1.0f}; }},
        {"a fill amount", [&] { list.quads[2].fill.amount = 0.3f; }},
        {"an item left the list", [&] { list.entries.erase(list.entries.begin() + 1); }},
        {"drawn over the last picture", [&] { camera.clearFlags = CameraClear::DepthOnly; }},
        {"cleared again", [&] { camera.clearFlags = CameraClear::SolidColor; }},
    };
    for (const Change& change : changes) {
        change.make();
        ExpectSameAsFullRedraw(change.what);
        ExpectSameAsFullRedraw("unchanged");
        ExpectSameAsFullRedraw("unchanged");
    }
}

// Something low in the list changes every frame, so no strip is copied back:
// the unchanged quads over it blend what they blended before, and a lit one is
// lit again by the lights of the frame.
TEST_F(StripMemoryTest, LayersOverAChangeEveryFrameDrawWhatAFullRedrawDraws) {
    Background().material = &lit;  // a lit backdrop the size of the picture
    for (int f = 0; f < 6; ++f) {
        list.lights.front().position = {-0.8f + 0.1f * static_cast<float>(f), 0.9f};
        if (f % 2 == 1) list.quads[2].color = {1.0f, 1.0f - 0.1f * static_cast<float>(f), 1.0f, 1.0f};
        if (f == 4) showcase.photo->pixels().Row(60)[200] = 7;  // the texels under the memory
        ExpectSameAsFullRedraw("lights moved");
    }
}

// A beat that changes only the colours of large layers (a tint, a grey, a tone,
// a gradient) shades their remembered samples again; copies of one photo shaded
// differently keep their own colours, and the texels changing under them are seen.
TEST_F(StripMemoryTest, ColoursChangingWithTheBeatDrawWhatAFullRedrawDraws) {
    Material grey{"grey", ShaderRegistry::BuiltIn().Find("UI/Grayscale")};
    Background().material = &lit;
    QuadItem greyCopy = Background();
    greyCopy.material = &grey;
    greyCopy.color = {1.0f, 1.0f, 1.0f, 0.6f};
    QuadItem tonedCopy = Background();
    tonedCopy.material = nullptr;
    QuadItem gradientCopy = tonedCopy;
    gradientCopy.gradient = {true, GradientDirection::Vertical, {1, 0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 1, 0.3f}, {}, {}, 0, 0, 0};
    for (const QuadItem& copy : {greyCopy, tonedCopy, gradientCopy}) list.Add(copy);
    const std::size_t greyAt = list.quads.size() - 3, tonedAt = greyAt + 1, gradientAt = greyAt + 2;
    struct Beat {
        float tint, grey, tone, gradientAlpha;
    };
    const Beat beats[] = {{1.0f, 0.2f, 0.0f, 0.3f}, {0.9f, 0.5f, 0.4f, 0.3f}, {0.9f, 0.5f, 0.4f, 0.3f},
                          {0.7f, 0.9f, 0.8f, 0.6f}, {0.7f, 0.9f, 0.0f, 0.6f}, {1.0f, 0.0f, 1.0f, 0.1f},
                          {1.0f, 0.0f, 1.0f, 0.1f}, {0.8f, 0.3f, 0.5f, 0.4f}, {0.8f, 0.3f, 0.5f, 0.4f}};
    for (std::size_t f = 0; f < std::size(beats); ++f) {
        const Beat& b = beats[f];
        list.lights.front().position = {-0.8f + 0.05f * static_cast<float>(f), 0.9f};
        Background().color = {b.tint, b.tint, 1.0f, 1.0f};
        grey.SetFloat("_EffectAmount", b.grey);
        list.quads[tonedAt].tone = {ToneMode::Grayscale, b.tone};
        list.quads[tonedAt].color = {1.0f, 1.0f, 1.0f, b.tone > 0.0f ? 0.5f : 1.0f};
        list.quads[gradientAt].gradient.color2.a = b.gradientAlpha;
        if (f == 7) showcase.photo->pixels().Row(60)[200] = 7;  // the texels under every copy
        ExpectSameAsFullRedraw("colours of the beat");
    }
}

// An opaque framed photo narrower than the picture, pulsing with the beat, hides
// the columns it covers from the layers, particles, lines and glows under it;
// what is over it, and the picture around it, is what a full redraw gives.
TEST_F(StripMemoryTest, AFramedPhotoHidesWhatLiesUnderIt) {
    Background().material = &lit;
    QuadItem layerUnder = Background();  // a translucent turned layer ending short of the picture's right side
    layerUnder.material = nullptr;
    layerUnder.transform = Affine2D::TRS({0.0f, 0.0f}, 4.0f, {1.0f, 1.0f});
    layerUnder.color = {1.0f, 0.8f, 0.8f, 0.7f};
    layerUnder.rect = {-1.43f, -1.9f, 1.37f, 1.6f};
    layerUnder.sortingOrder = 2;
    list.Add(layerUnder);
    GlowItem glowUnder;
    glowUnder.center = {-0.9f, 0.2f};
    glowUnder.radius = 0.9f;
    glowUnder.sortingOrder = 2;
    list.Add(glowUnder);
    LineStripItem lineUnder;
    lineUnder.points = {{-1.5f, 0.4f}, {1.5f, -0.3f}};
    lineUnder.width = 0.1f;
    lineUnder.sortingOrder = 2;
    list.Add(lineUnder);
    QuadItem framed;  // over the particles (same order, added later), under the line, glow and text of order 4 and 5
    framed.texture = showcase.photo.get();
    framed.sortingOrder = 3;
    list.Add(framed);
    const std::size_t framedAt = list.quads.size() - 1;
    struct Pulse {
        float scale, turn;
        CameraClear clear;
    };
    const Pulse pulses[] = {{1.0f, 0, CameraClear::SolidColor},   {1.0f, 0, CameraClear::SolidColor},
                            {1.0f, 0, CameraClear::SolidColor},   {1.037f, 0, CameraClear::SolidColor},
                            {1.05f, 0, CameraClear::SolidColor},  {1.05f, 0, CameraClear::SolidColor},
                            {1.021f, 0, CameraClear::SolidColor}, {1.021f, 3, CameraClear::SolidColor},
                            {0.98f, 0, CameraClear::DepthOnly},   {1.0f, 0, CameraClear::SolidColor}};
    for (std::size_t f = 0; f < std::size(pulses); ++f) {
        const Pulse& p = pulses[f];
        if (f % 3 == 1) list.lights.front().position = {-0.8f + 0.07f * static_cast<float>(f), 0.9f};
        list.quads[framedAt].transform = Affine2D::TRS({0.013f, -0.2f}, p.turn, {p.scale, p.scale});
        list.quads[framedAt].rect = {-1.07f, -1.33f, 1.07f, 1.33f};
        camera.clearFlags = p.clear;
        ExpectSameAsFullRedraw("the frame's pulse");
    }
}

// Two cameras sharing one picture (a background and the layers drawn over it)
// each keep their own strips.
TEST_F(StripMemoryTest, CamerasSharingAPictureKeepApart) {
    DrawList over;
    for (int i = 0; i < 3; ++i) over.Add(list.quads[static_cast<std::size_t>(40 + i)]);
    RenderCamera second = camera;
    second.clearFlags = CameraClear::Nothing;
    second.cullingMask = 1u << 8;
    for (QuadItem& q : over.quads) q.layer = 8;
    CpuRenderDevice fresh(2, 8, 8);
    for (int f = 0; f < 4; ++f) {
        if (f == 2) over.quads[0].color = {1.0f, 0.2f, 0.2f, 1.0f};
        device.Render(camera, list);
        device.Render(second, over);
        RenderCamera a = camera, b = second;
        a.target = b.target = fresh.CreateRenderTarget(camera.target->width(), camera.target->height(), 0);
        CpuRenderDevice once(2, 8, 8);
        once.Render(a, list);
        once.Render(b, over);
        ASSERT_TRUE(camera.target->pixels().rgba == a.target->pixels().rgba) << "frame " << f;
    }
}

}  // namespace
}  // namespace pulsereel::test
