#pragma once
// Registers every component type of the module under the names its scene and
// prefab files use. Called once at start-up by the host program and by tests.

namespace pulsereel {

void RegisterModuleComponents();

}  // namespace pulsereel
