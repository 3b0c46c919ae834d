#pragma once
// The persistent key-value store the module keeps its settings in: integer, float
// and string values by key. A key holds one kind of value; writing another kind
// replaces it. A read of a missing key, or of a key holding another kind, returns
// 0, 0.0 or "". Every write is durable when it returns; nothing is ever flushed
// or deleted by the callers.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pulsereel {

/// A store operation that could not be done (disk full, file unwritable, ...).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Throw StoreError on failure.
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual std::int32_t GetInt(std::string_view key) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual std::string GetString(std::string_view key) = 0;
    /// True when the key holds a value of any kind.
    virtual bool HasKey(std::string_view key) = 0;
};

}  // namespace pulsereel
