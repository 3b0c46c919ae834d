#pragma once
// The module as the launch leaves it for the editor screen, for tests and
// benchmarks: the persistent objects (export state, ad façade, layers, log
// writer), a memory store, the scene list with the generated screens, and
// helpers that put a template or a theme into the editor's preview directly.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/Sprite.h"

namespace pulsereel::test {

class EditorStage {
public:
    /// Sets up the module on `engine` (which must be current) with its data under `dataFolder`.
    EditorStage(Engine& engine, const std::filesystem::path& dataFolder);

    /// Loads "_PreviewScreen" and runs its first two frames.
    void Open();
    /// A copy of `prefab` under the live template layer, drawing into the preview picture.
    Handle<GameObject> ShowTemplate(ObjectTemplate& prefab);
    /// A copy of the theme on the stage with `photo` in every user-image slot.
    Handle<GameObject> ShowTheme(ObjectTemplate& prefab, const std::shared_ptr<Sprite>& photo);
    /// A copy of the transition on the stage with `photo` in every slot.
    Handle<GameObject> ShowTransition(ObjectTemplate& prefab, const std::shared_ptr<Sprite>& photo);

private:
    Engine& engine_;
};

}  // namespace pulsereel::test
