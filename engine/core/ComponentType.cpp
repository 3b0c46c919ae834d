/*
 * Holds the process-wide table of component types, found by name or by C++ type, and parses whole
 * numbers from message text. Add fills the table and both Find overloads read it, giving null for
 * an unknown type.
 */
#include "engine/core/ComponentType.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace pulsereel {
namespace {

// Registered once at start-up, read afterwards; main thread only.
struct Registry {
    // Owns the types. Each is allocated on its own, so the pointers in the two maps stay valid
    // when this vector grows.
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Trims spaces at both ends, so " 42 " gives 42. Empty or blank text goes straight to the throw.
int ParseMessageInt(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first != std::string::npos) {
        const std::string digits = text.substr(first, last - first + 1);
        std::size_t used = 0;
        try {
            const int value = std::stoi(digits, &used);
            // std::stoi stops at the first character that does not fit: for "42x" it uses 2 of 3,
            // so the text is refused. Its own exceptions, for no digits or a value out of range,
            // are logic errors and end in the same message.
            if (used == digits.size()) return value;
        } catch (const std::logic_error&) {
        }
    }
    throw std::invalid_argument("not a whole number: \"" + text + "\"");
}

const MessageReceiver* ComponentType::FindReceiver(std::string_view operation) const {
    auto it = receivers.find(operation);
    return it == receivers.end() ? nullptr : &it->second;
}

// Registering a type again under its old name returns the existing entry and ignores the new
// `create`. One type under two names, or two types under one name, throws before anything is
// changed.
ComponentType& ComponentTypes::Add(std::string name, const std::type_info& type,
                                   std::function<std::unique_ptr<Component>()> create) {
    Registry& registry = TheRegistry();
    if (auto it = registry.byType.find(type); it != registry.byType.end()) {
        if (it->second->name != name)
            throw std::logic_error("component type registered twice under different names: " + name);
        return *it->second;
    }
    if (registry.byName.contains(name)) throw std::logic_error("two component types named " + name);
    auto entry = std::make_unique<ComponentType>(ComponentType{name, std::type_index(type), std::move(create), {}});
    ComponentType& added = *entry;
    registry.types.push_back(std::move(entry));
    registry.byName[name] = &added;
    registry.byType.emplace(std::type_index(type), &added);
    return added;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto& byName = TheRegistry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::Find(const std::type_info& type) {
    auto& byType = TheRegistry().byType;
    auto it = byType.find(std::type_index(type));
    return it == byType.end() ? nullptr : it->second;
}

const ComponentType* FindComponentType(const std::type_info& type) { return ComponentTypes::Find(type); }

}  // namespace pulsereel
