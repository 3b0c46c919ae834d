#pragma once
// Multicast notifications with the rules the module relies on:
// - adding appends, duplicates too;
// - removing takes away the LAST entry equal to the given (object, operation)
//   pair, or nothing;
// - raising calls the entries present when raising began, in the order added,
//   so a handler may add or remove entries (itself included) while it runs;
// - an entry whose object (an engine Object) has been destroyed is skipped, and
//   dropped from the list when a raise begins;
// - an empty list does nothing.
// Plain callables (lambdas) can be added but, having no identity, only cleared.

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace pulsereel {

template <class... Args>
class Notification {
public:
    template <class T>
    void Add(T* object, void (T::*operation)(Args...)) {
        entries_.push_back(MakeEntry(object, operation));
    }
    template <class T>
    void Remove(T* object, void (T::*operation)(Args...)) {
        const Entry key = MakeEntry(object, operation);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->SameAs(key)) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    void Add(void (*function)(Args...)) { entries_.push_back(MakeEntry(function)); }
    void Remove(void (*function)(Args...)) {
        const Entry key = MakeEntry(function);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->SameAs(key)) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    /// A callable without identity: it stays until Clear().
    void Add(std::function<void(Args...)> callable) {
        Entry entry;
        entry.call = std::move(callable);
        entries_.push_back(std::move(entry));
    }

    void Raise(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !e.owner.IsNull() && Object::Find(e.owner) == nullptr; });
        if (entries_.empty()) return;
        const std::vector<Entry> present = entries_;
        for (const Entry& entry : present) {
            if (!entry.owner.IsNull() && Object::Find(entry.owner) == nullptr) continue;
            entry.call(args...);
        }
    }

    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        const void* target = nullptr;          // identity: object address, or null
        std::array<unsigned char, 16> key{};   // identity: the operation's bytes
        bool identified = false;
        ObjectId owner;                        // set when the target is an engine Object
        std::function<void(Args...)> call;

        bool SameAs(const Entry& other) const {
            return identified && other.identified && target == other.target && key == other.key;
        }
    };

    template <class F>
    static std::array<unsigned char, 16> KeyOf(F f) {
        static_assert(sizeof(F) <= 16, "operation pointer too large for a notification key");
        std::array<unsigned char, 16> key{};
        std::memcpy(key.data(), &f, sizeof(F));
        return key;
    }

    template <class T>
    static Entry MakeEntry(T* object, void (T::*operation)(Args...)) {
        Entry entry;
        entry.target = object;
        entry.key = KeyOf(operation);
        entry.identified = true;
        if constexpr (std::derived_from<T, Object>) entry.owner = object->objectId();
        entry.call = [object, operation](Args... args) { (object->*operation)(args...); };
        return entry;
    }

    static Entry MakeEntry(void (*function)(Args...)) {
        Entry entry;
        entry.key = KeyOf(function);
        entry.identified = true;
        entry.call = function;
        return entry;
    }

    std::vector<Entry> entries_;
};

}  // namespace pulsereel
