// What particle systems, line drawings, lights and lens flares put on the picture.
#include <gtest/gtest.h>

#include "ParticleFixture.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectFile.h"
#include "engine/particles/LensFlare.h"
#include "engine/particles/Light.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/ShaderRegistry.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulsereel::test {
namespace {

// Draws real frames into a 100 x 100 target and reads the pixels back. A test sets up its objects,
// runs a frame and then samples the target. World (0, 0) lies at pixel (50, 50), world y points up
// and pixel y down, so world (x, y) shows at (50 + x, 50 - y).
class DrawingTest : public ParticleTest {
protected:
    static constexpr int kSide = 100;
    RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(kSide, kSide, 0);
    Handle<Camera> camera;

    /// A camera seeing 100 x 100 world units around the origin, one pixel each.
    void SetUp() override {
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->targetTexture = target;
        // orthographicSize is half the visible height, so 50 shows 100 units.
        camera->orthographicSize = kSide / 2.0f;
    }
    /// Pixels whose red channel passes `threshold`.
    int LitPixels(int threshold = 128) const {
        int lit = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) lit += At(target->pixels(), x, y)[0] > threshold;
        return lit;
    }
    // With the shape disabled the single burst particle starts at the system's origin, which puts
    // it in the middle of the picture. The renderer is returned; tests that need the system get it
    // from the same object with GetComponent.
    Handle<ParticleSystemRenderer> OneParticle(float size) {
        auto system = MakeSystem();
        system->shape.enabled = false;
        system->main.startSize = size;
        AddBurst(*system, 1);
        return system->gameObject().AddComponent<ParticleSystemRenderer>();
    }
};

TEST_F(DrawingTest, ParticleSizeIsKeptBetweenTheMinimumAndMaximumFractionsOfTheView) {
    struct SizeCase {
        const char* name;
        float size, minimum, maximum, viewScale;
        int expectedSide;  // pixels
    };
    // The limits are fractions of the view, so they give the same pixel size at any zoom. A
    // minimum of 0.1 is 10 of 100 pixels. When the view shrinks to 50 units it is 5 world units,
    // still 10 pixels. A maximum of 0.3 cuts the huge particle to 30.
    for (const SizeCase& c : {SizeCase{"as authored", 20.0f, 0.0f, 0.5f, 1.0f, 20},
                              SizeCase{"tiny, raised to the minimum", 0.01f, 0.1f, 0.5f, 1.0f, 10},
                              SizeCase{"the minimum follows the view", 0.01f, 0.1f, 0.5f, 0.5f, 10},
                              SizeCase{"huge, cut to the maximum", 500.0f, 0.0f, 0.3f, 1.0f, 30},
                              SizeCase{"tiny without a minimum", 0.01f, 0.0f, 0.5f, 1.0f, 0}}) {
        SCOPED_TRACE(c.name);
        camera->orthographicSize = kSide / 2.0f * c.viewScale;
        auto renderer = OneParticle(c.size / c.viewScale);
        renderer->minParticleSize = c.minimum;
        renderer->maxParticleSize = c.maximum;
        engine.RunFrame();
        // Counts area, and allows about one pixel of error along each of the four sides: 400 plus
        // or minus 81 for a side of 20.
        EXPECT_NEAR(LitPixels(), c.expectedSide * c.expectedSide, c.expectedSide * 4 + 1);
        Destroy(&renderer->gameObject());
        // This frame lets the destroyed particle go before the next case counts its pixels.
        engine.RunFrame();
    }
}

TEST_F(DrawingTest, SizeOverLifetimeShowsPerAxisAndTheTintColourTintsEveryParticle) {
    auto renderer = OneParticle(20.0f);
    auto& system = *renderer->GetComponent<ParticleSystem>();
    system.sizeOverLifetime.enabled = true;
    system.sizeOverLifetime.separateAxes = true;
    system.sizeOverLifetime.x = 2.0f;
    system.sizeOverLifetime.y = 0.5f;
    renderer->sharedMaterial = std::make_shared<Material>("glow", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Alpha Blended"));
    renderer->material().SetColor("_TintColor", {0.5f, 0.0f, 0.5f, 0.5f});  // doubled: red and blue full, no green
    engine.RunFrame();
    // The axes scale apart: 20 * 2 = 40 wide and 20 * 0.5 = 10 high.
    EXPECT_NEAR(LitPixels(), 40 * 10, 4 * 40);
    EXPECT_EQ(At(target->pixels(), 50, 50), (Pixel{255, 0, 255, 255}));
    // The square would have reached this row at its original size of 20, but at 10 high it ends 5
    // pixels from the centre.
    EXPECT_EQ(At(target->pixels(), 50, 40), (Pixel{0, 0, 0, 255}));  // 10 high only
    EXPECT_EQ(At(target->pixels(), 31, 50)[0], 255);                // 40 wide
}

TEST_F(DrawingTest, ASpriteSheetPlaysItsFramesOverTheLifetime) {
    auto renderer = OneParticle(20.0f);
    auto& system = *renderer->GetComponent<ParticleSystem>();
    system.main.startLifetime = 2.0f;
    system.textureSheetAnimation.enabled = true;
    // Two tiles side by side split the 8 x 4 texture into a red left frame and a green right one.
    system.textureSheetAnimation.numTilesX = 2;
    renderer->sharedMaterial = std::make_shared<Material>("sheet", nullptr);
    renderer->sharedMaterial->SetTexture("_MainTex", MakeTexture(8, 4, [](int x, int) {
        return x < 4 ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255};
    }));
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 50, 50), (Pixel{255, 0, 0, 255}));  // first half of the life: the left frame
    // These frames must carry the particle past 1 second, half of its 2 second life, but not to
    // its end. A change to the frame time or the lifetime has to keep that true.
    engine.RunFrames(35);
    EXPECT_EQ(At(target->pixels(), 50, 50), (Pixel{0, 255, 0, 255}));
}

TEST_F(DrawingTest, StretchedParticlesLieAlongTheirMotion) {
    auto renderer = OneParticle(4.0f);
    renderer->renderMode = ParticleRenderMode::Stretch;
    // The length is the size times this scale, 4 * 5 = 20 pixels, so the particle spans about
    // columns 40 to 60.
    renderer->lengthScale = 5.0f;
    auto& system = *renderer->GetComponent<ParticleSystem>();
    // Stretching needs a direction, which the motion supplies. The speed is low enough that the
    // particle is still near the centre after one frame.
    system.main.startSpeed = 1.0f;
    system.transform().SetLocalEulerAngles({0, 0, -90});  // shape disabled: up, turned to the right
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 41, 50)[0], 255);  // 20 long across the picture, centred on it
    EXPECT_EQ(At(target->pixels(), 58, 50)[0], 255);
    EXPECT_EQ(At(target->pixels(), 62, 50)[0], 0);
    EXPECT_EQ(At(target->pixels(), 50, 53)[0], 0);  // 4 high
}

TEST_F(DrawingTest, ALineDrawingFollowsThePointsWrittenToItAndKeepsItsCount) {
    auto line = GameObject::Create("line")->AddComponent<LineRenderer>();
    // The points must exist before they are written: SetPosition changes a point in place and
    // returns false past the end, without growing the line.
    line->positions.assign(3, Vector3{});
    line->width = 4.0f;
    const Vector3 points[] = {{-40, 0, 0}, {0, 0, 0}, {0, 40, 0}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(line->SetPosition(i, points[i]));
    EXPECT_FALSE(line->SetPosition(3, {9, 9, 9}));
    EXPECT_EQ(line->positionCount(), 3);
    engine.RunFrame();
    // The first segment runs along world y = 0, which is pixel row 50. The second climbs at x = 0,
    // and pixel (50, 20) is world (0, 30) on it.
    EXPECT_GT(At(target->pixels(), 30, 50)[0], 200);  // along the first segment (y down in pixels)
    EXPECT_GT(At(target->pixels(), 50, 20)[0], 200);  // along the second
    EXPECT_EQ(At(target->pixels(), 30, 20)[0], 0);

    // Two points are written over a line of three. World y = 20 moves the first segment to pixel
    // row 30, so row 50 has to be empty afterwards.
    const Vector3 moved[] = {{-40, 20, 0}, {40, 20, 0}};
    line->SetPositions(moved);
    engine.RunFrame();
    EXPECT_EQ(line->GetPosition(2), (Vector3{0, 40, 0}));  // beyond the written ones: kept
    EXPECT_GT(At(target->pixels(), 30, 30)[0], 200);
    EXPECT_EQ(At(target->pixels(), 30, 50)[0], 0);

    line->colorGradient = Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});
    // Assigning the vector directly does change the number of points. The gradient runs along the
    // line, so column 15, world x = -35, lies near the red end and column 85 near the blue one.
    line->positions = {{-40, 0, 0}, {-20, 0, 0}, {0, 0, 0}, {20, 0, 0}, {40, 0, 0}};
    engine.RunFrame();
    const Pixel start = At(target->pixels(), 15, 50), end = At(target->pixels(), 85, 50);
    EXPECT_GT(start[0], start[2]);
    EXPECT_GT(end[2], end[0]);
}

TEST_F(DrawingTest, LightColourAndIntensityAndFlareBrightnessShowAsGlows) {
    auto light = GameObject::Create("light")->AddComponent<Light>();
    light->range = 30.0f;
    light->color = {1, 0, 0, 1};
    light->intensity = 0.0f;
    engine.RunFrame();
    // At zero intensity the light must add nothing, which leaves the opaque black background.
    EXPECT_EQ(At(target->pixels(), 50, 50), (Pixel{0, 0, 0, 255}));
    light->intensity = 1.0f;
    engine.RunFrame();
    const int dim = At(target->pixels(), 50, 50)[0];
    light->intensity = 3.0f;
    engine.RunFrame();
    const Pixel bright = At(target->pixels(), 50, 50);
    EXPECT_GT(dim, 20);
    // Three times the intensity has to give more than twice the brightness; the gap leaves room
    // for rounding and clamping.
    EXPECT_GT(bright[0], 2 * dim);
    EXPECT_EQ(bright[1], 0);
    ASSERT_EQ(RenderRuntime::Current().drawList().lights.size(), 1u);  // lit materials see it too
    EXPECT_EQ(RenderRuntime::Current().drawList().lights[0].intensity, 3.0f);
    // The light has to be gone before the next frame, or its glow would spoil the check that a
    // flare of zero brightness leaves black.
    DestroyImmediate(&light->gameObject());

    auto flare = GameObject::Create("flare")->AddComponent<LensFlare>();
    flare->size = 10.0f;
    flare->color = {0, 1, 0, 1};
    flare->brightness = 0.0f;
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 50, 50), (Pixel{0, 0, 0, 255}));
    flare->brightness = 1.0f;
    engine.RunFrame();
    // The same pixel, 8 below the centre, is compared at brightness 1 and at 10. The later sample
    // at row 75 lies 25 pixels out and tests the reach of the flare.
    const Pixel faint = At(target->pixels(), 50, 58);
    flare->brightness = 10.0f;
    engine.RunFrame();
    EXPECT_GT(At(target->pixels(), 50, 58)[1], faint[1] + 50);
    EXPECT_GT(At(target->pixels(), 50, 75)[1], 0);  // wider, too
}

TEST_F(DrawingTest, PrefabFilesAuthorEveryModule) {
    // The JSON names its components by type, so the types are registered before the objects are
    // built.
    RegisterEngineTypes();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "sparks", "components": [
        {"type": "ParticleSystem", "fields": {"randomSeed": 5,
            "main": {"duration": 2, "startLifetime": {"mode": "TwoConstants", "constantMin": 1, "constant": 2},
                     "startColor": {"mode": "Gradient", "gradient": {"colorKeys": [{"time": 0, "color": "#ff8000"}]}},
                     "simulationSpace": "World", "maxParticles": 500},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
            "shape": {"shapeType": "Circle", "radius": 0.5},
            "noise": {"enabled": true, "separateAxes": true, "strengthX": {"mode": "Curve", "constant": 2}},
            "sizeOverLifetime": {"enabled": true, "x": {"mode": "Curve", "curveMultiplier": 3}},
            "textureSheetAnimation": {"enabled": true, "numTilesX": 4, "numTilesY": 2}}},
        {"type": "ParticleSystemRenderer", "fields": {"renderMode": "Stretch", "minParticleSize": 0.01}},
        {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 1, 0]], "width": 0.2}},
        {"type": "Light", "fields": {"color": [1, 0.5, 0], "intensity": 2, "range": 3}},
        {"type": "LensFlare", "fields": {"brightness": 4}}]}]})"),
                              engine.scenes().ActiveScene(), "sparks.prefab");
    auto system = roots[0]->GetComponent<ParticleSystem>();
    EXPECT_EQ(system->main.simulationSpace, SimulationSpace::World);
    // The hex colour's 80 is 128, hence 128 / 255 for green. With one colour key the result is the
    // same at any time, and alpha is 1 as no alpha keys are given.
    EXPECT_EQ(system->main.startColor.gradient.Evaluate(0.3f), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(system->noise.strengthX.constant(), 2.0f);
    // The curve is given by its multiplier alone, without keys, and the multiplier must still be
    // read.
    EXPECT_FLOAT_EQ(system->sizeOverLifetime.xMultiplier(), 3.0f);
    EXPECT_EQ(system->shape.shapeType, ShapeType::Circle);
    engine.RunFrame();
    // The rate over time is 0, so the burst is the sole source, and its 40 particles stay below
    // the limit of 500.
    EXPECT_EQ(system->particleCount(), 40u);
    // The lifetimes are random between the two constants, so the check is on the range and not on
    // single values.
    for (const Particle& p : system->particles()) EXPECT_TRUE(p.lifetime >= 1.0f && p.lifetime <= 2.0f);
    EXPECT_EQ(roots[0]->GetComponent<ParticleSystemRenderer>()->renderMode, ParticleRenderMode::Stretch);
    EXPECT_EQ(roots[0]->GetComponent<LineRenderer>()->positionCount(), 2);
    EXPECT_EQ(roots[0]->GetComponent<Light>()->range, 3.0f);
    EXPECT_EQ(roots[0]->GetComponent<LensFlare>()->brightness, 4.0f);
}

}  // namespace
}  // namespace pulsereel::test
