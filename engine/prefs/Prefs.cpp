/*
 * Holds player settings in memory as two stores, one plain and one encrypted, backed by a single
 * SQLite file per data folder. The first access to a store opens the folder: it takes a lock,
 * checks the log, opens the database, loads the key, then fills both value maps. Getters read only
 * memory; setters change memory and queue the change, and a flush writes the queue in one
 * transaction. The state decided at opening governs flushes: anything but Saving keeps changes in
 * memory. Data that cannot be read is set aside, and if that fails saving stops.
 */
#include "engine/prefs/Prefs.h"
#include "engine/prefs/AsideFile.h"
#include "engine/prefs/InstallKey.h"
#include "engine/prefs/WalCheck.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StopError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseFile = "gaterush.db";
constexpr const char* kKeyFile = "install.key";
constexpr const char* kLockFile = "gaterush.lock";
// Longest wait for the folder lock. It is a reference to a static so that Prefs::setLockWait can
// change it before the folder is opened.
int& lockWaitMs() {
    static int ms = 10'000;
    return ms;
}

// The first byte of each encrypted value before sealing. The numbers are stored on disk, so
// existing ones must keep their meaning.
enum class Tag : unsigned char { Int = 0, Float = 1, Text = 2 };

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Writes the tag and then the value, numbers with the low byte first whatever the machine's own
// order. The integer 258 becomes 00 02 01 00 00; a text is its tag and its bytes, with no length
// or terminator.
std::string encode(const PrefStore::Value& v) {
    std::string out;
    if (auto* i = std::get_if<std::int32_t>(&v)) {
        out.push_back(static_cast<char>(Tag::Int));
        auto u = static_cast<std::uint32_t>(*i);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xff));
    } else if (auto* f = std::get_if<float>(&v)) {
        out.push_back(static_cast<char>(Tag::Float));
        std::uint32_t u;
        std::memcpy(&u, f, 4);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xff));
    } else {
        out.push_back(static_cast<char>(Tag::Text));
        out += std::get<std::string>(v);
    }
    return out;
}

// The inverse of encode. An empty input, an unknown tag or a number of the wrong length gives
// nullopt, which loadSealed treats as an unreadable value.
std::optional<PrefStore::Value> decode(const unsigned char* p, std::size_t n) {
    if (n < 1) return std::nullopt;
    auto tag = static_cast<Tag>(p[0]);
    // Reads p[1] to p[4] without a bounds check, so each case tests n before calling it.
    auto u32 = [&] {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(p[1 + b]) << (8 * b);
        return u;
    };
    switch (tag) {
        case Tag::Int:
            if (n != 5) return std::nullopt;
            return PrefStore::Value(static_cast<std::int32_t>(u32()));
        case Tag::Float: {
            if (n != 5) return std::nullopt;
            std::uint32_t u = u32();
            float f;
            std::memcpy(&f, &u, 4);
            return PrefStore::Value(f);
        }
        case Tag::Text:
            // The length comes from n, so zero bytes inside the text survive, and a lone tag byte
            // is an empty string.
            return PrefStore::Value(std::string(reinterpret_cast<const char*>(p + 1), n - 1));
    }
    return std::nullopt;
}

// RAII prepared statement.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        // A failed prepare leaves s null. Callers test the object before using it, and
        // sqlite3_finalize accepts null.
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace

// The open database and the install key. One per data directory in use.
class PrefsDatabase {
  public:
    std::string dir;
    sqlite3* db = nullptr;
    InstallKey key;
    PrefStore plain{false};
    PrefStore encrypted{true};
    Engine::HookId shutdownHook = 0;
    // Set once flush has logged that this store cannot be saved, so the message is not repeated.
    bool toldPlain = false, toldEncrypted = false;
    // Saving: changes reach the device. NotSaving: what could be read was read, nothing is written.
    // Unavailable: stored data exists but cannot be read; the game must not go on with it.
    enum class State { Saving, NotSaving, Unavailable } state = State::Saving;
    std::string problem;
    // Why the last flush of each store failed while the store was open for saving (a disk that
    // filled during play); cleared by the next flush that gets through.
    std::string failedPlain, failedEncrypted;
    bool flushFailing() const { return !failedPlain.empty() || !failedEncrypted.empty(); }
    // Stays -1 when the lock file cannot be opened. The lock lasts as long as this descriptor is
    // open.
    int lockFd = -1;

    explicit PrefsDatabase(std::string d) : dir(std::move(d)) {}
    // The database is closed before the lock is released, so a waiting game does not enter the
    // folder while this one still has the file open.
    ~PrefsDatabase() {
        if (db) sqlite3_close_v2(db);
        if (lockFd >= 0) ::close(lockFd);  // releases the folder lock
    }

    std::string dbPath() const { return (fs::path(dir) / kDatabaseFile).string(); }
    std::string walPath() const { return dbPath() + "-wal"; }
    std::string keyPath() const { return (fs::path(dir) / kKeyFile).string(); }
    std::string lockPath() const { return (fs::path(dir) / kLockFile).string(); }

    std::string lastError;
    int lastCode = SQLITE_OK;

    // On failure leaves the reason in lastError and the extended code in lastCode, which open()
    // uses to tell damage from a file that cannot be written. The message belongs to SQLite's
    // allocator, hence sqlite3_free.
    bool exec(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            lastCode = sqlite3_extended_errcode(db);
            lastError = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return false;
        }
        return true;
    }
    // Undoes a failed transaction without hiding why it failed.
    void rollback() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

    // Lets the game go on with what is in memory; flush refuses to write from here on.
    void notSaving(const std::string& why) {
        state = State::NotSaving;
        problem = why;
        Log::error("preference store: " + why + "; settings and progress will not be saved this time");
    }
    // The stronger state: Prefs::require throws on it. It may replace an earlier NotSaving, as
    // when the key is refused after the folder could not be made.
    void unavailable(const std::string& why) {
        state = State::Unavailable;
        problem = why;
        Log::error("preference store: " + why);
    }

    // The order matters. The lock comes before any look at the data files, and the log is checked
    // before SQLite opens the database, since opening may replay it. The key comes before the
    // sealed values that need it. An early return leaves the state and the problem already set.
    void open() {
        std::error_code ec;
        if (!fs::exists(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) {
                notSaving("cannot create the data folder " + dir + " (" + ec.message() + ")");
                loadKey(false);
                return;
            }
            ::chmod(dir.c_str(), 0700);
        }
        if (!takeLock() || !checkWal() || !checkEmpty()) return;
        if (!openReadWrite()) {
            // The low byte of an extended code is the primary one: SQLITE_CORRUPT_VTAB, 267, gives
            // 11, which is SQLITE_CORRUPT. Only damage leads to a new store; other failures fall
            // back to reading.
            const int code = lastCode & 0xff;
            // The handle must be gone before the file is renamed or opened again.
            closeDb();
            if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
                if (!keepDamagedDatabase()) return;
                if (!openReadWrite()) {
                    closeDb();
                    notSaving("cannot make a new store " + dbPath() + " (" + lastError + ")");
                    loadKey(false);
                    return;
                }
            } else if (!openReadOnly("cannot write " + dbPath() + " (" + lastError + ")")) {
                return;
            }
        }
        // A new key file is written only when the store itself can be saved. On refusal loadKey
        // has closed the database, so there is nothing to load from.
        if (!loadKey(state == State::Saving)) return;
        loadPlain();
        loadSealed();
    }

    // Also needed after a failed open, which can still leave a handle to release. Clearing db
    // keeps the destructor from closing it twice and tells the other methods there is no database.
    void closeDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // One game per data folder: a second one waits a while, then refuses; it never touches the
    // first one's files.
    bool takeLock() {
        lockFd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0) return true;  // a folder we cannot write: nothing will be written either
        // Tries every 50 ms. With the default of 10000 the last try comes after 200 sleeps; with a
        // limit of 0 there is one try and no sleep.
        for (int waited = 0; ::flock(lockFd, LOCK_EX | LOCK_NB) != 0; waited += 50) {
            if (errno != EWOULDBLOCK || waited >= lockWaitMs()) {
                unavailable("another GateRush is using the data folder " + dir +
                            " (only one may run on it at a time)");
                return false;
            }
            ::usleep(50'000);
        }
        return true;
    }

    // A write-ahead log left by the last run holds its newest saves. One that is not whole is
    // copied aside before the database replays (and then drops) what is left of it.
    bool checkWal() {
        std::string why;
        if (walIsWhole(walPath(), why)) return true;
        std::string err;
        // A copy, not a move: the log must stay in place so that SQLite can still replay its sound
        // part.
        auto aside = copyAside(walPath(), err);
        if (!aside) {
            unavailable("the write-ahead log " + walPath() + " is damaged (" + why +
                        ") and cannot be kept aside (" + err + ")");
            return false;
        }
        Log::error("preference store: the write-ahead log " + walPath() + " is damaged (" + why +
                   "); kept as " + *aside + "; the saves before the damage are kept, later ones are lost");
        return true;
    }

    // An empty database beside an install key once held this player's data: say so, keep it.
    bool checkEmpty() {
        // True means opening may go on. A missing file, or an empty one with no key beside it,
        // counts as a fresh start. symlink_status does not follow links, so a key path that is a
        // dangling link still counts as present.
        std::error_code ec;
        if (!fs::exists(dbPath(), ec) || fs::file_size(dbPath(), ec) != 0 ||
            !fs::exists(fs::symlink_status(keyPath(), ec)))
            return true;
        lastError = "the file is empty";
        return keepDamagedDatabase();
    }

    // Moves the database and then its log out of the way so that a new store can be made under the
    // same name. The caller puts the cause in lastError first, and no handle may be open. False
    // means the state is already Unavailable.
    bool keepDamagedDatabase() {
        const std::string reason = lastError;
        std::string err;
        auto aside = moveAside(dbPath(), err);
        if (!aside) {
            unavailable(dbPath() + " is damaged (" + reason + ") and cannot be kept aside (" + err + ")");
            return false;
        }
        Log::error("preference store: " + dbPath() + " is damaged (" + reason + "); kept as " + *aside +
                   ", starting a new store");
        // the log belongs to the damaged file; the shared-memory index is rebuilt from it
        std::error_code ec;
        // Left behind, the old log would sit beside the new database under the name SQLite expects
        // for that database's own log.
        if (fs::exists(fs::symlink_status(walPath(), ec))) {
            if (auto walAside = moveAside(walPath(), err))
                Log::error("preference store: its write-ahead log is kept as " + *walAside);
            else {
                unavailable("the write-ahead log " + walPath() + " cannot be kept aside (" + err + ")");
                return false;
            }
        }
        fs::remove(dbPath() + "-shm", ec);
        return true;
    }

    // On failure the reason is in lastCode and lastError, and db may still be open; the caller
    // closes it.
    bool openReadWrite() {
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // SQLite hands back a handle even when opening fails, except when it has no memory for
            // one.
            lastCode = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
            lastError = db ? sqlite3_errmsg(db) : "out of memory";
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        // SQLite may open a write-protected file for reading only and still report success.
        // Setting SQLITE_READONLY here sends open() to the read-only path instead of the damage
        // path.
        if (sqlite3_db_readonly(db, "main") == 1) {
            lastCode = SQLITE_READONLY;
            lastError = "the file is read-only";
            return false;
        }
        ::chmod(dbPath().c_str(), 0600);  // the sealed values are safe, the plain settings are still ours
        sqlite3_busy_timeout(db, 2000);
        // WAL with NORMAL sync: a commit survives the process being killed at any point; every
        // flush is checkpointed into the main file, so a damaged log can only lose the newest.
        return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
               exec(
                   "CREATE TABLE IF NOT EXISTS plain(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                   "CREATE TABLE IF NOT EXISTS sealed(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) "
                   "WITHOUT ROWID;"
                   "CREATE TABLE IF NOT EXISTS unreadable(id INTEGER PRIMARY KEY, store TEXT NOT NULL,"
                   " key TEXT NOT NULL, value BLOB, reason TEXT NOT NULL, at INTEGER NOT NULL);") &&
               checkIntegrity();
    }

    // The tables must read end to end: a flipped bit in a page shows here, not halfway through a load.
    bool checkIntegrity() {
        // quick_check answers with a single row "ok", or with rows that describe problems; the
        // first row is enough to tell which.
        Stmt q(db, "PRAGMA quick_check");
        if (!q) {
            lastCode = sqlite3_extended_errcode(db);
            lastError = sqlite3_errmsg(db);
            return false;
        }
        int rc = sqlite3_step(q.s);
        if (rc == SQLITE_ROW) {
            const char* r = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
            if (r && std::strcmp(r, "ok") == 0) return true;
            // The step itself succeeded, so the code is set by hand; open() needs it to treat the
            // file as damaged.
            lastCode = SQLITE_CORRUPT;
            lastError = std::string("the integrity check failed: ") + (r ? r : "no answer");
            return false;
        }
        lastCode = sqlite3_extended_errcode(db);
        lastError = sqlite3_errmsg(db);
        return false;
    }

    // The store cannot be written: read what is there and run without saving, or refuse when
    // even that fails.
    bool openReadOnly(const std::string& why) {
        std::error_code ec;
        // With nothing to read, the key is still loaded so that an unusable key file is reported
        // now. Returning false tells open() to stop, not that the state is Unavailable.
        if (!fs::exists(dbPath(), ec) || fs::file_size(dbPath(), ec) == 0) {  // nothing was ever saved
            notSaving(why);
            loadKey(false);
            return false;
        }
        // Leaves db open only on success; a failed try closes it so that the next one starts
        // afresh.
        auto tryOpen = [&](const std::string& uri) {
            if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK) {
                sqlite3_busy_timeout(db, 2000);
                // Counting the rows proves that both tables exist, which read-only mode could not
                // put right by creating them.
                if (exec("SELECT count(*) FROM plain") && exec("SELECT count(*) FROM sealed") &&
                    checkIntegrity())
                    return true;
            } else {
                lastError = db ? sqlite3_errmsg(db) : "out of memory";
            }
            closeDb();
            return false;
        };
        const std::string uri = "file:" + dbPath() + "?mode=ro";
        // A read-only folder has no room for the log's index; with no log to replay, the file alone
        // is the whole store (and the folder lock keeps other games from writing it meanwhile).
        std::error_code sizeEc;
        const bool noLog = !fs::exists(walPath(), ec) || fs::file_size(walPath(), sizeEc) == 0;
        // immutable=1 makes SQLite skip locking and ignore any log. That is only right when there
        // is no log to replay, hence the noLog test.
        if (tryOpen(uri) || (noLog && tryOpen(uri + "&immutable=1"))) {
            notSaving(why);
            return true;
        }
        unavailable(why + "; it cannot be read either (" + lastError + "); the files are left as they are");
        return false;
    }

    // A refused key makes the whole store Unavailable, the plain part included. The database is
    // closed so that nothing is loaded or written afterwards.
    bool loadKey(bool canWrite) {
        std::string why;
        if (key.load(keyPath(), canWrite, why) == InstallKey::Result::Refused) {
            closeDb();
            plain.values_.clear();
            unavailable(why);
            return false;
        }
        return true;
    }

    // False when the value could not be kept: then nothing may be written over it.
    bool keepAside(const char* store, const std::string& k, const void* blob, int n,
                   const std::string& reason) {
        // Without saving, the row stays where it is and no flush can overwrite it, so no copy is
        // made.
        if (!db || state != State::Saving) return false;
        // IS instead of = because the value may be NULL: NULL = NULL is not true in SQL, so such a
        // value would be added again at every start.
        Stmt has(db, "SELECT 1 FROM unreadable WHERE store=?1 AND key=?2 AND value IS ?3");
        Stmt ins(db, "INSERT INTO unreadable(store,key,value,reason,at) VALUES(?1,?2,?3,?4,?5)");
        if (!has || !ins) return false;
        sqlite3_bind_text(has.s, 1, store, -1, SQLITE_STATIC);
        sqlite3_bind_text(has.s, 2, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(has.s, 3, blob, n, SQLITE_TRANSIENT);
        if (sqlite3_step(has.s) == SQLITE_ROW) return true;  // already kept from an earlier start
        sqlite3_bind_text(ins.s, 1, store, -1, SQLITE_STATIC);
        sqlite3_bind_text(ins.s, 2, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins.s, 3, blob, n, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.s, 4, reason.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins.s, 5, nowSeconds());
        if (sqlite3_step(ins.s) != SQLITE_DONE) {
            lastError = sqlite3_errmsg(db);
            return false;
        }
        // Moves the new row out of the log, as flush does for saved values.
        checkpoint();
        return true;
    }

    // A value that failed to load: kept aside in the database, or, when that fails, the store
    // stops saving so the stored bytes are never written over.
    void unreadableValue(PrefStore& store, const std::string& k, const void* blob, int n,
                         const std::string& why) {
        // The same names are written to the unreadable table and come back through
        // Prefs::unreadableEntries.
        const char* name = store.encrypted_ ? "encrypted" : "plain";
        const std::string what = store.encrypted_ ? "the encrypted value of \"" + k + "\" " + why
                                                  : "the value of \"" + k + "\" in the plain store " + why;
        // Recorded whether or not the value can be kept aside below.
        store.unreadable_.push_back(k);
        if (keepAside(name, k, blob, n, why)) {
            Log::error("preference store: " + what + "; kept aside, not loaded");
        } else if (state == State::Saving) {
            // From now on flush writes nothing, so a new value set under this key cannot replace
            // the stored bytes.
            notSaving(what + " and cannot be kept aside (" + lastError + ")");
        } else {
            Log::error("preference store: " + what + "; not loaded (left in place: nothing is saved)");
        }
    }

    // Fills values_ directly instead of calling set, so loaded values are not queued as changes.
    void loadPlain() {
        Stmt q(db, "SELECT key, value FROM plain");
        if (!q) return;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            const auto* kt = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
            if (!kt) continue;  // a key that reads as NULL cannot be asked for
            // The byte count is taken after the text has been fetched, so it fits the UTF-8 form
            // and keeps zero bytes inside the key.
            std::string k(kt, static_cast<std::size_t>(sqlite3_column_bytes(q.s, 0)));
            // continue goes to the next row after a good value; break leaves the switch and
            // reaches unreadableValue below.
            switch (sqlite3_column_type(q.s, 1)) {
                case SQLITE_INTEGER: {
                    auto v = sqlite3_column_int64(q.s, 1);
                    // A number outside 32 bits, such as 3000000000, is reported as unreadable
                    // instead of being cut down to a wrong value.
                    if (v >= INT32_MIN && v <= INT32_MAX) {
                        plain.values_[k] = static_cast<std::int32_t>(v);
                        continue;
                    }
                    break;
                }
                case SQLITE_FLOAT: {
                    double d = sqlite3_column_double(q.s, 1);
                    if (!(std::abs(d) > FLT_MAX)) {  // NaN passes: it is what was stored
                        plain.values_[k] = static_cast<float>(d);
                        continue;
                    }
                    break;
                }
                case SQLITE_TEXT:
                    if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1))) {
                        plain.values_[k] =
                            std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(q.s, 1)));
                        continue;
                    }
                    break;
                // NULL and blob values end here, as flush writes neither to the plain table.
                default:
                    break;
            }
            unreadableValue(plain, k, sqlite3_column_blob(q.s, 1), sqlite3_column_bytes(q.s, 1),
                            "has an unknown form");
        }
    }

    // Each row is opened under its own key name, so a value copied to another row fails here even
    // with the right install key.
    void loadSealed() {
        Stmt q(db, "SELECT key, value FROM sealed");
        if (!q) return;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            const auto* kt = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
            if (!kt) continue;
            std::string k(kt, static_cast<std::size_t>(sqlite3_column_bytes(q.s, 0)));
            auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(q.s, 1));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(q.s, 1));
            std::optional<PrefStore::Value> v;
            // SQLite gives a null pointer for an empty blob. Then v stays empty and the row is
            // reported as unreadable.
            if (blob) {
                if (auto plainText = key.open(k, std::string_view(reinterpret_cast<const char*>(blob), n))) {
                    v = decode(reinterpret_cast<const unsigned char*>(plainText->data()), plainText->size());
                    // The decrypted buffer is wiped once decode has copied the value out; the
                    // value itself stays in values_ for the getters.
                    sodium_memzero(plainText->data(), plainText->size());
                }
            }
            if (v) {
                encrypted.values_[k] = std::move(*v);
                continue;
            }
            unreadableValue(encrypted, k, blob, static_cast<int>(n),
                            "failed to open (damaged, or sealed under another install key)");
        }
    }

    // Encodes, encrypts, then wipes the encoded copy. Each call draws a new nonce, so the same
    // value gives different bytes each time.
    std::string seal(const std::string& k, const PrefStore::Value& v) {
        std::string plainText = encode(v);
        std::string out = key.seal(k, plainText);
        sodium_memzero(plainText.data(), plainText.size());
        return out;
    }

    // Moves the log into the main file, so the profile lives there and not in a file a crash
    // could leave damaged.
    void checkpoint() {
        // TRUNCATE also cuts the log to zero length. A failure here loses nothing, since the
        // commit is already in the log, so it is only warned about, once per open database.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
                SQLITE_OK &&
            !std::exchange(toldCheckpoint, true))
            Log::warning(
                std::string("preference store: the saved changes stay in the write-ahead log for now (") +
                sqlite3_errmsg(db) + ")");
    }
    bool toldCheckpoint = false;

    // Writes all queued changes of one store, or none of them. On failure pending_ keeps them, so
    // a later flush tries the same changes again together with newer ones.
    bool flush(PrefStore& store) {
        if (store.pending_.empty()) return true;
        const char* name = store.encrypted_ ? "encrypted" : "plain";
        if (!db || state != State::Saving || (store.encrypted_ && !key.loaded())) {
            // said once per store: every later save would only repeat it
            if (std::exchange(store.encrypted_ ? toldEncrypted : toldPlain, true)) return false;
            Log::error(std::string("preference store: the ") + name + " store is not saved to " + dir + " (" +
                       (problem.empty() ? "it could not be opened" : problem) + "); changes stay in memory");
            return false;
        }
        const char* upsert = store.encrypted_ ? "INSERT OR REPLACE INTO sealed(key,value) VALUES(?1,?2)"
                                              : "INSERT OR REPLACE INTO plain(key,value) VALUES(?1,?2)";
        const char* remove =
            store.encrypted_ ? "DELETE FROM sealed WHERE key=?1" : "DELETE FROM plain WHERE key=?1";
        // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway
        // through the rows.
        if (!exec("BEGIN IMMEDIATE")) return fail(name);
        {
            // The enclosing block ends before COMMIT, so both statements are finalized by then.
            Stmt up(db, upsert), del(db, remove);
            if (!up || !del) {
                lastError = sqlite3_errmsg(db);
                rollback();
                return fail(name);
            }
            for (auto& [k, v] : store.pending_) {
                // A queued entry without a value marks a deleted key.
                sqlite3_stmt* s = v ? up.s : del.s;
                sqlite3_reset(s);
                // Resetting does not drop the old bindings, which point at the previous entry's
                // data.
                sqlite3_clear_bindings(s);
                // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the key and
                // value must stay unchanged until the step is done.
                sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
                // Declared outside the branch so that the bound bytes outlive it and are still
                // there for sqlite3_step.
                std::string sealed;
                if (v) {
                    if (store.encrypted_) {
                        sealed = seal(k, *v);
                        sqlite3_bind_blob(s, 2, sealed.data(), static_cast<int>(sealed.size()),
                                          SQLITE_STATIC);
                    } else if (auto* i = std::get_if<std::int32_t>(&*v)) {
                        sqlite3_bind_int(s, 2, *i);
                    } else if (auto* f = std::get_if<float>(&*v)) {
                        sqlite3_bind_double(s, 2, *f);
                    } else {
                        auto& t = std::get<std::string>(*v);
                        sqlite3_bind_text(s, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
                    }
                }
                if (sqlite3_step(s) != SQLITE_DONE) {
                    // The message is read before the reset and the rollback, which could replace
                    // it.
                    lastError = sqlite3_errmsg(db);
                    sqlite3_reset(s);
                    rollback();
                    return fail(name);
                }
                sqlite3_reset(s);
            }
        }
        if (!exec("COMMIT")) {
            // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
            rollback();
            return fail(name);
        }
        // Only after the commit: until then the queue is the sole record of what still has to be
        // written.
        store.pending_.clear();
        checkpoint();
        auto& failed = store.encrypted_ ? failedEncrypted : failedPlain;
        if (!failed.empty()) {
            // Cleared before the other store is flushed, which ends the recursion. If both had
            // failed and plain now succeeds, encrypted is flushed from here; that call finds
            // failedPlain empty and does not come back.
            failed.clear();
            Log::info(std::string("preference store: the ") + name + " store is saved again");
            // the device takes writes again: what the other store kept waiting goes with it
            PrefStore& other = store.encrypted_ ? plain : encrypted;
            if (!(store.encrypted_ ? failedPlain : failedEncrypted).empty()) flush(other);
        }
        return true;
    }

    // Expects the reason in lastError. It returns false so that flush can return its result
    // directly.
    bool fail(const char* name) {
        // the player is told until a later flush gets through (the pending changes go with it);
        // the log says it once per cause, not at every retry
        auto& failed = std::string_view(name) == "encrypted" ? failedEncrypted : failedPlain;
        const std::string why = "cannot write " + dbPath() + " (" + lastError + ")";
        // The comparison covers the whole text, so a new reason, such as a locked file after a
        // full disk, is logged again.
        if (failed != why)
            Log::error(std::string("preference store: flushing the ") + name + " store failed (" + lastError +
                       "); changes stay in memory");
        failed = why;
        return false;
    }
};

namespace {
std::unique_ptr<PrefsDatabase>& current() {
    static std::unique_ptr<PrefsDatabase> db;
    return db;
}
const bool defined = Engine::defineSubsystem(SubsystemId::Prefs, {nullptr, &Prefs::close});

// Opens on first use, and again when the data folder has changed. The object is kept even when
// opening fails, so later calls see the recorded state and do not retry.
PrefsDatabase& database() {
    auto& db = current();
    const std::string& dir = Application::persistentDataPath();
    if (!db || db->dir != dir) {
        Prefs::close();
        db = std::make_unique<PrefsDatabase>(dir);
        db->open();
        // The platform writes both stores when the application ends.
        db->shutdownHook = Engine::addHook(Engine::Phase::Shutdown, [] {
            if (current()) Prefs::flushAll();
        });
    }
    return *db;
}
}  // namespace

// --- PrefStore ---

bool PrefStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// No conversion between types: a key stored as a float or a text gives the fallback, just as a
// missing key does. getFloat and getString work the same way.
std::int32_t PrefStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::getString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

// Changes memory at once and queues the write for the next flush. The comparison covers the type
// too, so replacing the integer 1 with the float 1.0 counts as a change.
void PrefStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;  // unchanged: nothing to write
    // Copies v, because the lines below move it into values_. Several changes to one key before a
    // flush leave only the last in the queue.
    pending_.insert_or_assign(std::string(key), v);
    if (it != values_.end())
        it->second = std::move(v);
    else
        values_.emplace(std::string(key), std::move(v));
}

void PrefStore::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}
void PrefStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void PrefStore::setString(std::string_view key, std::string value) {
    set(key, std::move(value));
}

// A key that is not in memory queues nothing. Setting and then deleting a key before a flush
// leaves a single delete, which does no harm if the row never existed.
void PrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool PrefStore::flush() {
    return database().flush(*this);
}

// --- Prefs ---

PrefStore& Prefs::plain() {
    return database().plain;
}
PrefStore& Prefs::encrypted() {
    return database().encrypted;
}

// Both results are taken before they are combined; a direct && would skip the encrypted store
// whenever the plain one failed.
bool Prefs::flushAll() {
    bool a = plain().flush();
    bool b = encrypted().flush();
    return a && b;
}

std::string Prefs::databasePath() {
    return database().dbPath();
}
std::string Prefs::keyPath() {
    return database().keyPath();
}

// Reads the table, so it lists what earlier starts kept aside as well, oldest first. Without an
// open database the list is empty. A NULL value has no length and is reported as 0 bytes.
std::vector<UnreadableEntry> Prefs::unreadableEntries() {
    std::vector<UnreadableEntry> out;
    auto& d = database();
    if (!d.db) return out;
    Stmt q(d.db, "SELECT store, key, reason, length(value) FROM unreadable ORDER BY id");
    if (!q) return out;
    auto text = [&](int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, i));
        return t ? std::string(t) : std::string();
    };
    while (sqlite3_step(q.s) == SQLITE_ROW)
        out.push_back({text(0), text(1), text(2), static_cast<std::size_t>(sqlite3_column_int64(q.s, 3))});
    return out;
}

// False both when the store was opened without saving and while the last flush of either store
// stands failed.
bool Prefs::saving() {
    const auto& d = database();
    return d.state == PrefsDatabase::State::Saving && !d.flushFailing();
}
std::string Prefs::problem() {
    // A problem from opening comes first. Flush failures are reported only while the state is
    // Saving, the plain store's before the encrypted one's.
    const auto& d = database();
    if (d.state != PrefsDatabase::State::Saving || !d.flushFailing()) return d.problem;
    return d.failedPlain.empty() ? d.failedEncrypted : d.failedPlain;
}
// Throws only when stored data exists but cannot be used. NotSaving passes, so the game can run
// without saving.
void Prefs::require() {
    auto& d = database();
    if (d.state == PrefsDatabase::State::Unavailable)
        throw StopError("the player's data in " + d.dir + " cannot be used: " + d.problem);
}

// False also means there was nothing to retry. When the plain flush succeeds it takes the waiting
// encrypted one along, so the second line then flushes only if that attempt failed.
bool Prefs::retryFailedFlush() {
    auto& d = database();
    if (d.state != PrefsDatabase::State::Saving || !d.flushFailing()) return false;
    const bool a = d.failedPlain.empty() || d.flush(d.plain);
    const bool b = d.failedEncrypted.empty() || d.flush(d.encrypted);
    return a && b;
}

// Matters only for a folder opened afterwards; a lock already held is not affected.
void Prefs::setLockWait(int milliseconds) {
    lockWaitMs() = milliseconds;
}

// Removes the hook first, so it does not outlive the database it was added for. It does not flush:
// call flushAll before it to keep queued changes. Calling it with nothing open does nothing.
void Prefs::close() {
    auto& db = current();
    if (db && db->shutdownHook) Engine::removeHook(db->shutdownHook);
    db.reset();
}

}  // namespace engine
