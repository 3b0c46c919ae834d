#pragma once
// The engine runtime: owns every scene object, the clock, the scenes, the
// routines and the queues, and runs frames.
//
// One frame, in this order:
//   1. the clock advances; FrameStart systems run (the audio mix catches up)
//   2. work posted from other threads, then host messages, are delivered
//   3. Start of every component that has not started yet (also those added in 2
//      or by another Start)
//   4. Update of every started, active and enabled component
//   5. routines resume (those whose wait is over; none started this frame)
//   6. LateUpdate
//   7. Animate systems (animators, tweens)
//   8. Render systems (cameras draw)
//   9. the interface draw pass: OnGUI of every component, then Interface systems
//  10. Commit systems (the recorder takes the frame)
//  11. deferred destroys, then a pending scene switch
// A component added during steps 4 to 11 starts at step 3 of the next frame.
// An exception escaping a callback is logged with its object and type, and the
// frame goes on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/HostMessages.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace pulsereel {

class Behaviour;
class Component;
class GameObject;
class Object;

struct EngineSettings {
    ClockMode clockMode = ClockMode::Offline;
    double frameRate = 30.0;            ///< offline frames per second
    std::uint64_t randomSeed = 1;       ///< seeds Random
    int screenWidth = 720;              ///< pixels
    int screenHeight = 1280;            ///< pixels
    /// False when nothing shows the screen (a headless export): cameras drawing onto it
    /// and the overlay interface are skipped; off-screen pictures are drawn as ever.
    bool drawScreen = true;
    /// True: polling an unfinished async request waits for it, so an offline run is
    /// the same however fast the workers are (exports); false: polls return at once.
    bool waitForRequests = false;
};

enum class FramePhase { FrameStart, Animate, Render, Interface, Commit };

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    const EngineSettings& settings() const { return settings_; }
    /// Ends every object (OnDisable, OnDestroy) and routine.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process; throws std::logic_error when there is none.
    static Engine& Current();
    static bool HasCurrent();

    void RunFrame();
    void RunFrames(int count);
    /// Runs frames until `done` holds (checked before each frame) or `maxFrames` ran.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    bool InFrame() const { return inFrame_; }

    TimeState& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    HostMessages& hostMessages() { return hostMessages_; }
    RandomGenerator& random() { return random_; }
    ScreenState& screen() { return screen_; }

    using SystemId = std::uint64_t;
    /// A step that engine parts (audio, animators, cameras, recorder) run every frame.
    SystemId AddSystem(FramePhase phase, std::function<void()> step);
    void RemoveSystem(SystemId id);

    /// The engine's one T (audio, rendering...), made on first use as T(Engine&) and
    /// ended, in reverse order of making, after every object.
    template <class T>
    T& Service();

    /// Delivers OnApplicationPause / OnApplicationFocus to every live component.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);

    // Object lifetime (the free functions below are the public face).
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject& object);
    /// Every live object of the loaded scenes, in hierarchy order.
    void ForEachGameObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    std::size_t GameObjectCount() const { return store_.size(); }
    /// Changes whenever the scene tree changes shape: an object made, destroyed,
    /// reparented, reordered among its siblings or (de)activated in the hierarchy, a
    /// component added or removed, a scene switched. Enabled flags and field values
    /// are not counted. Lists gathered from a walk of the tree stay valid while it holds.
    std::uint64_t structureVersion() const { return structureVersion_; }

    /// While a batch is open, Awake and OnEnable of new components wait; closing the
    /// outermost batch runs them in creation order (scene loads and copies use this,
    /// so every object of the batch exists before the first Awake).
    void BeginAwakeBatch();
    void EndAwakeBatch();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class Transform;

    GameObject& AddGameObject(std::unique_ptr<GameObject> object);
    void StructureChanged() { ++structureVersion_; }
    void OnComponentAttached(Component& component);
    void Awaken(Component& component);
    void ActivationChanged(GameObject& object, bool nowActive);
    void Enable(Behaviour& behaviour);
    void Disable(Behaviour& behaviour);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroySceneObjects(Scene& scene);
    void RunPendingStarts();
    void RunSystems(FramePhase phase);
    void CompactBehaviours();
    template <class Call>
    void Protected(Component& component, const char* callback, Call&& call);

    static Engine* current_;

    EngineSettings settings_;
    TimeState time_;
    RandomGenerator random_;
    ScreenState screen_;
    MainThreadQueue mainThread_;
    HostMessages hostMessages_;
    RoutineScheduler routines_;
    SceneManager scenes_;

    std::vector<std::unique_ptr<GameObject>> store_;
    std::vector<Behaviour*> behaviours_;       // update order; null where destroyed
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> awakeBatch_;
    int awakeBatchDepth_ = 0;
    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void()> step;
    };
    std::vector<System> systems_;
    SystemId nextSystemId_ = 1;
    bool inFrame_ = false;
    std::uint64_t structureVersion_ = 1;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
};

template <class T>
T& Engine::Service() {
    for (auto& [type, service] : services_)
        if (type == std::type_index(typeid(T))) return *static_cast<T*>(service.get());
    auto made = std::make_shared<T>(*this);
    T& service = *made;
    services_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return service;
}

/// Ends the object at the end of the frame (a GameObject with all it holds).
void Destroy(Object* object);
template <class T>
void Destroy(const Handle<T>& handle) {
    Destroy(static_cast<Object*>(handle.Get()));
}
/// Ends the object now.
void DestroyImmediate(Object* object);
template <class T>
void DestroyImmediate(const Handle<T>& handle) {
    DestroyImmediate(static_cast<Object*>(handle.Get()));
}
/// Keeps a root object (and everything below it) across scene changes.
void DontDestroyOnLoad(GameObject& object);

/// The first component of type T on an active object of the loaded scenes.
template <class T>
Handle<T> FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<Handle<T>> FindObjectsOfType(bool includeInactive = false);

}  // namespace pulsereel

#include "engine/core/GameObject.h"

namespace pulsereel {

template <class T>
std::vector<Handle<T>> FindObjectsOfType(bool includeInactive) {
    std::vector<Handle<T>> found;
    Engine::Current().ForEachGameObject(
        [&](GameObject& object) {
            for (const auto& component : object.components())
                if (auto* match = dynamic_cast<T*>(component.get())) found.emplace_back(match);
        },
        includeInactive);
    return found;
}

template <class T>
Handle<T> FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? Handle<T>() : all.front();
}

}  // namespace pulsereel
