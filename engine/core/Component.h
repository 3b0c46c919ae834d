#pragma once
// Components: what scene objects are made of. Component is the plain base
// (a transform, a renderer); Behaviour adds the enabled flag, the lifecycle
// callbacks and routines. The engine calls the callbacks in the frame order
// documented in engine/core/Engine.h.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pulsereel {

class ComponentType;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// The registered type of this component, or null for an unregistered one.
    const ComponentType* type() const { return type_; }

    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool awoken_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Enabling calls OnEnable (and Start before the next Update); disabling calls
    /// OnDisable. Routines keep running while disabled, as they do on a live object.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// The interface draw pass, once per frame after the cameras have rendered.
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    /// Runs the routine's first step now; later steps once a frame. Several routines
    /// may share a name; StopCoroutine(name) ends them all. On an inactive object the
    /// routine is not started (logged).
    void StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    bool IsCoroutineRunning(std::string_view name) const;

    /// Calls `action` once after `delay` seconds of scaled time.
    void Invoke(std::string name, float delay, std::function<void()> action);
    /// Calls `action` after `delay` seconds, then every `period` seconds, until cancelled.
    void InvokeRepeating(std::string name, float delay, float period, std::function<void()> action);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool live_ = false;      // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t updateSlot_ = 0;
};

}  // namespace pulsereel
