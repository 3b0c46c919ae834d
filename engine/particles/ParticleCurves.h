#pragma once
// The value types particle settings are made of: a curve over 0..1 (keyframes
// joined linearly), a colour gradient, and the curve-or-constant and
// colour-or-gradient settings built on them.
//
// A curve-or-constant setting (MinMaxCurve) keeps its constant whatever its
// mode: readers that want one number read constant(); writing a number makes
// the setting a plain constant, replacing any curve. In data it is a number
// (a constant) or an object: {"mode": "Curve", "curve": [{"time": 0, "value": 1},
// {"time": 1, "value": 0}], "curveMultiplier": 2}.

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class RandomGenerator;

struct Keyframe {
    float time = 0.0f;   ///< 0..1 along the curve; default 0
    float value = 0.0f;  ///< default 0
    static void Describe(FieldList<Keyframe>& f);
};

/// Keyframes joined linearly; flat before the first and after the last. No keys reads 1.
struct AnimationCurve {
    std::vector<Keyframe> keys;  ///< in time order (sorted when evaluated out of order too)

    float Evaluate(float time) const;
    static AnimationCurve Linear(float from, float to) { return {{{0.0f, from}, {1.0f, to}}}; }
    static void Describe(FieldList<AnimationCurve>& f);
};

enum class CurveMode { Constant, Curve, TwoConstants, TwoCurves };

inline std::array<EnumEntry<CurveMode>, 4> EnumEntries(CurveMode) {
    return {{{"Constant", CurveMode::Constant}, {"Curve", CurveMode::Curve}, {"TwoConstants", CurveMode::TwoConstants},
             {"TwoCurves", CurveMode::TwoCurves}}};
}

class MinMaxCurve {
public:
    MinMaxCurve() = default;
    /// A plain constant.
    MinMaxCurve(float value) : constant_(value) {}  // NOLINT(google-explicit-constructor): settings read like numbers
    MinMaxCurve(float multiplier, AnimationCurve curve)
        : mode_(CurveMode::Curve), curveMultiplier_(multiplier), curveMax_(std::move(curve)) {}
    static MinMaxCurve Between(float low, float high);

    CurveMode mode() const { return mode_; }
    /// The constant, whatever the mode (a curve keeps the constant it was authored with).
    float constant() const { return constant_; }
    /// Makes the setting the plain constant `value`, replacing any curve.
    void SetConstant(float value);
    MinMaxCurve& operator=(float value) {
        SetConstant(value);
        return *this;
    }

    /// The scale of the curves; in the constant modes the constant itself.
    float multiplier() const { return mode_ == CurveMode::Constant || mode_ == CurveMode::TwoConstants ? constant_ : curveMultiplier_; }
    /// Scales the curves; in the constant modes sets the constant (keeping the mode).
    void SetMultiplier(float value);

    /// The value at `time` (0..1) for a particle whose random pick is `random` (0..1).
    float Evaluate(float time, float random = 1.0f) const;

    static void Describe(FieldList<MinMaxCurve>& f);

private:
    CurveMode mode_ = CurveMode::Constant;
    float constant_ = 0.0f;         // the constant; the high end between two
    float constantMin_ = 0.0f;      // the low end between two
    float curveMultiplier_ = 1.0f;  // scales both curves
    AnimationCurve curveMax_;       // the curve; the high one between two
    AnimationCurve curveMin_;       // the low curve between two
};

struct GradientColorKey {
    float time = 0.0f;                ///< 0..1; default 0
    Color color = Color::White();     ///< straight alpha; default white
    static void Describe(FieldList<GradientColorKey>& f);
};

/// Colour keys blended linearly (alpha too); flat outside them. No keys reads white.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;  ///< in time order

    Color Evaluate(float time) const;
    bool IsConstant() const;
    static Gradient Between(Color from, Color to) { return {{{0.0f, from}, {1.0f, to}}}; }
    static void Describe(FieldList<Gradient>& f);
};

enum class GradientMode { Color, TwoColors, Gradient };

inline std::array<EnumEntry<GradientMode>, 3> EnumEntries(GradientMode) {
    return {{{"Color", GradientMode::Color}, {"TwoColors", GradientMode::TwoColors}, {"Gradient", GradientMode::Gradient}}};
}

/// A start colour: one colour, a random blend between two, or a random point of a gradient.
struct MinMaxGradient {
    GradientMode mode = GradientMode::Color;  ///< default Color
    Color color = Color::White();             ///< the colour; one end between two; default white
    Color colorMin = Color::White();          ///< the other end between two; default white
    Gradient gradient;                        ///< sampled at random in Gradient mode

    Color Pick(RandomGenerator& random) const;
    static void Describe(FieldList<MinMaxGradient>& f);
};

namespace reflection {

/// A number is a constant; an object gives the mode and its curves.
template <>
struct Traits<MinMaxCurve> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Name() { return "curve or constant"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context);
    static nlohmann::json Save(const void* v, const SaveContext& context);
    static void Copy(void* d, const void* s, const CopyContext&) { *static_cast<MinMaxCurve*>(d) = *static_cast<const MinMaxCurve*>(s); }
};

}  // namespace reflection
}  // namespace pulsereel
