#include "engine/prefs/Prefs.h"
#include "engine/prefs/InstallKey.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseFile = "gaterush.db";
constexpr const char* kKeyFile = "install.key";

enum class Tag : unsigned char { Int = 0, Float = 1, Text = 2 };

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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

std::optional<PrefStore::Value> decode(const unsigned char* p, std::size_t n) {
    if (n < 1) return std::nullopt;
    auto tag = static_cast<Tag>(p[0]);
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
            return PrefStore::Value(std::string(reinterpret_cast<const char*>(p + 1), n - 1));
    }
    return std::nullopt;
}

// RAII prepared statement.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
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
    bool toldPlain = false, toldEncrypted = false;

    explicit PrefsDatabase(std::string d) : dir(std::move(d)) {}
    ~PrefsDatabase() {
        if (db) sqlite3_close_v2(db);
    }

    std::string dbPath() const { return (fs::path(dir) / kDatabaseFile).string(); }
    std::string keyPath() const { return (fs::path(dir) / kKeyFile).string(); }

    bool exec(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            lastError = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return false;
        }
        return true;
    }
    std::string lastError;

    void open() {
        std::error_code ec;
        if (!fs::exists(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) {
                Log::error("preference store: cannot create the data folder " + dir + ": " + ec.message() +
                           "; settings and progress will not be kept");
                return;
            }
            ::chmod(dir.c_str(), 0700);
        }
        if (!openDatabase()) {
            // A file that is not a database is kept under another name, never overwritten.
            if (db) {
                sqlite3_close_v2(db);
                db = nullptr;
            }
            std::string aside = dbPath() + ".unreadable-" + std::to_string(nowSeconds());
            Log::error("preference store: " + dbPath() + " cannot be read (" + lastError + "); kept as " +
                       aside + ", starting a new store");
            fs::rename(dbPath(), aside, ec);
            fs::remove(dbPath() + "-wal", ec);
            fs::remove(dbPath() + "-shm", ec);
            if (!openDatabase()) {
                Log::error("preference store: cannot open " + dbPath() + " (" + lastError +
                           "); settings and progress will not be kept");
                if (db) sqlite3_close_v2(db);
                db = nullptr;
                return;
            }
        }
        key.load(keyPath());
        loadPlain();
        loadSealed();
    }

    bool openDatabase() {
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            lastError = db ? sqlite3_errmsg(db) : "out of memory";
            return false;
        }
        ::chmod(dbPath().c_str(), 0600);  // the sealed values are safe, the plain settings are still ours
        sqlite3_busy_timeout(db, 2000);
        // WAL with NORMAL sync: a commit survives the process being killed at any point, and costs
        // no fsync per save (only checkpoints sync).
        return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
               exec(
                   "CREATE TABLE IF NOT EXISTS plain(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                   "CREATE TABLE IF NOT EXISTS sealed(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) "
                   "WITHOUT ROWID;"
                   "CREATE TABLE IF NOT EXISTS unreadable(id INTEGER PRIMARY KEY, store TEXT NOT NULL,"
                   " key TEXT NOT NULL, value BLOB, reason TEXT NOT NULL, at INTEGER NOT NULL);") &&
               exec("SELECT count(*) FROM plain");
    }

    void keepAside(const char* store, const std::string& k, const void* blob, int n,
                   const std::string& reason) {
        Stmt has(db, "SELECT 1 FROM unreadable WHERE store=?1 AND key=?2 AND value=?3");
        Stmt ins(db, "INSERT INTO unreadable(store,key,value,reason,at) VALUES(?1,?2,?3,?4,?5)");
        if (!has || !ins) return;
        sqlite3_bind_text(has.s, 1, store, -1, SQLITE_STATIC);
        sqlite3_bind_text(has.s, 2, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(has.s, 3, blob, n, SQLITE_TRANSIENT);
        if (sqlite3_step(has.s) == SQLITE_ROW) return;  // already kept from an earlier start
        sqlite3_bind_text(ins.s, 1, store, -1, SQLITE_STATIC);
        sqlite3_bind_text(ins.s, 2, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins.s, 3, blob, n, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.s, 4, reason.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins.s, 5, nowSeconds());
        sqlite3_step(ins.s);
    }

    void loadPlain() {
        Stmt q(db, "SELECT key, value FROM plain");
        if (!q) return;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            std::string k(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
            switch (sqlite3_column_type(q.s, 1)) {
                case SQLITE_INTEGER: {
                    auto v = sqlite3_column_int64(q.s, 1);
                    if (v >= INT32_MIN && v <= INT32_MAX) {
                        plain.values_[k] = static_cast<std::int32_t>(v);
                        continue;
                    }
                    break;
                }
                case SQLITE_FLOAT:
                    plain.values_[k] = static_cast<float>(sqlite3_column_double(q.s, 1));
                    continue;
                case SQLITE_TEXT:
                    plain.values_[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1)),
                                                   static_cast<std::size_t>(sqlite3_column_bytes(q.s, 1)));
                    continue;
                default:
                    break;
            }
            Log::error("preference store: the value of \"" + k +
                       "\" in the plain store has an unknown form; kept aside, not loaded");
            keepAside("plain", k, sqlite3_column_blob(q.s, 1), sqlite3_column_bytes(q.s, 1), "unknown form");
            plain.unreadable_.push_back(k);
        }
    }

    void loadSealed() {
        Stmt q(db, "SELECT key, value FROM sealed");
        if (!q) return;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            std::string k(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
            auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(q.s, 1));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(q.s, 1));
            std::optional<PrefStore::Value> v;
            if (auto plainText = key.open(k, std::string_view(reinterpret_cast<const char*>(blob), n))) {
                v = decode(reinterpret_cast<const unsigned char*>(plainText->data()), plainText->size());
                sodium_memzero(plainText->data(), plainText->size());
            }
            if (v) {
                encrypted.values_[k] = std::move(*v);
                continue;
            }
            Log::error(
                "preference store: the encrypted value of \"" + k +
                "\" failed to open (damaged, or sealed under another install key); kept aside, not loaded");
            keepAside("encrypted", k, blob, static_cast<int>(n), "failed to open");
            encrypted.unreadable_.push_back(k);
        }
    }

    std::string seal(const std::string& k, const PrefStore::Value& v) {
        std::string plainText = encode(v);
        std::string out = key.seal(k, plainText);
        sodium_memzero(plainText.data(), plainText.size());
        return out;
    }

    bool flush(PrefStore& store) {
        if (store.pending_.empty()) return true;
        const char* name = store.encrypted_ ? "encrypted" : "plain";
        if (!db || (store.encrypted_ && !key.loaded())) {
            // said once per store: every later save would only repeat it
            if (std::exchange(store.encrypted_ ? toldEncrypted : toldPlain, true)) return false;
            Log::error(std::string("preference store: the ") + name + " store cannot be written to " + dir +
                       "; changes stay in memory");
            return false;
        }
        const char* upsert = store.encrypted_ ? "INSERT OR REPLACE INTO sealed(key,value) VALUES(?1,?2)"
                                              : "INSERT OR REPLACE INTO plain(key,value) VALUES(?1,?2)";
        const char* remove =
            store.encrypted_ ? "DELETE FROM sealed WHERE key=?1" : "DELETE FROM plain WHERE key=?1";
        if (!exec("BEGIN IMMEDIATE")) return fail(name);
        {
            Stmt up(db, upsert), del(db, remove);
            if (!up || !del) {
                lastError = sqlite3_errmsg(db);
                exec("ROLLBACK");
                return fail(name);
            }
            for (auto& [k, v] : store.pending_) {
                sqlite3_stmt* s = v ? up.s : del.s;
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
                sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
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
                    lastError = sqlite3_errmsg(db);
                    sqlite3_reset(s);
                    exec("ROLLBACK");
                    return fail(name);
                }
                sqlite3_reset(s);
            }
        }
        if (!exec("COMMIT")) {
            exec("ROLLBACK");
            return fail(name);
        }
        store.pending_.clear();
        return true;
    }

    bool fail(const char* name) {
        Log::error(std::string("preference store: flushing the ") + name + " store failed (" + lastError +
                   "); changes stay in memory");
        return false;
    }
};

namespace {
std::unique_ptr<PrefsDatabase>& current() {
    static std::unique_ptr<PrefsDatabase> db;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::addResetFunction([] { Prefs::close(); });
    }
    return db;
}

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

void PrefStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;  // unchanged: nothing to write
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

std::vector<UnreadableEntry> Prefs::unreadableEntries() {
    std::vector<UnreadableEntry> out;
    auto& d = database();
    if (!d.db) return out;
    Stmt q(d.db, "SELECT store, key, reason, length(value) FROM unreadable ORDER BY id");
    if (!q) return out;
    while (sqlite3_step(q.s) == SQLITE_ROW)
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1)),
                       reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2)),
                       static_cast<std::size_t>(sqlite3_column_int64(q.s, 3))});
    return out;
}

void Prefs::close() {
    auto& db = current();
    if (db && db->shutdownHook) Engine::removeHook(db->shutdownHook);
    db.reset();
}

}  // namespace engine
