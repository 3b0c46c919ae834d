/*
 * Keeps settings as rows of key, kind and value in one SQLite table, through a single connection
 * with three statements prepared in advance. The constructor opens and checks the file; one that
 * proves unreadable is renamed and a fresh store is started in its place, while other failures
 * throw. After that each call locks the mutex, binds its values, steps the statement once and
 * resets it. Write and ReadValue hold this sequence for the typed setters and getters, which
 * supply only the binding or reading of the value.
 */
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace pulsereel {
namespace {

/// How long a write waits for another connection to the same file (another copy of
/// the program) before it fails.
constexpr int kBusyTimeoutMs = 2000;

/// Longest key or string value stored: settings are short texts; anything near this is
/// a caller's mistake, refused before it reaches the file.
constexpr std::size_t kMaxTextBytes = 16u << 20;

// The value column has no declared type, so SQLite keeps integers, floats and text as they were
// bound instead of converting them.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
// Replacing kind together with value keeps one row per key, so a key changes kind in a single
// step.
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Matching on kind makes a key of another kind look the same as a missing one. The query below
// ignores kind, as HasKey needs.
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1 AND kind = ?2";
constexpr const char* kExists = "SELECT 1 FROM settings WHERE key = ?1";

// Extended codes carry the primary code in their low byte: 779, a corrupt index, is 3 * 256 + 11,
// and 11 is SQLITE_CORRUPT.
bool IsCorruption(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// "name.corrupt-20261223-101500", with a counter when that name is taken.
std::filesystem::path DatedAsideName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    std::error_code ignored;
    // The stamp is exact only to the second, so a second broken file within it gets "-2". An error
    // while checking counts as not existing and ends the loop.
    for (int n = 2; std::filesystem::exists(aside, ignored); ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    return aside;
}

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

/// Resets a statement however its use ends.
class StatementUse {
public:
    // Create it before binding, so that a throw from BindText also leaves the statement ready for
    // its next use. Resetting ends the read or write the statement had open; bindings survive a
    // reset and are cleared separately, as they may point into the caller's text.
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The text is not copied, so it must stay alive until the statement has been stepped and cleared.
// The length limit also keeps the cast to int in range.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > kMaxTextBytes)
        throw StoreError("setting text too long: " + std::to_string(text.size()) + " bytes (limit " +
                         std::to_string(kMaxTextBytes) + ")");
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

class SqliteStore::Connection {
public:
    /// Result of an attempt to open: ok, or why not and whether the file itself is broken.
    struct Outcome {
        bool ok = false;
        bool corrupt = false;
        std::string why;
    };

    // Also cleans up after an Open that stopped halfway, since SQLite accepts null statements and
    // a null connection here. Statements go first because they belong to the connection.
    ~Connection() {
        for (sqlite3_stmt* statement : {upsert, select, exists}) sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    // Call once on a new Connection; after a failure the object is only good for destruction.
    // SQLite's own locking is switched off for the connection, so the store's mutex must cover
    // each use of it.
    Outcome Open(const std::filesystem::path& file) {
        if (int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
            code != SQLITE_OK)
            return Failed(code);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // Everything that only reads comes first, so a file found broken is moved aside untouched.
        std::string check;
        if (int code = Exec("PRAGMA quick_check", &check); code != SQLITE_OK) return Failed(code);
        // Damage is reported as rows of text rather than as an error code, so it has to be marked
        // corrupt by hand.
        if (check != "ok") return {false, true, "integrity check: " + check};
        if (int code = Exec(kSchema); code != SQLITE_OK) return Failed(code);
        for (auto [sql, statement] : {std::pair{kUpsert, &upsert}, {kSelect, &select}, {kExists, &exists}}) {
            // A file that is a database but not ours (other columns) cannot be used either.
            if (int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
                code != SQLITE_OK) {
                Outcome outcome = Failed(code);
                outcome.corrupt = true;
                return outcome;
            }
        }
        std::string journal;
        // Where the log cannot be used, SQLite reports success and names the mode still in force,
        // hence the look at the returned text.
        if (int code = Exec("PRAGMA journal_mode=WAL", &journal); code != SQLITE_OK) return Failed(code);
        if (journal != "wal")
            Log::Warning("Settings store " + file.string() + ": no write-ahead log here (journal " + journal +
                         "), using the rollback journal");
        // In write-ahead mode a lower setting would not sync the log at each commit, and a write
        // that had already returned could be lost in a power cut.
        if (int code = Exec("PRAGMA synchronous=FULL"); code != SQLITE_OK) return Failed(code);
        return {true, false, {}};
    }

    std::string LastError() const { return sqlite3_errmsg(db); }

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;

private:
    Outcome Failed(int code) const {
        // A failed open can leave no connection to ask for a message, so the general text for the
        // code is used then.
        return {false, IsCorruption(code), db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    }

    /// Runs one statement; the first column of its first row goes to `firstValue`.
    int Exec(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (code != SQLITE_OK) return code;
        // Steps through all rows even though one value is kept, because an error may come up only
        // at a later row.
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (firstValue != nullptr && firstValue->empty()) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }
};

std::unique_ptr<SqliteStore> SqliteStore::OpenDefault() {
    return std::make_unique<SqliteStore>(Application::PersistentDataPath() / kFileName);
}

// Only a file judged corrupt is moved, and only one fresh start is tried. A locked or unwritable
// file stays where it is, and the constructor throws.
SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
    connection_ = std::make_unique<Connection>();
    Connection::Outcome outcome = connection_->Open(file_);
    if (!outcome.ok && outcome.corrupt) {
        // The connection must be closed before the files are renamed, or SQLite would still hold
        // them open.
        connection_.reset();
        const std::filesystem::path aside = DatedAsideName(file_);
        std::error_code error;
        std::filesystem::rename(file_, aside, error);
        if (error) throw StoreError("settings store " + file_.string() + " is unreadable and cannot be moved aside: " +
                                    error.message());
        std::error_code ignored;  // the log belongs to the broken file; the index is rebuilt
        // The log has to leave with its database, so that the fresh store does not start beside a
        // log from the broken one.
        std::filesystem::rename(WithSuffix(file_, "-wal"), WithSuffix(aside, "-wal"), ignored);
        std::filesystem::remove(WithSuffix(file_, "-shm"), ignored);
        Log::Warning("Settings store " + file_.string() + " was unreadable (" + outcome.why + "); moved it to " +
                     aside.string() + " and started a fresh store");
        connection_ = std::make_unique<Connection>();
        outcome = connection_->Open(file_);
    }
    if (!outcome.ok) throw StoreError("cannot open settings store " + file_.string() + ": " + outcome.why);
}

// Defined here because destroying the connection needs the complete Connection type.
SqliteStore::~SqliteStore() = default;

// Runs outside any explicit transaction, so SQLite commits each write by itself before the step
// returns. If binding throws, nothing has been stored. The error text is fetched before the
// statement is reset and while the lock is still held, so it describes this failure.
template <class Bind>
void SqliteStore::Write(std::string_view key, Kind kind, Bind bindValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = connection_->upsert;
    StatementUse use(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(kind));
    bindValue(statement);
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw StoreError("cannot write setting \"" + std::string(key) + "\": " + connection_->LastError());
}

template <class Read, class Result>
Result SqliteStore::ReadValue(std::string_view key, Kind kind, Read read, Result missing) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = connection_->select;
    StatementUse use(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(kind));
    const int code = sqlite3_step(statement);
    // The value is read and copied before the statement's reset, which would invalidate pointers
    // into the row.
    if (code == SQLITE_ROW) return read(statement);
    if (code == SQLITE_DONE) return missing;
    throw StoreError("cannot read setting \"" + std::string(key) + "\": " + connection_->LastError());
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, Kind::Int, [value](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 3, value); });
}

// A float widens to double exactly and so reads back unchanged. SQLite turns NaN into NULL, which
// the column refuses, so writing NaN throws StoreError.
void SqliteStore::SetFloat(std::string_view key, float value) {
    Write(key, Kind::Float, [value](sqlite3_stmt* statement) { sqlite3_bind_double(statement, 3, value); });
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Kind::String, [value](sqlite3_stmt* statement) {
        BindText(statement, 3, value);
    });
}

std::int32_t SqliteStore::GetInt(std::string_view key) {
    return ReadValue(
        key, Kind::Int, [](sqlite3_stmt* statement) { return static_cast<std::int32_t>(sqlite3_column_int(statement, 0)); },
        std::int32_t{0});
}

float SqliteStore::GetFloat(std::string_view key) {
    return ReadValue(
        key, Kind::Float, [](sqlite3_stmt* statement) { return static_cast<float>(sqlite3_column_double(statement, 0)); },
        0.0f);
}

std::string SqliteStore::GetString(std::string_view key) {
    return ReadValue(
        key, Kind::String,
        [](sqlite3_stmt* statement) {
            // The text is fetched before its length, as the length then refers to the UTF-8 form.
            // Using the length keeps zero bytes inside a string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)))
                                   : std::string();
        },
        std::string());
}

// Does not go through ReadValue, because that looks for one particular kind.
bool SqliteStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = connection_->exists;
    StatementUse use(statement);
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw StoreError("cannot read setting \"" + std::string(key) + "\": " + connection_->LastError());
}

}  // namespace pulsereel
