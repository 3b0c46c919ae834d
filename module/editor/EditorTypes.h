#pragma once
// Registers the editor's components (controller, photos and slideshow, themes,
// transitions, music and text, layers, line followers) under the names scene
// and prefab files use.

namespace pulsereel {

void RegisterEditorComponents();

}  // namespace pulsereel
