#pragma once
// The engine's persistent store: the SQLite settings file in the app's data
// folder, opened on first use. When no file store can be had (an unwritable
// data folder), the run goes on with a store in memory, and says so in the log:
// settings then last until the app ends.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace pulsereel {

class StoreRuntime {
public:
    explicit StoreRuntime(Engine& engine);

    /// The current engine's store.
    static KeyValueStore& Current() { return Engine::Current().Service<StoreRuntime>().store(); }

    KeyValueStore& store();
    /// Replaces the store (the desktop program's own choice of file; tests).
    void Use(std::shared_ptr<KeyValueStore> store) { store_ = std::move(store); }

private:
    std::shared_ptr<KeyValueStore> store_;
};

/// Values in memory only, with the same rules as the file store.
class MemoryStore final : public KeyValueStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key) override;
    float GetFloat(std::string_view key) override;
    std::string GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;

private:
    template <class T>
    T Read(std::string_view key) const;
    std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>> values_;
};

}  // namespace pulsereel
