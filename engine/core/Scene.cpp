/*
 * Swaps the active scene for another one by name. A request is checked against the scene list,
 * then either carried out at once (LoadScene outside a frame) or queued in pending_, which
 * ProcessPendingLoads works through with at most one switch per call. Switch ends the old scene's
 * objects, installs a new Scene and runs the builder registered under its name.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pulsereel {

std::vector<Handle<GameObject>> Scene::GetRootGameObjects() const {
    return {roots_.begin(), roots_.end()};
}

// An empty scene stands in from the start, so ActiveScene has one to return before the first load.
SceneManager::SceneManager(Engine& engine) : engine_(engine), active_(std::make_unique<Scene>("Untitled", -1)) {
    templates_.dormant_ = true;
}

void SceneManager::SetSceneList(std::vector<std::string> names) { list_ = std::move(names); }

void SceneManager::SetBuilder(std::string name, SceneBuilder builder) {
    for (auto& [existing, current] : builders_)
        if (existing == name) {
            current = std::move(builder);
            return;
        }
    builders_.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::SceneNumber(std::string_view name) const {
    const auto it = std::find(list_.begin(), list_.end(), name);
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

bool SceneManager::LoadScene(std::string_view name) {
    if (SceneNumber(name) < 0) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: it is not in the scene list");
        return false;
    }
    if (!engine_.InFrame()) {
        Switch(std::string(name));
        return true;
    }
    // With no operation to report to, the load is queued as already reported; the progress step
    // below would dereference the null pointer.
    pending_.push_back({std::string(name), nullptr, true});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (SceneNumber(name) < 0) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: it is not in the scene list");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), operation, false});
    return operation;
}

void SceneManager::ProcessPendingLoads() {
    // One switch per frame at most; a later request waits for the next frame.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        PendingLoad& load = pending_[i];
        // The first pass only reports progress, so an asynchronous load is switched on the next
        // call at the earliest.
        if (!load.reported) {
            load.reported = true;
            load.operation->progress = 0.9f;
            continue;
        }
        // A held load stays queued without blocking those behind it: if the first is held and the
        // second is ready, the second is switched.
        if (load.operation && !load.operation->allowSceneActivation) continue;
        // Taken out of the queue before the switch, because a builder may call LoadSceneAsync,
        // which appends to pending_ and can invalidate the reference.
        PendingLoad ready = std::move(load);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        Switch(ready.name);
        if (ready.operation) {
            // Both fields are set before the notification, so its handlers see a finished load.
            // This also happens when the scene had no builder or its builder failed.
            ready.operation->progress = 1.0f;
            ready.operation->isDone = true;
            ready.operation->completed.Raise();
        }
        return;
    }
}

void SceneManager::Switch(const std::string& name) {
    // The old objects end while their Scene still exists. The assignment below then frees it, and
    // references obtained from ActiveScene become invalid.
    engine_.DestroySceneObjects(*active_);
    active_ = std::make_unique<Scene>(name, SceneNumber(name));
    engine_.StructureChanged();
    const auto builder = std::find_if(builders_.begin(), builders_.end(), [&](const auto& b) { return b.first == name; });
    if (builder == builders_.end()) {
        Log::Warning("Scene '" + name + "' has no content; it starts empty");
        return;
    }
    engine_.BeginAwakeBatch();
    // Catching the error here lets the awake batch be closed; objects built before the failure are
    // not removed.
    try {
        builder->second(*active_);
    } catch (const std::exception& error) {
        Log::Error("Scene '" + name + "' failed to build: " + error.what());
    }
    engine_.EndAwakeBatch();
}

}  // namespace pulsereel
