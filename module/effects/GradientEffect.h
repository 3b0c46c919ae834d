#pragma once
// The beat gradient effect: drives the offset, the two-axis offset and the
// rotation of the UI gradient on its own object, each with its own rest value,
// beat value and beat ramp. Rotation either swings the angle (Inherent) or
// raises a spin speed that turns the gradient all the time (BySpeed).

#include <array>

#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel {

class UiGradient;

/// How rotation reacts to beats.
enum class RotationType : std::int32_t { BySpeed = 0, Inherent = 1 };
inline std::array<EnumEntry<RotationType>, 2> EnumEntries(RotationType) {
    return {{{"BySpeed", RotationType::BySpeed}, {"Inherent", RotationType::Inherent}}};
}

class AudioSyncWithGradiant final : public AudioSpecturmBase {
public:
    bool IsSynchronizeOffset = false;                    ///< drive the offset
    bool IsSynchronizeVerticleHorizontalOffset = false;  ///< drive the two-axis offset
    bool IsSynchronizeRotation = false;                  ///< drive the rotation
    bool IsSynchronizeTwoColor = false;                  ///< carried from configurators; unused
    bool IsSynchronizeFourColor = false;                 ///< carried from configurators; unused
    float maxGradiant = 0;                               ///< beat offset
    float minGradiant = 0;                               ///< rest offset
    Vector2 maxVhOffset;                                 ///< beat two-axis offset
    Vector2 minVgOffset;                                 ///< rest two-axis offset
    RotationType rotatinType = RotationType::BySpeed;    ///< how rotation reacts
    float gradiantRotateMax = 0;  ///< beat spin speed (degrees per second) or angle (degrees)
    float gradiantRotateMin = 0;  ///< rest spin speed or angle
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithGradiant>& f);

private:
    Routine UIGradientOffset(float _target);
    Routine UIGradientVerticleAndHorizontalOffset(Vector2 _target);
    Routine UIGradientRotation(float _target);
    void Spin();

    float current = 0;        ///< current spin speed, degrees per second (BySpeed)
    float rotaionVal = -180;  ///< angle the spin wraps to, degrees
    Handle<UiGradient> gradient_;
};

}  // namespace pulsereel
