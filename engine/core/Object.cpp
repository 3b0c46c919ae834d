#include "engine/core/Object.h"

namespace pulsereel {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Objects live on the main thread only, so the table needs no lock.
struct ObjectTable {
    std::vector<Slot> slots{1};  // slot 0 stays empty so that {0, 0} never resolves
    std::vector<std::uint32_t> free;

    ObjectId Add(Object* object) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        if (++slot.generation == 0) slot.generation = 1;  // 0 means null
        slot.object = object;
        return {index, slot.generation};
    }

    void Remove(ObjectId id) {
        slots[id.index].object = nullptr;
        free.push_back(id.index);
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : id_(Table().Add(this)) {}

Object::~Object() { Table().Remove(id_); }

Object* Object::Find(ObjectId id) {
    const ObjectTable& table = Table();
    if (id.IsNull() || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace pulsereel
