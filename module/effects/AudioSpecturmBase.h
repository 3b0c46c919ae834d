#pragma once
// The base of every beat-reactive effect: a beat detector on the published
// spectrum value, and the rest/beat cycle all effects share. At rest the
// controlled value drifts toward its rest value; on a beat a short routine, the
// beat ramp, drives it to the beat value and holds it there until the ramp ends.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class AudioSpecturmBase : public Behaviour {
public:
    float bias = 10;           ///< beat threshold compared with the spectrum value
    float timeStep = 0.005f;   ///< seconds that must pass after a beat before the next
    float timeToBeat = 0.025f; ///< beat ramp length, seconds
    float TotalTimeT = 7;      ///< rest step rate, fraction per second

    /// Called on the effect's first frame.
    virtual void OnStart() {}
    /// The base beat step: enter the beat phase. Effects call it first, then restart their ramp.
    virtual void OnBeat();
    /// The beat detector; effects call it once per frame, then rest unless beating.
    virtual void OnUpdate();

    /// Seeds the effect's own random picks, so that two copies of one composition
    /// (the preview's and the video's) pick alike. Unseeded, it draws a seed from
    /// the engine's generator on its first pick.
    void SeedRandom(std::uint32_t seed);

    static void Describe(FieldList<AudioSpecturmBase>& f);

protected:
    void Start() override { OnStart(); }
    /// The generator of this effect's random picks.
    RandomGenerator& Picks();
    void Update() override { OnUpdate(); }

    /// The beat ramp of a float (ends on exact equality) or of a vector or colour
    /// (ends on squared distance below 1e-10). `read` gives the value at the start,
    /// `write` receives each step's value.
    template <class V, class Read, class Write>
    Routine BeatRamp(V target, Read read, Write write);

    bool m_IsBeat = false;  ///< true from a beat until the beat ramp ends

private:
    float m_PreviousAudioValue = 0;
    float m_AudioValue = 0;
    float m_Timer = 0;  ///< seconds since the last beat
    RandomGenerator picks_;
    bool picksSeeded_ = false;
};

namespace beat {
inline bool Reached(float value, float target) { return value == target; }
inline bool Reached(Vector2 value, Vector2 target) { return ApproximatelyEqual(value, target); }
inline bool Reached(Vector3 value, Vector3 target) { return ApproximatelyEqual(value, target); }
inline bool Reached(Color value, Color target) { return ApproximatelyEqual(value, target); }
inline float Interpolate(float a, float b, float s) { return Mathf::Lerp(a, b, s); }
template <class V>
V Interpolate(V a, V b, float s) {
    return Lerp(a, b, s);
}
}  // namespace beat

template <class V, class Read, class Write>
Routine AudioSpecturmBase::BeatRamp(V target, Read read, Write write) {
    V value = read();
    const V start = value;
    float t = 0;
    while (!beat::Reached(value, target)) {
        const float progress = t / timeToBeat;
        value = beat::Interpolate(start, target, progress);
        t += Time::DeltaTime();
        write(value);
        co_await NextFrame();
    }
    m_IsBeat = false;
}

}  // namespace pulsereel
