#pragma once
// Scenes and the scene manager. The app names its scenes in a scene list (the
// index is the scene number); each scene has a builder that makes its objects.
// Loading is single-mode: every object that is not persistent ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

namespace pulsereel {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    /// The number in the scene list; -1 for the scene of persistent objects.
    int buildIndex() const { return buildIndex_; }
    /// A dormant scene holds object templates: its components never wake or run.
    bool dormant() const { return dormant_; }
    std::vector<Handle<GameObject>> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool dormant_ = false;
    std::vector<GameObject*> roots_;
};

/// Fills a freshly created scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

/// An asynchronous load. It reaches progress 0.9 on the frame after it was asked
/// for, then waits until allowSceneActivation is true; the scene is switched at the
/// end of a frame, after which isDone is true and `completed` is raised.
struct AsyncOperation {
    bool allowSceneActivation = true;
    float progress = 0;
    bool isDone = false;
    Notification<> completed;
};

class SceneManager {
public:
    static constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";

    /// Scene names in number order.
    void SetSceneList(std::vector<std::string> names);
    void SetBuilder(std::string name, SceneBuilder builder);
    /// -1 when the name is not in the list.
    int SceneNumber(std::string_view name) const;

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return persistent_; }
    /// Where object templates live until they are copied into a scene.
    Scene& TemplateScene() { return templates_; }

    /// Switches to the scene at the end of the current frame (at once outside a frame).
    /// An unknown name is logged and changes nothing.
    bool LoadScene(std::string_view name);
    /// Null (logged) for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

private:
    friend class Engine;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;  // null for LoadScene
        bool reported = false;                      // progress 0.9 reached
    };

    explicit SceneManager(class Engine& engine);
    void ProcessPendingLoads();
    void Switch(const std::string& name);

    class Engine& engine_;
    std::vector<std::string> list_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    Scene persistent_{std::string(kPersistentSceneName), -1};
    Scene templates_{"Templates", -1};
    std::unique_ptr<Scene> active_;
    std::vector<PendingLoad> pending_;
};

}  // namespace pulsereel
