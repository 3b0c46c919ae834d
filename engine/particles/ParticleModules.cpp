/*
 * Ties the particle settings to their names in data: a Describe function pairs a string key with a
 * pointer to the member it fills. ParticleSystem::Describe lists the modules themselves, so the
 * two levels together give paths such as main.duration. No value is set or checked here; defaults
 * come from the member initialisers in the header, and limits such as the cap on maxParticles are
 * applied by the simulation. Renaming a key cuts it off from data written under the old name.
 */
#include "engine/particles/ParticleModules.h"

namespace pulsereel {

void MainModule::Describe(FieldList<MainModule>& f) {
    f.Field("duration", &MainModule::duration);
    f.Field("loop", &MainModule::loop);
    f.Field("prewarm", &MainModule::prewarm);
    // A MinMaxCurve key takes a bare number or an object with a mode, because loading goes through
    // its Traits specialisation; 5 and a full curve both fit here.
    f.Field("startLifetime", &MainModule::startLifetime);
    f.Field("startSpeed", &MainModule::startSpeed);
    f.Field("startSize", &MainModule::startSize);
    f.Field("startRotation", &MainModule::startRotation);
    f.Field("startColor", &MainModule::startColor);
    f.Field("gravityModifier", &MainModule::gravityModifier);
    f.Field("simulationSpace", &MainModule::simulationSpace);
    f.Field("simulationSpeed", &MainModule::simulationSpeed);
    f.Field("maxParticles", &MainModule::maxParticles);
    f.Field("playOnAwake", &MainModule::playOnAwake);
}

void Burst::Describe(FieldList<Burst>& f) {
    f.Field("time", &Burst::time);
    f.Field("count", &Burst::count);
    f.Field("cycleCount", &Burst::cycleCount);
    f.Field("repeatInterval", &Burst::repeatInterval);
    f.Field("probability", &Burst::probability);
}

void EmissionModule::Describe(FieldList<EmissionModule>& f) {
    f.Field("enabled", &EmissionModule::enabled);
    f.Field("rateOverTime", &EmissionModule::rateOverTime);
    // The list elements are Burst records described above, so a new burst setting needs its line
    // there and not here.
    f.Field("bursts", &EmissionModule::bursts);
}

void ShapeModule::Describe(FieldList<ShapeModule>& f) {
    f.Field("enabled", &ShapeModule::enabled);
    f.Field("shapeType", &ShapeModule::shapeType);
    f.Field("radius", &ShapeModule::radius);
    f.Field("radiusThickness", &ShapeModule::radiusThickness);
    f.Field("angle", &ShapeModule::angle);
    f.Field("boxSize", &ShapeModule::boxSize);
    f.Field("randomDirectionAmount", &ShapeModule::randomDirectionAmount);
}

void ColorOverLifetimeModule::Describe(FieldList<ColorOverLifetimeModule>& f) {
    f.Field("enabled", &ColorOverLifetimeModule::enabled);
    f.Field("color", &ColorOverLifetimeModule::color);
}

void SizeOverLifetimeModule::Describe(FieldList<SizeOverLifetimeModule>& f) {
    f.Field("enabled", &SizeOverLifetimeModule::enabled);
    f.Field("separateAxes", &SizeOverLifetimeModule::separateAxes);
    // While separateAxes is false only x is read, and it scales all three axes.
    f.Field("x", &SizeOverLifetimeModule::x);
    f.Field("y", &SizeOverLifetimeModule::y);
    f.Field("z", &SizeOverLifetimeModule::z);
}

void NoiseModule::Describe(FieldList<NoiseModule>& f) {
    f.Field("enabled", &NoiseModule::enabled);
    f.Field("separateAxes", &NoiseModule::separateAxes);
    f.Field("strength", &NoiseModule::strength);
    f.Field("strengthX", &NoiseModule::strengthX);
    f.Field("strengthY", &NoiseModule::strengthY);
    f.Field("strengthZ", &NoiseModule::strengthZ);
    f.Field("frequency", &NoiseModule::frequency);
    f.Field("scrollSpeed", &NoiseModule::scrollSpeed);
    f.Field("octaveCount", &NoiseModule::octaveCount);
    f.Field("damping", &NoiseModule::damping);
}

void TextureSheetAnimationModule::Describe(FieldList<TextureSheetAnimationModule>& f) {
    f.Field("enabled", &TextureSheetAnimationModule::enabled);
    f.Field("numTilesX", &TextureSheetAnimationModule::numTilesX);
    f.Field("numTilesY", &TextureSheetAnimationModule::numTilesY);
    // Unlike the burst key of the same name this is a float, so a fractional number of runs can be
    // given.
    f.Field("cycleCount", &TextureSheetAnimationModule::cycleCount);
    f.Field("randomStartFrame", &TextureSheetAnimationModule::randomStartFrame);
}

}  // namespace pulsereel
