/*
 * Connects behaviours to the current engine: changes of the enabled flag become engine calls, and
 * named routines and delayed calls go to its routine runner. Both sorts of work are filed under
 * the behaviour's object id, and the RoutineKind keeps them apart, so StopCoroutine leaves an
 * Invoke of the same name alone.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pulsereel {
namespace {

// The action is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by then.
Routine InvokeAfter(float delay, std::function<void()> action) {
    co_await WaitForSeconds{delay};
    action();
}

// With delay 2 and period 0.5 the action is due at about 2, 2.5 and 3 seconds. The loop has no end
// of its own, so it runs until it is stopped from outside.
Routine InvokeEvery(float delay, float period, std::function<void()> action) {
    co_await WaitForSeconds{delay};
    for (;;) {
        action();
        co_await WaitForSeconds{period};
    }
}

}  // namespace

Transform& Component::transform() const { return gameObject_->transform(); }

// Before Awake, or on an inactive object, only the flag changes and the engine is not told.
// Setting the current value again does nothing.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || !gameObject().activeInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (enabled)
        engine.Enable(*this);
    else
        engine.Disable(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::StartCoroutine(std::string name, Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("Routine '" + name + "' not started: object '" + gameObject().name + "' is inactive");
        return;
    }
    Engine::Current().routines().Start(*this, std::move(name), std::move(routine), RoutineKind::Routine);
}

void Behaviour::StopCoroutine(std::string_view name) {
    Engine::Current().routines().Stop(objectId(), name, RoutineKind::Routine);
}

// No name given means every routine of this kind on this behaviour.
void Behaviour::StopAllCoroutines() { Engine::Current().routines().Stop(objectId(), std::nullopt, RoutineKind::Routine); }

bool Behaviour::IsCoroutineRunning(std::string_view name) const {
    return Engine::Current().routines().IsRunning(objectId(), name, RoutineKind::Routine);
}

// Unlike StartCoroutine, this does not check here whether the object is active.
void Behaviour::Invoke(std::string name, float delay, std::function<void()> action) {
    Engine::Current().routines().Start(*this, std::move(name), InvokeAfter(delay, std::move(action)),
                                       RoutineKind::Invoke);
}

void Behaviour::InvokeRepeating(std::string name, float delay, float period, std::function<void()> action) {
    Engine::Current().routines().Start(*this, std::move(name), InvokeEvery(delay, period, std::move(action)),
                                       RoutineKind::Invoke);
}

void Behaviour::CancelInvoke(std::string_view name) { Engine::Current().routines().Stop(objectId(), name, RoutineKind::Invoke); }

void Behaviour::CancelInvoke() { Engine::Current().routines().Stop(objectId(), std::nullopt, RoutineKind::Invoke); }

bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Current().routines().IsRunning(objectId(), name, RoutineKind::Invoke);
}

}  // namespace pulsereel
