#pragma once
// Where the engine's own component types and asset loaders are registered, so
// scene files, prefabs and copies can name them. Data declares it because
// loading needs it; engine/EngineTypes.cpp, above every part, defines it, so no
// part includes a part above it. Module types register themselves in the module.

namespace pulsereel {

/// Registers Transform's fields, the engine's components and the loaders for
/// prefabs, pictures (textures and sprites), materials, fonts, audio clips and
/// mixers. Idempotent; loading any asset calls it first.
void RegisterEngineTypes();

}  // namespace pulsereel
