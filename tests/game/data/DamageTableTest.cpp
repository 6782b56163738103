// Every accident a player's data folder can meet, one row each: what the next start shows and
// what was kept aside. No row may crash, hang, or hand the player a new profile without saying so.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>

#include "PlayerDataFixture.h"
#include "engine/core/StopError.h"
#include "tests/support/StoreFaults.h"

using namespace game;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a caller that needs real content must
// check the length itself.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the new bytes are in the file
    // before the next step opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each call opens and closes its own connection, so a later call reads the schema afresh. A failed
// open ends only this helper, not the calling test.
void sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// What a start showed.
enum class Seen { Latest, Earlier, New, Refused };
const char* seenText(Seen s) {
    switch (s) {
        case Seen::Latest:
            return "the latest profile (200 coins)";
        case Seen::Earlier:
            return "the earlier save (100 coins)";
        case Seen::New:
            return "a new profile, reported";
        case Seen::Refused:
            return "refused with a clear error";
    }
    return "";
}

// The helpers are public, and logged is made public too, because the rows' lambdas reach them
// through a DamageTableTest reference, which protected access from the derived test class would
// refuse.
class DamageTableTest : public testdata::PlayerDataTest {
  public:
    using EngineTest::logged;
    std::string db() const { return dir + "/gaterush.db"; }
    std::string key() const { return dir + "/install.key"; }

    // New player, 100 coins saved and flushed, then 200; the game ends cleanly.
    void history() {
        // The two flushes make two separate commits. That leaves the 100-coin profile behind as
        // the earlier version to fall back on when the 200-coin one cannot be read, and the two
        // amounts tell startAndSee which one it got.
        start();
        SaveManager::SaveCoin(100);
        ASSERT_TRUE(Prefs::flushAll());
        SaveManager::SaveCoin(200);
        ASSERT_TRUE(Prefs::flushAll());
        quit();
    }
    // The data folder's files by name, without the lock and the database's shared-memory index.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Even a start that ends in a refusal may touch these two, which would spoil the
            // before and after comparison.
            if (name == "gaterush.lock" || name.ends_with("-shm")) continue;
            // Opening a FIFO for reading would wait for a writer, so anything but a regular file
            // gets a fixed text instead of its content.
            out[name] = e.is_regular_file() ? bytesOf(e.path().string()) : std::string("(not a file)");
        }
        return out;
    }
    // Names of files kept aside, and of stored values kept aside in the database.
    std::string keptAside() {
        // File names come first, cut before the .unreadable- mark, then the values reported by the
        // store. Only the first value is named and the rest are counted: three entries give
        // "encrypted value GameDataPrefs and 2 more" if that key comes first. The store is closed
        // on the way out, so nothing may rely on it being open afterwards.
        std::string out;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (auto at = name.find(".unreadable-"); at != std::string::npos)
                out += (out.empty() ? "" : ", ") + name.substr(0, at) + " file";
        }
        if (Prefs::saving() || fs::exists(db())) {
            auto entries = Prefs::unreadableEntries();
            if (!entries.empty())
                out += (out.empty() ? "" : ", ") + entries[0].store + " value " + entries[0].key +
                       (entries.size() > 1 ? " and " + std::to_string(entries.size() - 1) + " more" : "");
        }
        Prefs::close();
        return out.empty() ? "nothing" : out;
    }
    // A start: what it showed, and whether it said anything was wrong.
    Seen startAndSee(std::string& refusal) {
        // Only a StopError counts as a refusal; another exception escapes and fails the test. The
        // refusal text stays untouched when the start succeeds.
        try {
            start();
        } catch (const engine::StopError& e) {
            refusal = e.what();
            return Seen::Refused;
        }
        // The coin balance alone identifies the profile, so an amount other than 200 or 100 is
        // taken for a new one.
        switch (SaveManager::GetTotalCoin()) {
            case 200:
                return Seen::Latest;
            case 100:
                return Seen::Earlier;
            default:
                return Seen::New;
        }
    }
    bool errorLogged() const {
        // Looks at everything in logLines, so the caller has to clear it just before the start it
        // wants to judge.
        for (auto& l : logLines)
            if (l.level == engine::LogLevel::Error) return true;
        return false;
    }
    // A copy of the folder as a crash right after a commit leaves it: the newest change (Shadow
    // set to 2) is still only in the write-ahead log.
    void crashWithAnUncheckpointedChange(const std::string& into) {
        sqlite3* a = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &a), SQLITE_OK);
        // With automatic checkpoints off, the commit stays in the log and the main file keeps the
        // old value.
        ASSERT_EQ(sqlite3_exec(a, "PRAGMA wal_autocheckpoint=0; UPDATE plain SET value=2 WHERE key='Shadow'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        fs::create_directory(into);
        // Copied while the connection is still open: closing the last connection would move the
        // log into the main file and delete it. The shared-memory index is left out because SQLite
        // rebuilds it from the log.
        for (const char* f : {"/gaterush.db", "/gaterush.db-wal", "/install.key"})
            fs::copy_file(dir + f, into + f);
        sqlite3_close(a);
    }
};

struct Row {
    std::string damage, seen, kept;
};

// Each row builds its history, damages the files, starts the game under a held fault if it has
// one, and quits; then it checks what was shown, logged and kept aside. Rows share one folder,
// which is emptied after each, so no leftovers reach the next. A second part damages the
// write-ahead log at random places, and the results are printed as a table at the end.
TEST_F(DamageTableTest, EveryDamageEndsInAKnownProfileAndKeepsWhatItCouldNotRead) {
    testdata::FullDisk::install();
    struct Case {
        const char* damage;
        // Changes the files between the history and the start; null leaves them as they are.
        std::function<void(DamageTableTest&)> make;
        Seen expected;
        // Compared as a substring, so "encrypted value" accepts whichever key is named first.
        const char* kept;  // part of what keptAside() must show
        // held while the game starts and plays (a fault of the device rather than of the files)
        std::function<std::shared_ptr<void>(DamageTableTest&)> during = nullptr;
        std::function<void(DamageTableTest&)> play = nullptr;  // after the start, under `during`
        bool firstStart = false;                               // no history before the damage
    };
    // Flipping uses XOR, so the chosen bit is certain to change: bit 3 turns a byte of 0 into 8.
    // The range check comes first because an offset past the end would write outside the string.
    auto flip = [](const std::string& path, std::size_t at, int bit) {
        std::string b = bytesOf(path);
        ASSERT_LT(at, b.size());
        b[at] = static_cast<char>(b[at] ^ (1 << bit));
        writeBytes(path, b);
    };
    // Builds a play step for one expected error text. It runs after startAndSee has read the
    // balance, so the 300 coins cannot disturb what the row reports as seen. Only the pointer is
    // captured, so the reason must be a string literal or live as long as the row.
    auto savingFails = [](const char* reason) {
        return [reason](DamageTableTest& t) {
            SaveManager::SaveCoin(300);
            EXPECT_FALSE(Prefs::flushAll());
            EXPECT_TRUE(t.logged(reason)) << "the first error is reported: " << reason;
            EXPECT_EQ(SaveManager::GetTotalCoin(), 300);  // the game goes on with it in memory
        };
    };
    std::vector<Case> cases = {
        {"truncated to half", [](auto& t) { fs::resize_file(t.db(), fs::file_size(t.db()) / 2); }, Seen::New,
         "gaterush.db file"},
        {"truncated to nothing", [](auto& t) { fs::resize_file(t.db(), 0); }, Seen::New, "gaterush.db file"},
        {"bit flip in a page header", [&](auto& t) { flip(t.db(), 4096, 3); }, Seen::New, "gaterush.db file"},
        {"bit flip in the sealed profile",
         [&](auto& t) {
             // The place of the profile in the file is not fixed, so SQLite is asked for the
             // stored bytes and the raw file is then searched for them.
             sqlite3* d = nullptr;
             sqlite3_open(t.db().c_str(), &d);
             sqlite3_stmt* q = nullptr;
             sqlite3_prepare_v2(d, "SELECT value FROM sealed WHERE key='GameDataPrefs'", -1, &q, nullptr);
             ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
             // Copied into a string because the blob's memory belongs to the statement and is gone
             // after finalize.
             std::string blob(static_cast<const char*>(sqlite3_column_blob(q, 0)),
                              sqlite3_column_bytes(q, 0));
             sqlite3_finalize(q);
             sqlite3_close(d);
             // a piece from the middle: a long value spans more than one page
             std::string file = bytesOf(t.db());
             // The flip at 10 falls within the 64 bytes matched here, so it hits the profile and
             // not a page header or another value.
             auto at = file.find(blob.substr(blob.size() / 2, 64));
             ASSERT_NE(at, std::string::npos);
             flip(t.db(), at + 10, 5);
         },
         Seen::Earlier, "encrypted value GameDataPrefs"},
        {"NULL cell in the plain store",
         [](auto& t) { sql(t.db(), "UPDATE plain SET value=NULL WHERE key='Minimap'"); }, Seen::Latest,
         "plain value Minimap"},
        {"NULL cell in the sealed profile",
         [](auto& t) {
             // The stored table definition is replaced by one in which value may be NULL. The
             // update has to be a second call, whose new connection reads the changed definition.
             sql(t.db(),
                 "PRAGMA writable_schema=ON;"
                 "UPDATE sqlite_schema SET sql='CREATE TABLE sealed(key TEXT PRIMARY KEY NOT NULL, value "
                 "BLOB) WITHOUT ROWID'"
                 " WHERE name='sealed'");
             sql(t.db(), "UPDATE sealed SET value=NULL WHERE key='GameDataPrefs'");
         },
         Seen::Earlier, "encrypted value GameDataPrefs"},
        {"wrong install key", [](auto& t) { writeBytes(t.key(), std::string(32, 'k')); }, Seen::New,
         "encrypted value"},
        {"missing install key", [](auto& t) { fs::remove(t.key()); }, Seen::New, "encrypted value"},
        {"install key of the wrong size", [](auto& t) { writeBytes(t.key(), "short"); }, Seen::New,
         "install.key file"},
        {"install key is a FIFO",
         [](auto& t) {
             // A plain open for reading would wait here for a writer that never comes, so a start
             // that does not check the file type would hang.
             fs::remove(t.key());
             ASSERT_EQ(::mkfifo(t.key().c_str(), 0600), 0);
         },
         Seen::Refused, "nothing"},
        {"disk full while playing", nullptr, Seen::Latest, "nothing",
         [](auto&) {
             testdata::FullDisk::full = true;
             // A shared_ptr runs its deleter even when it holds null, unlike a unique_ptr. That
             // makes it a guard that ends the fault when the row drops it.
             return std::shared_ptr<void>(nullptr, [](void*) { testdata::FullDisk::full = false; });
         },
         savingFails("database or disk is full")},
        {"disk full at the first start", nullptr, Seen::New, "nothing",
         [](auto&) {
             // The disk is full before any store exists, so the game has to run as a new profile
             // with saving off.
             testdata::FullDisk::full = true;
             return std::shared_ptr<void>(nullptr, [](void*) { testdata::FullDisk::full = false; });
         },
         [](auto&) { EXPECT_FALSE(Prefs::saving()); }, true},
        {"no permission to read the store", [](auto& t) { ::chmod(t.db().c_str(), 0); }, Seen::Refused,
         "nothing", [](auto&) { return std::make_shared<testdata::PermissionsHold>(); }},
        {"another game holds the folder", nullptr, Seen::Refused, "nothing",
         [](auto& t) {
             Prefs::setLockWait(200);
             // A flock lock belongs to the open file, not to the process, so this second
             // descriptor blocks the game's own lock although both are in one process. Closing it
             // releases the lock.
             int fd = ::open((t.dir + "/gaterush.lock").c_str(), O_RDWR | O_CREAT, 0600);
             EXPECT_EQ(::flock(fd, LOCK_EX), 0);
             return std::shared_ptr<void>(nullptr, [fd](void*) { ::close(fd); });
         }},
        {"database locked by another program", nullptr, Seen::Latest, "nothing",
         [](auto& t) {
             sqlite3* other = nullptr;
             sqlite3_open(t.db().c_str(), &other);
             // In write-ahead log mode this blocks other writers but not readers, which is why the
             // latest profile still shows while saving fails. Closing the connection rolls the
             // transaction back.
             EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             return std::shared_ptr<void>(other, [](void* o) { sqlite3_close(static_cast<sqlite3*>(o)); });
         },
         savingFails("database is locked")},
        {"read-only folder", [](auto& t) { ::chmod(t.dir.c_str(), 0500); }, Seen::Latest, "nothing",
         [](auto&) { return std::make_shared<testdata::PermissionsHold>(); }, savingFails("not saved")},
        {"read-only store file", [](auto& t) { ::chmod(t.db().c_str(), 0400); }, Seen::Latest, "nothing",
         [](auto&) { return std::make_shared<testdata::PermissionsHold>(); }, savingFails("not saved")},
    };

    std::vector<Row> table;
    for (auto& c : cases) {
        SCOPED_TRACE(c.damage);
        if (!c.firstStart) history();
        if (c.make) c.make(*this);
        // Taken after the damage, so a refused start is compared with the damaged folder and not
        // with the healthy one.
        const auto before = files();
        logLines.clear();
        std::string refusal;
        Seen seen;
        bool saving = true;
        {
            // The guard lives to the end of this block, so starting, playing and quitting all
            // happen under the fault, and the checks below run without it.
            auto fault = c.during ? c.during(*this) : nullptr;
            seen = startAndSee(refusal);
            // Read before play and quit can change it. A refused start counts as saving only to
            // keep the "run without saving" note off its line.
            saving = seen == Seen::Refused || Prefs::saving();
            if (seen != Seen::Refused && c.play) c.play(*this);
            quit();
        }
        EXPECT_EQ(seen, c.expected) << seenText(seen) << " " << refusal;
        if (seen == Seen::Refused) {
            EXPECT_NE(refusal.find(dir), std::string::npos) << "the error says where: " << refusal;
            EXPECT_EQ(files(), before) << "a refused start leaves the files as they were";
        }
        // A first start is left out because a new profile is the right outcome there and needs no
        // error.
        if (seen != Seen::Latest && !c.firstStart) {
            EXPECT_TRUE(errorLogged()) << "a start that does not show the latest profile says why";
        }
        ::chmod(dir.c_str(), 0700);
        const std::string kept = keptAside();
        EXPECT_NE(kept.find(c.kept), std::string::npos) << kept;
        std::string shows =
            c.firstStart && seen == Seen::New ? "a new player (a first start)" : seenText(seen);
        if (!saving) shows += ", run without saving (reported)";
        table.push_back({c.damage, shows, kept});
        quit(true);
        // The folder's mode was set back to 0700 above; with the 0500 of the read-only row its
        // files could not be deleted.
        fs::remove_all(dir);
        fs::create_directory(dir);
    }

    // Write-ahead log damage, at random places: the profile lives in the main file, so only the
    // newest unflushed change can go, and the damaged log is kept aside.
    std::mt19937 rng(20261224);
    int walCases = 0, walKept = 0;
    history();
    // The history is built once and copied for each round, so damage from one round cannot add to
    // the next.
    const std::string clean = dir + "-clean";
    fs::remove_all(clean);
    fs::copy(dir, clean);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("write-ahead log damage " + std::to_string(round));
        const std::string crashed = dir + "-crash";
        fs::remove_all(dir);
        fs::copy(clean, dir);
        fs::remove_all(crashed);
        crashWithAnUncheckpointedChange(crashed);
        fs::remove_all(dir);
        fs::rename(crashed, dir);
        const std::string wal = dir + "/gaterush.db-wal";
        const auto size = fs::file_size(wal);
        // SQLite's log begins with a 32-byte header and puts a 24-byte header before each page, so
        // a longer file is known to hold page data.
        ASSERT_GT(size, 32u + 24u);
        // Even rounds cut the log to between 33 bytes and one less than its size, which keeps its
        // header but loses the end. Odd rounds flip one bit anywhere, header included: round 11
        // flips bit 3.
        if (round % 2 == 0)
            fs::resize_file(wal, std::uniform_int_distribution<std::uintmax_t>(33, size - 1)(rng));
        else
            flip(wal, std::uniform_int_distribution<std::size_t>(0, size - 1)(rng), round % 8);
        logLines.clear();
        std::string refusal;
        Seen seen = startAndSee(refusal);
        EXPECT_EQ(seen, Seen::Latest);
        // The 2 was only in the log, so a dropped log leaves the 1 from the main file.
        EXPECT_EQ(SaveManager::GetShadowSetting(), 1)
            << "the change in the damaged log is not applied in part";
        quit();
        ++walCases;
        const std::string kept = keptAside();
        walKept += kept.find("gaterush.db-wal file") != std::string::npos;
        EXPECT_TRUE(logged("the write-ahead log")) << "a damaged log is reported";
        quit(true);
    }
    // Not one damaged log may be thrown away without a copy, wherever the damage fell.
    EXPECT_EQ(walKept, walCases);
    table.push_back(
        {"write-ahead log cut or flipped (" + std::to_string(walCases) + " random)", seenText(Seen::Latest),
         "gaterush.db-wal file (" + std::to_string(walKept) + " of " + std::to_string(walCases) + ")"});
    fs::remove_all(clean);

    std::printf("| damage | the next start shows | kept aside |\n|---|---|---|\n");
    for (auto& r : table) std::printf("| %s | %s | %s |\n", r.damage.c_str(), r.seen.c_str(), r.kept.c_str());
}

}  // namespace
