/*
 * Hands out the key-value store on first request and keeps that one for later calls: the file
 * store if it opens, otherwise a map in memory. A store put in through Use before the first
 * request stays, and OpenDefault is not called.
 */
#include "engine/store/StoreRuntime.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

namespace pulsereel {

StoreRuntime::StoreRuntime(Engine&) {}

KeyValueStore& StoreRuntime::store() {
    if (!store_) {
        try {
            store_ = SqliteStore::OpenDefault();
        } catch (const StoreError& error) {
            Log::Error(std::string("Settings cannot be kept on disk, they last until the app ends: ") + error.what());
            store_ = std::make_shared<MemoryStore>();
        }
    }
    return *store_;
}

template <class T>
T MemoryStore::Read(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return T{};
    // A key holds one value of one type, the last one set. After SetInt(k, 5), GetFloat(k) finds
    // the int alternative and returns 0, while HasKey(k) is still true.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : T{};
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) { values_[std::string(key)] = value; }
void MemoryStore::SetFloat(std::string_view key, float value) { values_[std::string(key)] = value; }
void MemoryStore::SetString(std::string_view key, std::string_view value) { values_[std::string(key)] = std::string(value); }
std::int32_t MemoryStore::GetInt(std::string_view key) { return Read<std::int32_t>(key); }
float MemoryStore::GetFloat(std::string_view key) { return Read<float>(key); }
std::string MemoryStore::GetString(std::string_view key) { return Read<std::string>(key); }
bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

}  // namespace pulsereel
