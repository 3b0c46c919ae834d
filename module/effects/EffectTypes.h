#pragma once
// Registers the beat-reactive effects, their configurators and the effect
// registry under the names scene and prefab files use.

namespace pulsereel {

void RegisterEffectComponents();

}  // namespace pulsereel
