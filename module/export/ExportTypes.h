#pragma once
// Registers the export screen's component types for scene and prefab files.

namespace pulsereel {

void RegisterExportComponents();

}  // namespace pulsereel
