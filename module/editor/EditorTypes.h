#pragma once
// Registers the editor's content components (slideshow, themes, transitions,
// layers, line followers) under the names scene and prefab files use.

namespace pulsereel {

void RegisterEditorComponents();

}  // namespace pulsereel
