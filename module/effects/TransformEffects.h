#pragma once
// Beat-reactive effects that move their own object (local values): scale
// pulse, vertical lift, spin speed and vibration.

#include <array>

#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel {

/// Which axes the scale ramp writes; the others stay at rest during a beat.
enum class Axiss : std::int32_t { All = 0, x = 1, y = 2, z = 3 };
inline std::array<EnumEntry<Axiss>, 4> EnumEntries(Axiss) {
    return {{{"All", Axiss::All}, {"x", Axiss::x}, {"y", Axiss::y}, {"z", Axiss::z}}};
}

/// Pulses the local scale.
class AudioSyncWithGivenAxis final : public AudioSpecturmBase {
public:
    Vector3 max{1.01f, 1.01f, 1.01f};  ///< beat scale
    Vector3 min{1, 1, 1};              ///< rest scale
    Axiss axiss = Axiss::All;          ///< axes the beat ramp writes
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithGivenAxis>& f);

private:
    Routine MoveToScale(Vector3 _target);
};

/// Lifts the local y.
class AudioSyncWithGivenPos final : public AudioSpecturmBase {
public:
    float max = 0;  ///< beat local y
    float min = 0;  ///< rest local y
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithGivenPos>& f);

private:
    Routine MoveToPosition(float _target);
};

/// Spins about the local z, faster on beats.
class AudioSyncWithRotation final : public AudioSpecturmBase {
public:
    float max = 0;                ///< beat spin speed, degrees per second
    float min = 0;                ///< rest spin speed, degrees per second
    float defaultPos = 0;         ///< current spin speed, degrees per second
    bool isInvertRotate = false;  ///< spin the negative way
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithRotation>& f);

private:
    Routine RotationSpeed(float _target);
};

/// Vibrates around the position it had on its first frame, harder on beats.
class AudioSyncWithRandomLocalPos final : public AudioSpecturmBase {
public:
    float max = 10;  ///< beat vibration radius
    float min = 0;   ///< rest vibration radius
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithRandomLocalPos>& f);

private:
    Routine ObjectVibration(float _target);

    float scaleQty = 0;  ///< current vibration radius
    Vector3 currPos;     ///< vibration centre
};

}  // namespace pulsereel
