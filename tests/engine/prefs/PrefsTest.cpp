/*
 * Checks the preference stores against real files: a plain store and an encrypted one share a
 * SQLite database, with the install key in a file beside it. The fixture gives each test its own
 * temporary directory and makes it the persistent data path. Tests write through Prefs, flush, and
 * then close and set the path again to act out a restart. Where a test damages, swaps or removes a
 * file, it does so between the close and the next use of a store, so that loading meets the
 * changed bytes.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StoreFaults.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

std::string readFile(const std::string& path) {
    // A file that cannot be opened yields an empty string, not an error. databaseBytes() can
    // therefore add the WAL whether or not that file exists.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrefsTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/gaterush-prefs-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
    }
    void TearDown() override {
        // The stores are closed while their directory still exists; removing it first would delete
        // the database under an open connection.
        Prefs::close();
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    // What the next start of the game sees.
    void reopen() {
        // Changes that were not flushed are lost here, which is what lets a test imitate a killed
        // process.
        Prefs::close();
        engine::Application::setPersistentDataPath(dir);
    }
    // Changes one byte of a sealed value in the file, as damage on the device would.
    void flipSealedByte(const std::string& key, int at) {
        // Call this with the stores closed and with a key that has been flushed. A failing ASSERT
        // leaves only this helper, so the calling test would carry on with an undamaged file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/gaterush.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM sealed WHERE key=?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        // The bytes are copied out before the statement is finalized, because SQLite's column
        // pointer is not valid after that. The length is passed along since sealed data may
        // contain zero bytes.
        std::string blob(static_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0));
        sqlite3_finalize(q);
        // XOR with 1 changes the byte whatever its value was, where writing a fixed value might
        // leave it as it is. The index must lie inside the blob.
        blob[at] ^= 0x01;
        sqlite3_prepare_v2(db, "UPDATE sealed SET value=?2 WHERE key=?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(q, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(q), SQLITE_DONE);
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
    // Everything the database holds on disk, WAL included.
    std::string databaseBytes() {
        // In WAL mode a committed row may sit in the -wal file until a checkpoint, so a search of
        // the main file alone could miss it.
        return readFile(dir + "/gaterush.db") + readFile(dir + "/gaterush.db-wal");
    }
};

TEST_F(PrefsTest, TypedValuesRoundTripThroughTheDeviceInBothStores) {
    for (engine::PrefStore* s : {&Prefs::plain(), &Prefs::encrypted()}) {
        EXPECT_FALSE(s->hasKey("Shadow"));
        EXPECT_EQ(s->getInt("Shadow"), 0);
        EXPECT_EQ(s->getInt("Shadow", 7), 7);
        EXPECT_EQ(s->getString("Name"), "");
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int
        // cannot be spelled as one negated int literal.
        s->setInt("Shadow", -2147483647 - 1);
        s->setFloat("MusicVolume", -2.5f);
        // The length 4 takes 'a', a zero byte, 'b' and 0xc3. The value thus has a zero inside and
        // ends in an incomplete UTF-8 sequence; handling it as a C string would cut it to "a".
        s->setString("Name", std::string("a\0b\xc3\xa7", 4));
        s->setString("Gone", "x");
        // another type under a key reads as missing for that type
        EXPECT_EQ(s->getFloat("Shadow", 1.5f), 1.5f);
        EXPECT_EQ(s->getInt("Name", 3), 3);
        // "Gone" reaches the database before it is deleted, so the later flush has to remove a
        // stored row and not merely forget a value held in memory.
        EXPECT_TRUE(s->flush());
        s->deleteKey("Gone");
        EXPECT_FALSE(s->hasKey("Gone"));
    }
    ASSERT_TRUE(Prefs::flushAll());
    reopen();
    for (engine::PrefStore* s : {&Prefs::plain(), &Prefs::encrypted()}) {
        EXPECT_EQ(s->getInt("Shadow"), -2147483647 - 1);
        EXPECT_EQ(s->getFloat("MusicVolume"), -2.5f);
        EXPECT_EQ(s->getString("Name"), std::string("a\0b\xc3\xa7", 4));
        EXPECT_FALSE(s->hasKey("Gone"));
    }
    // Missing keys and type mismatches are ordinary results and must not be logged.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PrefsTest, ChangesReachTheDeviceOnlyWhenFlushed) {
    Prefs::plain().setInt("A", 1);
    Prefs::encrypted().setInt("B", 1);
    // This flushes the plain store alone, so B stays pending in the encrypted one. A then has 1 on
    // disk and 2 in memory, and the restart must bring back 1.
    Prefs::plain().flush();
    Prefs::plain().setInt("A", 2);
    reopen();  // killed before flushing again
    EXPECT_EQ(Prefs::plain().getInt("A"), 1);
    EXPECT_FALSE(Prefs::encrypted().hasKey("B"));
    // Loading values from disk must not count as changing them.
    EXPECT_FALSE(Prefs::plain().hasPendingChanges());
}

TEST_F(PrefsTest, EncryptedValuesAndKeyAreNotReadableOnDisk) {
    const std::string secret = R"({"PilotLevel":17,"TotalCoin":987654})";
    Prefs::encrypted().setString("GameDataPrefs", secret);
    Prefs::encrypted().setInt("TotalStars", 123456789);
    Prefs::plain().setString("UnseenMaps", "plainly visible");
    ASSERT_TRUE(Prefs::flushAll());
    std::string bytes = databaseBytes();
    // Also proves that the search looks at the right bytes; without a hit here, the two misses
    // below would mean nothing.
    EXPECT_NE(bytes.find("plainly visible"), std::string::npos);  // the plain store is plain
    // The checks cover values only. Key names stay readable in the sealed table, which is how
    // flipSealedByte() finds its row.
    EXPECT_EQ(bytes.find("PilotLevel"), std::string::npos);
    EXPECT_EQ(bytes.find("987654"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(::stat((dir + "/install.key").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    std::string key = readFile(dir + "/install.key");
    // The raw key bytes must not turn up in a log line. The size check above matters here, since
    // an empty key would be found in every string.
    for (auto& l : logLines) EXPECT_EQ(l.text.find(key), std::string::npos);
}

TEST_F(PrefsTest, TwoInstallsSealUnderDifferentKeys) {
    Prefs::encrypted().setString("K", "same");
    Prefs::flushAll();
    std::string first = readFile(dir + "/install.key");
    // The first install is closed before the path moves, so the next use of the encrypted store
    // opens the second directory and makes a key there.
    Prefs::close();
    char tmpl[] = "/tmp/gaterush-prefs-XXXXXX";
    std::string other = mkdtemp(tmpl);
    engine::Application::setPersistentDataPath(other);
    Prefs::encrypted().setString("K", "same");
    Prefs::flushAll();
    EXPECT_NE(readFile(other + "/install.key"), first);
    // TearDown() removes only dir, so this directory is closed and deleted by the test itself.
    Prefs::close();
    fs::remove_all(other);
}

TEST_F(PrefsTest, ADamagedEncryptedValueIsReportedKeptAsideAndNotLoaded) {
    Prefs::encrypted().setString("GameDataPrefs", std::string(200, 'p'));
    Prefs::encrypted().setInt("KmOrMPH", 1);
    ASSERT_TRUE(Prefs::flushAll());
    Prefs::close();
    // Byte 40 is well inside the sealed form of a 200 byte value. The second key is left alone to
    // show that damage to one value does not spoil its neighbours.
    flipSealedByte("GameDataPrefs", 40);
    engine::Application::setPersistentDataPath(dir);
    auto& enc = Prefs::encrypted();
    EXPECT_FALSE(enc.hasKey("GameDataPrefs"));
    EXPECT_EQ(enc.getInt("KmOrMPH"), 1);
    ASSERT_EQ(enc.unreadableKeys(), std::vector<std::string>{"GameDataPrefs"});
    EXPECT_EQ(
        countLog(
            engine::LogLevel::Error,
            "preference store: the encrypted value of \"GameDataPrefs\" failed to open (damaged, or sealed "
            "under another install key); kept aside, not loaded"),
        1);
    auto aside = Prefs::unreadableEntries();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].key, "GameDataPrefs");
    EXPECT_EQ(aside[0].store, "encrypted");
    // The copy kept aside is the sealed form, which is longer than the 200 bytes of text that went
    // in.
    EXPECT_GT(aside[0].bytes, 200u);

    // a new save replaces the damaged value; the kept copy stays, and is not kept twice
    enc.setString("GameDataPrefs", "fresh");
    Prefs::flushAll();
    // Loading runs a second time here, which is when a duplicate of the kept entry could appear.
    reopen();
    EXPECT_EQ(Prefs::encrypted().getString("GameDataPrefs"), "fresh");
    EXPECT_EQ(Prefs::unreadableEntries().size(), 1u);
}

TEST_F(PrefsTest, ASealedValueMovedToAnotherKeyDoesNotOpen) {
    Prefs::encrypted().setInt("TotalStars", 3);
    Prefs::encrypted().setInt("EarnedStars", 999);
    Prefs::flushAll();
    Prefs::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/gaterush.db").c_str(), &db), SQLITE_OK);
    // The copied blob is undamaged and sealed under the right install key, so only its place is
    // wrong. If the seal did not depend on the key name, TotalStars would read 999 instead of 3.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE sealed SET value=(SELECT value FROM sealed WHERE key='EarnedStars') WHERE "
                           "key='TotalStars'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::Application::setPersistentDataPath(dir);
    EXPECT_FALSE(Prefs::encrypted().hasKey("TotalStars"));
    EXPECT_EQ(Prefs::encrypted().getInt("EarnedStars"), 999);
    EXPECT_EQ(Prefs::encrypted().unreadableKeys(), std::vector<std::string>{"TotalStars"});
}

TEST_F(PrefsTest, ALostInstallKeyLeavesOldValuesUnopenedButKept) {
    Prefs::encrypted().setInt("EarnedStars", 9);
    Prefs::flushAll();
    Prefs::close();
    // Without its file the key cannot be recovered, so the next opening makes a new one, and the
    // value sealed under the old key no longer opens.
    fs::remove(dir + "/install.key");
    engine::Application::setPersistentDataPath(dir);
    EXPECT_FALSE(Prefs::encrypted().hasKey("EarnedStars"));
    EXPECT_EQ(Prefs::unreadableEntries().size(), 1u);
    EXPECT_TRUE(fs::exists(dir + "/install.key"));
}

TEST_F(PrefsTest, AWidenedKeyFileIsSetBackTo0600) {
    Prefs::encrypted().setInt("X", 1);
    Prefs::flushAll();
    Prefs::close();
    ::chmod((dir + "/install.key").c_str(), 0644);
    engine::Application::setPersistentDataPath(dir);
    // The value still opens, so the existing key was kept and only its permissions changed; a new
    // key would have lost it.
    EXPECT_EQ(Prefs::encrypted().getInt("X"), 1);
    struct stat st {};
    ::stat((dir + "/install.key").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(logged("install key file was readable by others"));
}

TEST_F(PrefsTest, AFileThatIsNotADatabaseIsKeptUnderAnotherName) {
    { std::ofstream(dir + "/gaterush.db") << std::string(4096, 'z'); }
    // The first use of a store opens the database, so the bad file is found and moved here. The
    // value then goes into a new database under the usual name.
    Prefs::plain().setInt("Shadow", 1);
    EXPECT_TRUE(Prefs::flushAll());
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("gaterush.db.unreadable-"))
            kept = readFile(e.path().string()) == std::string(4096, 'z');
    EXPECT_TRUE(kept);
    EXPECT_TRUE(logged("is damaged (file is not a database); kept as " + dir + "/gaterush.db.unreadable-"));
    reopen();
    EXPECT_EQ(Prefs::plain().getInt("Shadow"), 1);
}

}  // namespace

namespace {

TEST_F(PrefsTest, DamageKeptAsideTwiceInOneSecondGetsTwoNamesAndTheLogFollowsTheMove) {
    // two damaged databases in a row: the second must not land on the first one's name
    for (char fill : {'a', 'b'}) {
        // Closes the database that the previous pass created, so that the next bad file replaces
        // one that is not in use.
        reopen();
        { std::ofstream(dir + "/gaterush.db") << std::string(4096, fill); }
        // Without this, the second pass could match the log line left by the first.
        logLines.clear();
        Prefs::plain().setInt("Shadow", 1);
        EXPECT_TRUE(Prefs::flushAll());
        EXPECT_TRUE(logged("kept as " + dir + "/gaterush.db.unreadable-"));
    }
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("gaterush.db.unreadable-"))
            kept.push_back(readFile(e.path().string()));
    // Directory order is unspecified, so the contents are sorted before the comparison.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{std::string(4096, 'a'), std::string(4096, 'b')}));
}

TEST_F(PrefsTest, DamageThatCannotBeKeptAsideIsNeitherMovedNorWrittenOver) {
    // Creates the database and its tables, so the raw INSERT below has a plain table to write to.
    Prefs::plain().setInt("Shadow", 1);
    Prefs::flushAll();
    Prefs::close();
    // a value of an unknown form, in a store whose file cannot be written (so not kept aside either)
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/gaterush.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO plain VALUES('Blob', x'00ff')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Taken after the odd row is added and before the stores open again, so any later difference
    // comes from Prefs.
    const std::string before = readFile(dir + "/gaterush.db");
    ::chmod((dir + "/gaterush.db").c_str(), 0400);
    testdata::PermissionsHold asAnyUser;
    engine::Application::setPersistentDataPath(dir);
    logLines.clear();
    EXPECT_EQ(Prefs::plain().getInt("Shadow"), 1);
    // Values can still be read from the file, but the store reports that it cannot save. The flush
    // below must then return false and not appear to succeed.
    EXPECT_FALSE(Prefs::saving());
    EXPECT_TRUE(logged("\"Blob\" in the plain store has an unknown form; not loaded (left in place"));
    EXPECT_FALSE(logged("kept aside"));
    Prefs::plain().setInt("Shadow", 2);
    EXPECT_FALSE(Prefs::flushAll());
    Prefs::close();
    ::chmod((dir + "/gaterush.db").c_str(), 0600);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on failure.
    EXPECT_TRUE(readFile(dir + "/gaterush.db") == before) << "the store file was written";
}

}  // namespace
