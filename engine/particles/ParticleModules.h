#pragma once
// The settings of a particle system, grouped into modules the way effects and
// data name them: main, emission, shape, colour over lifetime, size over
// lifetime, noise and texture-sheet animation. Plain records, authored in
// prefab files under the module names ("main", "emission", ...).
//
// The scene is a 2D composition in the xy plane: a cone opens along local +y,
// circles and edges lie in the xy plane, spheres and boxes fill 3D space.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/particles/ParticleCurves.h"

namespace pulsereel {

enum class SimulationSpace { Local, World };

inline std::array<EnumEntry<SimulationSpace>, 2> EnumEntries(SimulationSpace) {
    return {{{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}}};
}

struct MainModule {
    float duration = 5.0f;                  ///< seconds of one cycle; default 5
    bool loop = true;                       ///< start again after `duration`; default true
    bool prewarm = false;                   ///< a looping system starts as if one cycle had run; default false
    MinMaxCurve startLifetime = 5.0f;       ///< seconds; default 5
    MinMaxCurve startSpeed = 5.0f;          ///< world units per second along the shape's direction; default 5
    MinMaxCurve startSize = 1.0f;           ///< world units; default 1
    MinMaxCurve startRotation = 0.0f;       ///< degrees, counter-clockwise; default 0
    MinMaxGradient startColor;              ///< default white
    MinMaxCurve gravityModifier = 0.0f;     ///< times 9.81 units/s² downwards; default 0
    SimulationSpace simulationSpace = SimulationSpace::Local;  ///< default Local
    float simulationSpeed = 1.0f;           ///< multiplies scaled time; 0 freezes the system; default 1
    std::int32_t maxParticles = 1000;       ///< live particles at most (capped by kMaxParticles); default 1000
    bool playOnAwake = true;                ///< plays when the object wakes; default true
    static void Describe(FieldList<MainModule>& f);
};

struct Burst {
    float time = 0.0f;              ///< seconds into the cycle; default 0
    std::int32_t count = 30;        ///< particles per cycle of the burst; default 30
    std::int32_t cycleCount = 1;    ///< times it fires (0: every `repeatInterval` for ever); default 1
    float repeatInterval = 0.01f;   ///< seconds between its cycles; default 0.01
    float probability = 1.0f;       ///< chance that a cycle fires; default 1
    static void Describe(FieldList<Burst>& f);
};

struct EmissionModule {
    bool enabled = true;                 ///< default true
    MinMaxCurve rateOverTime = 10.0f;    ///< particles per second, over the cycle's 0..1; default 10
    std::vector<Burst> bursts;           ///< default none
    static void Describe(FieldList<EmissionModule>& f);
};

enum class ShapeType { Point, Circle, Sphere, Cone, Box, Edge };

inline std::array<EnumEntry<ShapeType>, 6> EnumEntries(ShapeType) {
    return {{{"Point", ShapeType::Point}, {"Circle", ShapeType::Circle}, {"Sphere", ShapeType::Sphere},
             {"Cone", ShapeType::Cone}, {"Box", ShapeType::Box}, {"Edge", ShapeType::Edge}}};
}

struct ShapeModule {
    bool enabled = true;                   ///< false: every particle starts at the centre going up; default true
    ShapeType shapeType = ShapeType::Cone; ///< default Cone
    float radius = 1.0f;                   ///< circle, sphere and cone base radius; half the edge; world units; default 1
    float radiusThickness = 1.0f;          ///< 1: anywhere inside; 0: on the rim only; default 1
    float angle = 25.0f;                   ///< cone half-angle in degrees (0..90); default 25
    Vector3 boxSize{1.0f, 1.0f, 1.0f};     ///< box extent, world units; default (1, 1, 1)
    float randomDirectionAmount = 0.0f;    ///< 0 shape's direction .. 1 a random one; default 0
    static void Describe(FieldList<ShapeModule>& f);
};

struct ColorOverLifetimeModule {
    bool enabled = false;  ///< default false
    Gradient color;        ///< multiplied over the start colour along the lifetime; default white
    static void Describe(FieldList<ColorOverLifetimeModule>& f);
};

/// Size along the lifetime: `x` alone scales the whole particle; with separate axes
/// x, y and z scale their axes. Each curve's multiplier is what effects drive.
struct SizeOverLifetimeModule {
    bool enabled = false;                          ///< default false
    bool separateAxes = false;                     ///< default false
    MinMaxCurve x = MinMaxCurve(1.0f, AnimationCurve::Linear(1.0f, 1.0f));  ///< (the whole size without separate axes); default 1
    MinMaxCurve y = MinMaxCurve(1.0f, AnimationCurve::Linear(1.0f, 1.0f));  ///< default 1
    MinMaxCurve z = MinMaxCurve(1.0f, AnimationCurve::Linear(1.0f, 1.0f));  ///< default 1

    float xMultiplier() const { return x.multiplier(); }
    float yMultiplier() const { return y.multiplier(); }
    float zMultiplier() const { return z.multiplier(); }
    void SetXMultiplier(float value) { x.SetMultiplier(value); }
    void SetYMultiplier(float value) { y.SetMultiplier(value); }
    void SetZMultiplier(float value) { z.SetMultiplier(value); }
    static void Describe(FieldList<SizeOverLifetimeModule>& f);
};

struct NoiseModule {
    bool enabled = false;              ///< default false
    bool separateAxes = false;         ///< per-axis strengths instead of one; default false
    MinMaxCurve strength = 1.0f;       ///< world units per second of push, over the lifetime; default 1
    MinMaxCurve strengthX = 1.0f;      ///< with separate axes; default 1
    MinMaxCurve strengthY = 1.0f;      ///< with separate axes; default 1
    MinMaxCurve strengthZ = 1.0f;      ///< with separate axes; default 1
    float frequency = 0.5f;            ///< field cells per world unit; default 0.5
    float scrollSpeed = 0.0f;          ///< how fast the field changes, cells per second; default 0
    std::int32_t octaveCount = 1;      ///< layers of finer detail, 1..kMaxNoiseOctaves; default 1
    bool damping = true;               ///< the push scales with the frequency, so a zoomed field looks alike; default true
    static void Describe(FieldList<NoiseModule>& f);
};

/// A sprite sheet of numTilesX x numTilesY frames, read left to right, top to bottom.
struct TextureSheetAnimationModule {
    bool enabled = false;            ///< default false
    std::int32_t numTilesX = 1;      ///< default 1
    std::int32_t numTilesY = 1;      ///< default 1
    float cycleCount = 1.0f;         ///< runs through the sheet this often per lifetime; default 1
    bool randomStartFrame = false;   ///< each particle starts on a random frame; default false
    static void Describe(FieldList<TextureSheetAnimationModule>& f);
};

}  // namespace pulsereel
