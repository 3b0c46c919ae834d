#pragma once
// Handle<T>: how code refers to scene objects and components. It knows when its
// target has been destroyed: it then compares equal to null, and using it throws
// NullReferenceError instead of touching freed memory.

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace pulsereel {

/// Thrown when code uses a handle whose object is missing or destroyed.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object != nullptr ? object->objectId() : ObjectId{}) {}
    Handle(T& object) : id_(object.objectId()) {}
    template <class U>
        requires std::derived_from<U, T>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    /// The target, or nullptr when it is missing or destroyed.
    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    /// Two handles are equal when they name the same live object, or both are null.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        const Object* mine = Object::Find(id_);
        const Object* theirs = Object::Find(other.id());
        return mine == theirs;
    }

    bool operator==(const T* other) const { return Get() == other; }

    /// The same object seen as another type, or null when it is not one.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Object::Find(id_)));
    }

    ObjectId id() const { return id_; }

private:
    T& Deref() const {
        T* object = Get();
        if (object == nullptr)
            throw NullReferenceError(id_.IsNull() ? "The reference to a " + TypeName<T>() + " was never set"
                                                  : "The " + TypeName<T>() + " has been destroyed but is still used");
        return *object;
    }

    ObjectId id_;
};

/// A plain pointer (a single instance, a shared asset) used the way a handle is:
/// throws NullReferenceError when nothing is there.
template <class Pointer>
auto& Required(const Pointer& pointer) {
    using Target = std::remove_reference_t<decltype(*pointer)>;
    if (!pointer) throw NullReferenceError("The " + TypeName<std::remove_cv_t<Target>>() + " is missing");
    return *pointer;
}

}  // namespace pulsereel
