/*
 * Drives scene objects through their whole life: attaching a component leads to Awaken, Enable, a
 * queued Start, the per-frame callbacks, then Disable and destruction. The behaviours_ list is
 * shared by all of these: destroying a component only nulls its slot, so loops running by index
 * keep their place, and RunFrame closes the gaps at its end. Callbacks may create or destroy
 * objects, so pending work is kept as ObjectIds and looked up again when its turn comes. A
 * std::exception from a lifecycle callback or a system is logged and the frame goes on.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AsyncRequest.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pulsereel {

Engine* Engine::current_ = nullptr;

// Members are built in declaration order: time_ exists before routines_ receives it, but store_
// and behaviours_ do not exist yet while scenes_ is built, so the SceneManager constructor must
// not create objects.
Engine::Engine(EngineSettings settings)
    : settings_(settings), random_(settings.randomSeed), routines_(time_), scenes_(*this) {
    // Throwing here leaves current_ pointing at the first engine, because the destructor does not
    // run for an object whose constructor threw.
    if (current_ != nullptr) throw std::logic_error("only one engine may run at a time");
    current_ = this;
    ComponentTypes::Register<Transform>("Transform");
    time_.mode = settings.clockMode;
    time_.frameRate = settings.frameRate;
    screen_.width = settings.screenWidth;
    screen_.height = settings.screenHeight;
}

// Objects end before services, so OnDisable and OnDestroy can still use a service. Services are
// popped from the back because a vector's own clean-up promises no order. current_ is cleared
// last, which keeps Engine::Current() usable in all those callbacks and destructors.
Engine::~Engine() {
    DestroySceneObjects(*scenes_.active_);
    DestroySceneObjects(scenes_.persistent_);
    DestroySceneObjects(scenes_.templates_);
    while (!services_.empty()) services_.pop_back();
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (current_ == nullptr) throw std::logic_error("no engine is running");
    return *current_;
}

bool Engine::HasCurrent() { return current_ != nullptr; }

// True for an engine set to wait, or for one configured as Realtime whose clock is Offline at the
// moment. An engine configured as Offline from the start waits only if waitForRequests is set.
bool WaitsForRequests() {
    if (!Engine::HasCurrent()) return false;
    Engine& engine = Engine::Current();
    // A realtime engine moved to the offline clock (a window's export) makes the frames a
    // headless export makes: its requests are waited for as there.
    const bool offlineForNow = engine.settings().clockMode == ClockMode::Realtime && engine.time().mode == ClockMode::Offline;
    return engine.settings().waitForRequests || offlineForNow;
}

// True between frames too, from construction on; InFrame() tells whether a frame is under way.
bool EngineRunsFrames() { return Engine::HasCurrent(); }

template <class Call>
void Engine::Protected(Component& component, const char* callback, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        // A null type, for a component without a registry entry, falls back to the C++ type name.
        const ComponentType* type = component.type();
        Log::Error(std::string(callback) + " of " + (type != nullptr ? type->name : ReadableTypeName(typeid(component))) +
                   " on '" + component.gameObject().name + "': " + error.what());
    }
}

// ---- frames ---------------------------------------------------------------

void Engine::RunFrame() {
    inFrame_ = true;
    time_.Advance();
    RunSystems(FramePhase::FrameStart);
    mainThread_.Drain();
    hostMessages_.Deliver();
    RunPendingStarts();

    // The count is fixed before the loop, and slots are only nulled while it runs, so the index
    // stays in range even if an Update adds components and the vector reallocates. Those newcomers
    // have started_ false and get no Update until RunPendingStarts has reached them.
    const std::size_t updating = behaviours_.size();
    for (std::size_t i = 0; i < updating; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && b->live_) Protected(*b, "Update", [b] { b->Update(); });
    }
    routines_.ResumeReady();
    const std::size_t lateUpdating = behaviours_.size();
    for (std::size_t i = 0; i < lateUpdating; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && b->live_) Protected(*b, "LateUpdate", [b] { b->LateUpdate(); });
    }
    RunSystems(FramePhase::Animate);
    RunSystems(FramePhase::Render);
    const std::size_t drawing = behaviours_.size();
    for (std::size_t i = 0; i < drawing; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && b->live_) Protected(*b, "OnGUI", [b] { b->OnGUI(); });
    }
    RunSystems(FramePhase::Interface);
    RunSystems(FramePhase::Commit);

    // Swapped out first, so a Destroy called from OnDestroy lands in the emptied queue and waits
    // for the end of the next frame. Looking up by id skips what is already gone: with a parent
    // and then its child queued, the parent takes the child along and the child's id finds
    // nothing.
    std::vector<ObjectId> destroying;
    destroying.swap(pendingDestroy_);
    for (ObjectId id : destroying)
        if (Object* object = Object::Find(id)) DestroyImmediate(object);
    scenes_.ProcessPendingLoads();
    // Comes after the destroys and the scene switch, since both can leave null slots.
    CompactBehaviours();
    inFrame_ = false;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

// With maxFrames 2 the order is check, frame, check, frame, final check; with 0 no frame runs and
// the result is just done().
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        RunFrame();
    }
    return done();
}

// Disabled components stay queued with startQueued_ still true, so enabling them later adds no
// second entry. Example: the queue is A, B with B disabled, and A's Start adds C; the loop goes on
// to start C, and the queue left behind is B alone.
void Engine::RunPendingStarts() {
    // By index: a Start may add components whose Start runs in this same pass.
    std::vector<ObjectId> waiting;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        auto* b = static_cast<Behaviour*>(Object::Find(pendingStart_[i]));
        if (b == nullptr || b->started_) continue;
        if (!b->live_) {
            waiting.push_back(pendingStart_[i]);  // disabled or inactive: starts when enabled
            continue;
        }
        // Both flags change before the call, so a Start that throws is not tried again.
        b->started_ = true;
        b->startQueued_ = false;
        Protected(*b, "Start", [b] { b->Start(); });
    }
    pendingStart_.swap(waiting);
}

void Engine::RunSystems(FramePhase phase) {
    // By index: a step may add or remove systems.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase != phase) continue;
        // A copy, because the step may add a system and reallocate the vector, or remove itself
        // while it is running.
        const std::function<void()> step = systems_[i].step;
        try {
            step();
        } catch (const std::exception& error) {
            Log::Error(std::string("Engine system failed: ") + error.what());
        }
    }
}

// Systems of one phase run in the order they were added. Ids count up from 1 and are not reused,
// so removing an id twice does nothing.
Engine::SystemId Engine::AddSystem(FramePhase phase, std::function<void()> step) {
    systems_.push_back({nextSystemId_, phase, std::move(step)});
    return nextSystemId_++;
}

void Engine::RemoveSystem(SystemId id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

// DestroyComponentNow writes through updateSlot_, so every survivor must be renumbered: A, null, C
// becomes A, C and C's slot goes from 2 to 1. Shrinking the list would upset a loop over it, so
// call this only between loops.
void Engine::CompactBehaviours() {
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateSlot_ = i;
}

// Reaches live components whether or not their Start has run. The size is read again each turn, so
// one added by a callback is told as well.
void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b != nullptr && b->live_)
            Protected(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Engine::SetApplicationFocused(bool focused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b != nullptr && b->live_)
            Protected(*b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

// ---- lifecycle --------------------------------------------------------------

GameObject& Engine::AddGameObject(std::unique_ptr<GameObject> object) {
    StructureChanged();
    // The object's index in store_, which lets DestroyGameObjectNow remove it without a search.
    object->storeSlot_ = store_.size();
    store_.push_back(std::move(object));
    return *store_.back();
}

void Engine::OnComponentAttached(Component& component) {
    StructureChanged();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->updateSlot_ = behaviours_.size();
        behaviours_.push_back(b);
    }
    // Otherwise the component stays unawoken until ActivationChanged finds its object active in a
    // scene that is not dormant.
    if (component.gameObject().activeInHierarchy() && !component.gameObject().scene().dormant()) Awaken(component);
}

void Engine::BeginAwakeBatch() { ++awakeBatchDepth_; }

void Engine::EndAwakeBatch() {
    if (--awakeBatchDepth_ > 0) return;
    std::vector<ObjectId> batch;
    // The depth is already 0, so Awaken now runs callbacks instead of queueing, and a batch opened
    // by one of them fills a fresh list. Each entry is checked again: its object may be gone or
    // inactive by now, or an object switched off and on during the batch may have queued the
    // component twice.
    batch.swap(awakeBatch_);
    for (ObjectId id : batch)
        if (auto* component = static_cast<Component*>(Object::Find(id));
            component != nullptr && !component->awoken_ && component->gameObject().activeInHierarchy())
            Awaken(*component);
}

void Engine::Awaken(Component& component) {
    if (awakeBatchDepth_ > 0) {
        awakeBatch_.push_back(component.objectId());
        return;
    }
    // Set before Awake, so an activation change made inside Awake cannot run it a second time.
    component.awoken_ = true;
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b == nullptr) return;
    const ObjectId id = b->objectId();
    Protected(*b, "Awake", [b] { b->Awake(); });
    if (Object::Find(id) == nullptr) return;  // it destroyed itself
    // Awake may have disabled the component or deactivated its object, in which case OnEnable
    // waits.
    if (b->enabled_ && b->gameObject().activeInHierarchy()) Enable(*b);
}

// Does nothing if already live, so OnEnable and OnDisable alternate. live_ is set before the
// callback, which lets an OnEnable that disables its own component get through Disable.
void Engine::Enable(Behaviour& b) {
    if (b.live_) return;
    b.live_ = true;
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.push_back(b.objectId());
    }
    Protected(b, "OnEnable", [&b] { b.OnEnable(); });
}

void Engine::Disable(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    Protected(b, "OnDisable", [&b] { b.OnDisable(); });
}

// The object is looked up by id on each turn because a callback may destroy it. A first activation
// goes through Awaken, which also enables; later ones only enable. On deactivation, routines are
// stopped before OnDisable runs.
void Engine::ActivationChanged(GameObject& object, bool nowActive) {
    StructureChanged();
    if (object.scene().dormant()) return;
    const ObjectId objectId = object.objectId();
    // By index: callbacks may add components.
    for (std::size_t i = 0; i < object.components_.size() && Object::Find(objectId) != nullptr; ++i) {
        Component& component = *object.components_[i];
        auto* b = dynamic_cast<Behaviour*>(&component);
        if (nowActive) {
            if (!component.awoken_)
                Awaken(component);
            else if (b != nullptr && b->enabled_)
                Enable(*b);
        } else if (b != nullptr) {
            routines_.Stop(b->objectId(), std::nullopt, RoutineKind::Routine);
            Disable(*b);
        }
    }
}

void Engine::Destroy(Object* object) {
    if (object == nullptr) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->destroyQueued_) return;
        // Keeps one object from being queued twice. Components have no such flag, but a repeated
        // id finds nothing once the first has been handled.
        gameObject->destroyQueued_ = true;
    }
    pendingDestroy_.push_back(object->objectId());
}

void Engine::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // The object reaches its parent and children through this transform, so it can only go
        // together with the object.
        if (dynamic_cast<Transform*>(component) == &component->transform()) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object '" +
                       component->gameObject().name + "' instead");
            return;
        }
        DestroyComponentNow(*component);
    }
}

// OnDestroy runs only for a component that was awoken. A callback may destroy the component
// itself; the nested call then did all the work, and this one must not touch it again.
void Engine::DestroyComponentNow(Component& component) {
    const ObjectId id = component.objectId();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        routines_.Stop(id, std::nullopt, std::nullopt);
        Disable(*b);
        if (Object::Find(id) != nullptr && b->awoken_) Protected(*b, "OnDestroy", [b] { b->OnDestroy(); });
        if (Object::Find(id) == nullptr) return;  // destroyed from its own callbacks
        // Nulled, not erased, because a frame loop may be walking the list by index.
        behaviours_[b->updateSlot_] = nullptr;
    }
    StructureChanged();
    auto& owned = component.gameObject().components_;
    const auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) owned.erase(it);
}

void Engine::DestroyGameObjectNow(GameObject& object) {
    const ObjectId id = object.objectId();
    // Children first, last to first, so the hierarchy above them still stands.
    while (Object::Find(id) != nullptr && object.transform_->childCount() > 0)
        DestroyGameObjectNow(object.transform_->children_.back()->gameObject());
    if (Object::Find(id) == nullptr) return;
    // Runs from the last component down to index 1: with three components it destroys 2, then 1.
    // Index 0 is the transform, which is freed with the object. The bound is checked again because
    // a callback may have removed others.
    for (std::size_t i = object.components_.size(); i-- > 1 && Object::Find(id) != nullptr;)
        if (i < object.components_.size()) DestroyComponentNow(*object.components_[i]);
    if (Object::Find(id) == nullptr) return;

    Transform& transform = *object.transform_;
    if (transform.parent_ != nullptr) {
        auto& siblings = transform.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &transform));
    } else {
        auto& roots = object.scene_->roots_;
        if (auto it = std::find(roots.begin(), roots.end(), &object); it != roots.end()) roots.erase(it);
    }
    // The last object moves into the freed slot and takes over its index, so store_ keeps no
    // creation order. With four objects and slot 1, the object at 3 moves to 1.
    const std::size_t slot = object.storeSlot_;
    std::swap(store_[slot], store_.back());
    store_[slot]->storeSlot_ = slot;
    store_.pop_back();  // frees the object, its transform and its components
    StructureChanged();
}

// Ends only because DestroyGameObjectNow takes each root out of roots_; roots added by callbacks
// meanwhile are destroyed too.
void Engine::DestroySceneObjects(Scene& scene) {
    while (!scene.roots_.empty()) DestroyGameObjectNow(*scene.roots_.back());
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        Log::Warning("Only a root object can be kept across scenes: '" + object.name + "' has a parent");
        return;
    }
    Scene& persistent = scenes_.persistent_;
    if (object.scene_ == &persistent) return;
    // The old root list must be found before MoveToScene overwrites scene_. No callbacks run, as
    // activation does not change.
    auto& roots = object.scene_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), &object));
    persistent.roots_.push_back(&object);
    StructureChanged();
    object.MoveToScene(persistent);
}

// Visits parents before children, the active scene before the persistent one. Without
// includeInactive, an inactive object ends the descent, since nothing below it can be active.
// Child and root lists are copied because visit may change them: children it adds to the visited
// object are still walked, roots it adds to the scene being walked are not.
void Engine::ForEachGameObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!includeInactive && !object.activeInHierarchy()) return;
        const ObjectId id = object.objectId();
        visit(object);
        if (Object::Find(id) == nullptr) return;
        const std::vector<Transform*> children = object.transform().children();
        for (Transform* child : children)
            if (Handle<Transform>(child)) walk(child->gameObject());
    };
    for (const Scene* scene : std::initializer_list<const Scene*>{scenes_.active_.get(), &scenes_.persistent_}) {
        const std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* root : roots)
            if (Handle<GameObject>(root)) walk(*root);
    }
}

// These three throw std::logic_error when no engine exists, even for a null object.
void Destroy(Object* object) { Engine::Current().Destroy(object); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace pulsereel
