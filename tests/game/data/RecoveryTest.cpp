/*
 * Damages the stored profile while the game is stopped, then checks that the next start reports
 * it, keeps the damaged text and goes on with an earlier version. GameDataPrefs is the current
 * profile; GameDataPrefs.1 and GameDataPrefs.2 are the versions before it. threeSaves() fills
 * these three, putStored() or flipStoredByte() spoils them, and start() runs the recovery. Log
 * lines are cleared just before that start, so errors() counts what the recovery reported.
 */
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "PlayerDataFixture.h"

using namespace game;
using engine::Prefs;

namespace {

// A file that does not exist gives an empty string, so a missing write-ahead log adds nothing to a
// search.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecoveryTest : public testdata::PlayerDataTest {
  protected:
    // Three saves on the device: coins 0 (new player), 100, then 200.
    void threeSaves() {
        // start() saves the new profile, and each SaveCoin() moves the versions down by one. At
        // the end the current entry has 200 coins, GameDataPrefs.1 has 100 and GameDataPrefs.2 has
        // 0, which is where the expected coins of the cases below come from.
        start();
        SaveManager::SaveCoin(100);
        SaveManager::SaveCoin(200);
        Prefs::flushAll();
        quit(true);
    }
    // Writes below the game's own saving code, so the text is not checked and the earlier versions
    // do not move. The closing kill makes the next start read the entry from the device again.
    void putStored(const std::string& key, const std::string& text) {
        useDir();
        Prefs::encrypted().setString(key, text);
        Prefs::flushAll();
        quit(true);
    }
    // Flips one bit of a sealed value in the file (an SQL text trick on the blob could leave a
    // random byte as it was, one start in fifty).
    void flipStoredByte(const std::string& key) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/gaterush.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM sealed WHERE key=?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        // The column's memory belongs to the statement, so the bytes are copied before
        // sqlite3_finalize() releases it.
        std::string blob(static_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0));
        sqlite3_finalize(q);
        // Keeps index 60 inside the blob.
        ASSERT_GT(blob.size(), 61u);
        blob[60] = static_cast<char>(blob[60] ^ 0x01);
        sqlite3_prepare_v2(db, "UPDATE sealed SET value=?2 WHERE key=?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(q, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(q), SQLITE_DONE);
        // An UPDATE that matches no row also ends with SQLITE_DONE; the change count proves that
        // the entry was really rewritten.
        ASSERT_EQ(sqlite3_changes(db), 1);
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
    int errors() const {
        int n = 0;
        for (auto& l : logLines) n += l.level == engine::LogLevel::Error;
        return n;
    }
};

TEST_F(RecoveryTest, AnUnreadableProfileIsKeptAndTheLastGoodVersionGoesOn) {
    struct Case {
        const char* what;
        // The first pair must be the current profile, because the backup is compared with its
        // text. Further pairs are earlier versions, which have to stay under their own keys.
        std::vector<std::pair<std::string, std::string>> damage;  // key -> stored text
        int coins;                                                // what the game goes on with
        std::vector<std::string> kept;                            // backup entries made
    } cases[] = {
        {"the profile is not JSON", {{"GameDataPrefs", "{\"XP\":5,"}}, 100, {"GameDataPrefs.unreadable.1"}},
        {"a member of the wrong type",
         {{"GameDataPrefs", R"({"TotalCoin":"lots"})"}},
         100,
         {"GameDataPrefs.unreadable.1"}},
        {"the previous version is damaged too",
         {{"GameDataPrefs", "x"}, {"GameDataPrefs.1", "y"}},
         0,
         {"GameDataPrefs.unreadable.1"}},
        {"no good version at all",
         {{"GameDataPrefs", "x"}, {"GameDataPrefs.1", "y"}, {"GameDataPrefs.2", "z"}},
         0,
         {"GameDataPrefs.unreadable.1"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        threeSaves();
        for (auto& [k, t] : c.damage) putStored(k, t);
        logLines.clear();
        start();
        // One start reports one error however many versions are damaged: the last case spoils
        // three entries and still expects 1.
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(logged("GameDataPrefs could not be read ("));
        EXPECT_EQ(SaveManager::GetTotalCoin(), c.coins);
        EXPECT_EQ(SaveManager::GetCarJsonData().cars.size(), 2u);
        for (auto& k : c.kept) EXPECT_EQ(stored(k), c.damage[0].second);
        // the damaged earlier versions are still there too
        for (std::size_t i = 1; i < c.damage.size(); ++i)
            EXPECT_EQ(stored(c.damage[i].first), c.damage[i].second);
        // what the game went on with is on the device: the next start is clean
        quit();
        logLines.clear();
        start();
        EXPECT_EQ(errors(), 0);
        EXPECT_EQ(SaveManager::GetTotalCoin(), c.coins);
        quit(true);
        // The cases share one fixture and one directory name. Without emptying it, the next case
        // would find this one's versions and its .unreadable.1 entry.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
    }
}

TEST_F(RecoveryTest, AChangedByteInTheSealedProfileIsDetectedAndTheGameGoesOn) {
    threeSaves();
    {
        // no profile field is readable in the database
        std::string bytes = fileBytes(dir + "/gaterush.db") + fileBytes(dir + "/gaterush.db-wal");
        for (const char* field :
             {"PilotLevel", "TotalCoin", "carUnlockValue", "selectedItemsDict", "gmtyps", "Hatch", "1.0"})
            EXPECT_EQ(bytes.find(field), std::string::npos) << field;
    }
    // The changed bit makes the current entry fail to open, so the game falls back to
    // GameDataPrefs.1 with its 100 coins.
    flipStoredByte("GameDataPrefs");
    logLines.clear();
    start();
    EXPECT_TRUE(logged("the encrypted value of \"GameDataPrefs\" failed to open"));
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(SaveManager::GetTotalCoin(), 100);
    ASSERT_EQ(Prefs::unreadableEntries().size(), 1u);
    EXPECT_EQ(Prefs::unreadableEntries()[0].key, "GameDataPrefs");
}

TEST_F(RecoveryTest, UnreadableCarOrWorldRecordsComeFromAnEarlierVersionOrAsShipped) {
    threeSaves();
    start();
    SaveManager::SaveTuneTypeUnlockJson(0, tuneTypeEnum::Brake, 1);  // the last good car records
    SaveManager::SaveCoin(700);
    // Spoils two members inside a profile that is otherwise valid JSON: the car records get a text
    // where a number belongs, and the world records are left out. Coins and the other members stay
    // as they were.
    auto d = GameData::fromJson(stored());
    d.carJson = R"({"cars":[{"name":"Hatch","carUnlockValue":"yes"}]})";
    d.worldJson = std::nullopt;
    // Written straight to the store, so GameDataPrefs.1 is still the version from the brake save,
    // with good car records but 200 coins. The 700 coins checked below can therefore come just
    // from the damaged current profile.
    Prefs::encrypted().setString(GameProgress::kKey, d.toJson());
    Prefs::flushAll();
    quit(true);
    logLines.clear();
    start();
    // The car and the world records are recovered separately, with one error for each.
    EXPECT_EQ(errors(), 2);
    EXPECT_TRUE(
        logged("GameDataPrefs.CarJson could not be read (cars[0].carUnlockValue is not a whole number)"));
    EXPECT_TRUE(logged("GameDataPrefs.WorldJson could not be read (it is missing)"));
    EXPECT_EQ(stored("GameDataPrefs.CarJson.unreadable.1"), *d.carJson);
    EXPECT_EQ(SaveManager::GetTotalCoin(), 700);  // the rest of the profile is kept
    // The second 1 was set by the brake save. makeCar flags just the first item, so records as
    // shipped would not give this list; it shows that an earlier version was used.
    EXPECT_EQ(SaveManager::GetCarJsonData().cars[0].GetTuneTypeDict(tuneTypeEnum::Brake),
              (std::vector<int>{1, 1}));
    EXPECT_EQ(SaveManager::GetWorldJsonData().wrlds.size(), 1u);
    EXPECT_EQ(SaveManager::GetWorldJsonData().wrlds[0].trcks.size(), 2u);
}

}  // namespace
