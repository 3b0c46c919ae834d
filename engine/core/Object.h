#pragma once
// Base of everything a handle can point to (scene objects and components).
// Each object owns one slot of the process-wide object table; the slot's
// generation changes when the object dies, so stale handles see null.

#include <cstdint>
#include <string>
#include <vector>

namespace pulsereel {

/// {slot index, generation}; generation 0 is the null id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId objectId() const { return id_; }
    /// Looks an id up; null when the object is gone or the id was never valid.
    static Object* Find(ObjectId id);

    std::string name;

protected:
    Object();

private:
    ObjectId id_;
};

}  // namespace pulsereel
