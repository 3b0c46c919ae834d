#pragma once
// The key-value store on SQLite, in one file of the app's data folder. Write-ahead
// log with full synchronous commits: each write is one committed transaction, on
// disk when the call returns. Keys and values are always bound parameters.
//
// A file that is corrupt (or not a store at all) when opened is moved aside under a
// dated name and a fresh store is started, with a log line: the user loses no more
// than the broken file. Other failures (folder unwritable, disk full) are StoreErrors.

#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pulsereel {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.sqlite";

    /// The store of this app: kFileName in Application::PersistentDataPath().
    static std::unique_ptr<SqliteStore> OpenDefault();

    /// Opens or creates the store at `file`; throws StoreError when no store can be had.
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key) override;
    float GetFloat(std::string_view key) override;
    std::string GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    class Connection;

    template <class Bind>
    void Write(std::string_view key, Kind kind, Bind bindValue);
    template <class Read, class Result>
    Result ReadValue(std::string_view key, Kind kind, Read read, Result missing);

    std::filesystem::path file_;
    std::mutex mutex_;  // one statement set, used from whichever thread calls
    std::unique_ptr<Connection> connection_;
};

}  // namespace pulsereel
