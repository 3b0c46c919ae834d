#pragma once
// Registers the beat-reactive effects under the names scene and prefab files use.

namespace pulsereel {

void RegisterEffectComponents();

}  // namespace pulsereel
