/*
 * Evaluates numbers and colours that vary over time or at random, and reads and writes them as
 * data. Curves and gradients both look up their keys through Sample, which blends linearly between
 * the two neighbours of a time. The min-max types choose by mode between a fixed value, a range
 * and keyed values. A curve gets its random number from the caller, while a gradient draws its own
 * from the generator passed in.
 */
#include "engine/particles/ParticleCurves.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace pulsereel {
namespace {

/// The keys around `time` and the blend between them; works on unsorted keys too.
template <class Key, class Blend>
auto Sample(const std::vector<Key>& keys, float time, Blend blend) {
    // The list must not be empty, which both callers check first.
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : keys) {
        // Of several keys at the same time, the last in the list wins here and the first wins
        // below. Two keys at one time therefore make a step: blending runs up to the first and
        // goes on from the last.
        if (key.time <= time && (!before || key.time >= before->time)) before = &key;
        if (key.time >= time && (!after || key.time < after->time)) after = &key;
    }
    // Before the first key or after the last, one neighbour is missing; using the other for both
    // holds the end value.
    if (!before) before = after;
    if (!after) after = before;
    const float span = after->time - before->time;
    // Keys at 0.2 and 0.6 with time 0.3 give a blend of 0.25. A span of zero, on a key or past an
    // end, skips the division.
    const float s = span > 0.0f ? (time - before->time) / span : 0.0f;
    return blend(*before, *after, s);
}

}  // namespace

void Keyframe::Describe(FieldList<Keyframe>& f) {
    f.Field("time", &Keyframe::time);
    f.Field("value", &Keyframe::value);
}

float AnimationCurve::Evaluate(float time) const {
    // With no keys the result is 1, so a curve mode yields just its multiplier.
    if (keys.empty()) return 1.0f;
    return Sample(keys, time, [](const Keyframe& a, const Keyframe& b, float s) { return Mathf::Lerp(a.value, b.value, s); });
}

void AnimationCurve::Describe(FieldList<AnimationCurve>& f) { f.Field("keys", &AnimationCurve::keys); }

MinMaxCurve MinMaxCurve::Between(float low, float high) {
    MinMaxCurve curve(high);
    curve.mode_ = CurveMode::TwoConstants;
    curve.constantMin_ = low;
    return curve;
}

void MinMaxCurve::SetConstant(float value) {
    mode_ = CurveMode::Constant;
    constant_ = value;
}

void MinMaxCurve::SetMultiplier(float value) {
    // In the constant modes this replaces constant_, the upper bound of a range, and leaves
    // constantMin_ alone. In the curve modes it scales the result without touching the keys.
    if (mode_ == CurveMode::Constant || mode_ == CurveMode::TwoConstants)
        constant_ = value;
    else
        curveMultiplier_ = value;
}

float MinMaxCurve::Evaluate(float time, float random) const {
    switch (mode_) {
        case CurveMode::Constant: return constant_;
        case CurveMode::Curve: return curveMax_.Evaluate(time) * curveMultiplier_;
        // Bounds 2 and 6 with random 0.25 give 3.
        case CurveMode::TwoConstants: return Mathf::Lerp(constantMin_, constant_, random);
        case CurveMode::TwoCurves:
            // Both curves are read at the same time and blended by random, so a caller that keeps
            // its random number follows one steady path between them.
            return Mathf::Lerp(curveMin_.Evaluate(time), curveMax_.Evaluate(time), random) * curveMultiplier_;
    }
    return constant_;
}

void MinMaxCurve::Describe(FieldList<MinMaxCurve>& f) {
    f.Field("mode", &MinMaxCurve::mode_);
    f.Field("constant", &MinMaxCurve::constant_);
    f.Field("constantMin", &MinMaxCurve::constantMin_);
    f.Field("curveMultiplier", &MinMaxCurve::curveMultiplier_);
    // The key "curve" holds the upper curve, which is also the one that the single-curve mode
    // reads.
    f.Field("curve", &MinMaxCurve::curveMax_);
    f.Field("curveMin", &MinMaxCurve::curveMin_);
}

void GradientColorKey::Describe(FieldList<GradientColorKey>& f) {
    f.Field("time", &GradientColorKey::time);
    f.Field("color", &GradientColorKey::color);
}

Color Gradient::Evaluate(float time) const {
    if (colorKeys.empty()) return Color::White();
    return Sample(colorKeys, time,
                  [](const GradientColorKey& a, const GradientColorKey& b, float s) { return Lerp(a.color, b.color, s); });
}

bool Gradient::IsConstant() const {
    // An empty list counts as constant without front() being called, which agrees with Evaluate
    // returning white for it.
    return std::all_of(colorKeys.begin(), colorKeys.end(),
                       [&](const GradientColorKey& key) { return key.color == colorKeys.front().color; });
}

void Gradient::Describe(FieldList<Gradient>& f) { f.Field("colorKeys", &Gradient::colorKeys); }

Color MinMaxGradient::Pick(RandomGenerator& random) const {
    switch (mode) {
        // A fixed colour takes no number from the generator; the other two modes take one for each
        // pick, so changing the mode shifts later draws.
        case GradientMode::Color: return color;
        case GradientMode::TwoColors: return Lerp(colorMin, color, random.NextFloat());
        case GradientMode::Gradient: return gradient.Evaluate(random.NextFloat());
    }
    return color;
}

void MinMaxGradient::Describe(FieldList<MinMaxGradient>& f) {
    f.Field("mode", &MinMaxGradient::mode);
    f.Field("color", &MinMaxGradient::color);
    f.Field("colorMin", &MinMaxGradient::colorMin);
    f.Field("gradient", &MinMaxGradient::gradient);
}

namespace reflection {

void Traits<MinMaxCurve>::Load(void* v, const nlohmann::json& j, const LoadContext& context) {
    auto& curve = *static_cast<MinMaxCurve*>(v);
    // A bare number is shorthand for a constant curve; the other members keep their values.
    if (j.is_number()) {
        curve.SetConstant(ReadFloat(j));
        return;
    }
    if (!j.is_object()) Mismatch("a number or a curve object", j);
    LoadRecord(RecordTypeOf<MinMaxCurve>(), v, j, context);
}

nlohmann::json Traits<MinMaxCurve>::Save(const void* v, const SaveContext& context) {
    const auto& curve = *static_cast<const MinMaxCurve*>(v);
    // A constant is written as the bare number that Load accepts, so range bounds and curves left
    // from another mode are not saved.
    if (curve.mode() == CurveMode::Constant) return curve.constant();
    return SaveRecord(RecordTypeOf<MinMaxCurve>(), v, context);
}

}  // namespace reflection
}  // namespace pulsereel
