/*
 * Checks a settings store kept in one SQLite file: typed values, reopening, and what happens when
 * the file on disk is damaged or belongs to something else. The fixture supplies a fresh folder
 * and a path but opens no store, so each test chooses when that happens. Persistence is shown by
 * letting one store go out of scope and opening another on the same path. The plain sqlite3 calls
 * look at the file from outside the store, or build a foreign database for it to find.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// The folder must be declared before the file, because members are initialised in that order and
// the path is built from the folder.
class SqliteStoreTest : public ::testing::Test {
protected:
    test::TempDir folder;
    std::filesystem::path file = folder / SqliteStore::kFileName;
};

TEST_F(SqliteStoreTest, ValuesByKindWithDefaultsForMissingAndOtherKinds) {
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("Width"), 0);
    EXPECT_EQ(store.GetFloat("LeftPos"), 0.0f);
    EXPECT_EQ(store.GetString("LastEditedText"), "");
    // The reads above returned defaults without creating the key.
    EXPECT_FALSE(store.HasKey("Width"));

    store.SetInt("Width", 720);
    store.SetInt("min", INT32_MIN);
    store.SetFloat("LeftPos", -123.456f);
    // The explicit length keeps the zero byte and what follows: 15 bytes of text, 4 of emoji, 1
    // zero and 4 of "tail" make 24. Without it the string would end after 19.
    store.SetString("LastEditedText", std::string("Happy birthday \xF0\x9F\x8E\x82\0tail", 24));
    EXPECT_EQ(store.GetInt("Width"), 720);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    // An exact comparison: the float must come back unchanged, not merely close.
    EXPECT_EQ(store.GetFloat("LeftPos"), -123.456f);
    EXPECT_EQ(store.GetString("LastEditedText"), std::string("Happy birthday \xF0\x9F\x8E\x82\0tail", 24));

    // A key holds one kind: reads of another kind give the default.
    EXPECT_EQ(store.GetFloat("Width"), 0.0f);
    EXPECT_EQ(store.GetString("Width"), "");
    EXPECT_EQ(store.GetInt("LeftPos"), 0);
    // Writing another kind replaces the value.
    store.SetString("Width", "wide");
    EXPECT_EQ(store.GetInt("Width"), 0);
    EXPECT_EQ(store.GetString("Width"), "wide");
    EXPECT_TRUE(store.HasKey("Width"));
}

TEST_F(SqliteStoreTest, KeysAndValuesAreDataNotSql) {
    SqliteStore store(file);
    // The quote would end a string literal if keys or values were pasted into the SQL text.
    const std::string hostile = "x'); DROP TABLE settings; --";
    store.SetString(hostile, hostile);
    store.SetInt("\"quoted\" key", 3);
    store.SetInt("", 4);
    EXPECT_EQ(store.GetString(hostile), hostile);
    EXPECT_EQ(store.GetInt("\"quoted\" key"), 3);
    EXPECT_EQ(store.GetInt(""), 4);
    EXPECT_EQ(store.GetInt("x"), 0);
}

TEST_F(SqliteStoreTest, ValuesSurviveReopeningInWriteAheadMode) {
    {
        // The inner scope destroys this store before the next one opens, so the values read below
        // come from the file.
        SqliteStore store(file);
        store.SetInt("TRN4", 1);
        store.SetFloat("RightPos", 0.25f);
        store.SetString("IsLibLoaded", "1");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("TRN4"), 1);
    EXPECT_EQ(store.GetFloat("RightPos"), 0.25f);
    EXPECT_EQ(store.GetString("IsLibLoaded"), "1");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Write-ahead mode is recorded in the database file itself, so a separate connection sees it
    // too.
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, CorruptFileIsMovedAsideUnderADatedNameAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& f) { std::ofstream(f) << std::string(5000, 'x'); }},
        {"damaged pages",
         [](const std::filesystem::path& f) {
             {
                 // The store is closed before the damage is done, so its rows are in the main file
                 // and no open connection can write over the bad bytes. 200 values of 100 bytes
                 // fill several pages.
                 SqliteStore store(f);
                 for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Opening for both reading and writing keeps the existing contents; a plain output
             // stream would empty the file.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(4096);  // the whole second page: the table's root
             io << std::string(4096, '\xA5');
         }},
        {"another program's database",
         [](const std::filesystem::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // A sound database whose settings table has other columns, so a check of file
             // integrity alone would accept it.
             sqlite3_exec(db, "CREATE TABLE settings(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir caseFolder;
        const auto store = caseFolder / SqliteStore::kFileName;
        c.damage(store);
        // Taken before the store opens, since opening moves the file away.
        const std::string broken = ReadWhole(store);
        test::LogCapture log;
        SqliteStore fresh(store);
        EXPECT_TRUE(log.Contains("moved it to")) << c.name;
        EXPECT_EQ(fresh.GetInt("key1"), 0);
        fresh.SetInt("THM2", 1);
        EXPECT_EQ(fresh.GetInt("THM2"), 1);

        std::filesystem::path aside;
        // The name is matched by its beginning, because the rest varies with the date. A moved
        // "-wal" companion starts the same way and has to be left out.
        for (const auto& path : FilesIn(caseFolder.path()))
            if (const std::string name = path.filename().string();
                name.rfind(std::string(SqliteStore::kFileName) + ".corrupt-20", 0) == 0 && !name.ends_with("-wal"))
                aside = path;
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(ReadWhole(aside) == broken);  // the broken file is kept as it was
    }
}

TEST_F(SqliteStoreTest, DefaultStoreLivesInTheAppDataFolder) {
    // The data path is shared by the whole process, so it is put back at the end for later tests.
    const std::filesystem::path previous = Application::PersistentDataPath();
    Application::SetPersistentDataPath(folder / "data");
    {
        const auto store = SqliteStore::OpenDefault();
        store->SetString("IsLibLoaded", "1");
        // The test does not create the "data" folder itself.
        EXPECT_EQ(store->file(), folder / "data" / SqliteStore::kFileName);
    }
    EXPECT_EQ(SqliteStore(folder / "data" / SqliteStore::kFileName).GetString("IsLibLoaded"), "1");
    Application::SetPersistentDataPath(previous);
}

TEST_F(SqliteStoreTest, UnusableFolderIsAStoreError) {
    // Unlike a corrupt file, a missing parent folder is not repaired: the constructor throws.
    EXPECT_THROW(SqliteStore(folder / "missing-folder" / SqliteStore::kFileName), StoreError);
}

}  // namespace
}  // namespace pulsereel
