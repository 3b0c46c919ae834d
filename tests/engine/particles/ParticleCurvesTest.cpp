// Curves, gradients and the curve-or-constant setting's reading and writing rule.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/particles/ParticleModules.h"

namespace pulsereel {
namespace {

TEST(ParticleCurves, CurvesAndGradientsBlendBetweenKeysAndStayFlatOutside) {
    const AnimationCurve curve{{{0.2f, 1.0f}, {0.6f, 3.0f}}};
    // Before the first key its value holds. At 0.4, halfway from 0.2 to 0.6, the curve gives 1 +
    // 0.5 * 2 = 2.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.4f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 3.0f);
    // A curve without keys evaluates to 1, so it leaves alone what it multiplies.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 1.0f);
    // Keys may come in any order. Sorted, this curve falls from 4 at time 0 to 0 at time 1, so
    // 0.25 gives 3.
    const AnimationCurve unsorted{{{1.0f, 0.0f}, {0.0f, 4.0f}}};
    EXPECT_FLOAT_EQ(unsorted.Evaluate(0.25f), 3.0f);

    const Gradient fade = Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 0});
    EXPECT_EQ(fade.Evaluate(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(fade.Evaluate(2.0f), (Color{0, 0, 1, 0}));
    EXPECT_FALSE(fade.IsConstant());
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
}

TEST(ParticleCurves, ACurveReadsAsItsConstantAndBecomesAConstantWhenWritten) {
    NoiseModule noise;
    // One setting arrives as an object and the other as a plain number; both forms must load into
    // the same type. In the object the constant stands beside the curve.
    LoadRecord(noise, nlohmann::json::parse(R"({"strength": {"mode": "Curve", "constant": 0.75, "curveMultiplier": 2,
        "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}, "strengthX": 3})"));
    EXPECT_EQ(noise.strength.mode(), CurveMode::Curve);
    EXPECT_FLOAT_EQ(noise.strength.constant(), 0.75f);
    // The curve gives 0.5 at half time, times the multiplier 2 makes 1.0; the stored constant of
    // 0.75 plays no part.
    EXPECT_FLOAT_EQ(noise.strength.Evaluate(0.5f), 1.0f);  // the curve still drives the particles
    EXPECT_EQ(noise.strengthX.mode(), CurveMode::Constant);
    EXPECT_FLOAT_EQ(noise.strengthX.constant(), 3.0f);

    // Reads the constant 0.75, doubles it and assigns a plain number, which replaces the curve as
    // a whole.
    noise.strength = noise.strength.constant() * 2.0f;
    EXPECT_EQ(noise.strength.mode(), CurveMode::Constant);
    EXPECT_FLOAT_EQ(noise.strength.constant(), 1.5f);
    EXPECT_FLOAT_EQ(noise.strength.Evaluate(0.0f), 1.5f);
    EXPECT_EQ(SaveRecord(noise)["strength"], 1.5f);  // saved as a plain number again
}

TEST(ParticleCurves, MultipliersScaleCurvesAndAreTheConstantOfAConstant) {
    SizeOverLifetimeModule size;
    size.x = MinMaxCurve(1.0f, AnimationCurve::Linear(1.0f, 0.0f));
    // The new multiplier replaces the 1 given above: the falling curve is 0.5 at half time, times
    // 3 makes 1.5.
    size.SetXMultiplier(3.0f);
    EXPECT_EQ(size.x.mode(), CurveMode::Curve);
    EXPECT_FLOAT_EQ(size.x.Evaluate(0.5f), 1.5f);
    size.y = 2.0f;
    // On a constant the multiplier is the value itself, so the result is 5, not 2 * 5.
    size.SetYMultiplier(5.0f);
    EXPECT_FLOAT_EQ(size.yMultiplier(), 5.0f);
    EXPECT_FLOAT_EQ(size.y.Evaluate(0.9f), 5.0f);

    const MinMaxCurve between = MinMaxCurve::Between(2.0f, 4.0f);
    EXPECT_FLOAT_EQ(between.Evaluate(0.0f, 0.0f), 2.0f);
    // The second argument is the share of the way between the two limits: 2 + 0.5 * (4 - 2) = 3.
    EXPECT_FLOAT_EQ(between.Evaluate(0.0f, 0.5f), 3.0f);
}

TEST(ParticleCurves, StartColoursPickFromTheirMode) {
    RandomGenerator random(3);
    MinMaxGradient color;
    color.color = {1, 0, 0, 1};
    EXPECT_EQ(color.Pick(random), (Color{1, 0, 0, 1}));
    color.mode = GradientMode::TwoColors;
    color.colorMin = {0, 0, 1, 1};
    for (int i = 0; i < 20; ++i) {
        const Color c = color.Pick(random);
        // A mix of pure red and pure blue keeps r + b at 1 whatever share was drawn, so the check
        // holds for random picks.
        EXPECT_NEAR(c.r + c.b, 1.0f, 1e-5f);
        EXPECT_EQ(c.g, 0.0f);
    }
}

TEST(ParticleCurves, BadValuesInDataAreNamedErrors) {
    MainModule main;
    EXPECT_THROW(LoadRecord(main, nlohmann::json::parse(R"({"startSize": "big"})")), DataError);
    EXPECT_THROW(LoadRecord(main, nlohmann::json::parse(R"({"startSize": {"mode": "Wavy"}})")), DataError);
    // The misspelt key is deliberate: an unknown name must be refused, not skipped.
    EXPECT_THROW(LoadRecord(main, nlohmann::json::parse(R"({"startSize": {"constnat": 1}})")), DataError);
}

}  // namespace
}  // namespace pulsereel
