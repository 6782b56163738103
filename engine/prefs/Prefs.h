#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PrefsDatabase;

// One key-value preference store. Gets and sets work in memory; flush() writes every change since
// the last flush to the device in one transaction, so a crash leaves either all of it or none.
// A get of a missing key, or of a key holding another type, returns the fallback.
class PrefStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    bool hasKey(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value);
    void deleteKey(std::string_view key);

    // True when every change reached the device (or there was none). A failed flush keeps the
    // changes pending and logs why.
    bool flush();
    bool hasPendingChanges() const { return !pending_.empty(); }

    // Keys whose stored value could not be read back (damaged or sealed under another key). They
    // are left out of the store and their stored bytes are kept aside (see Prefs::unreadableEntries).
    const std::vector<std::string>& unreadableKeys() const { return unreadable_; }
    bool isEncrypted() const { return encrypted_; }

  private:
    friend class Prefs;
    friend class PrefsDatabase;
    explicit PrefStore(bool encrypted) : encrypted_(encrypted) {}
    void set(std::string_view key, Value v);

    bool encrypted_;
    std::map<std::string, Value, std::less<>> values_;
    // key -> new value, or nullopt for a deletion, waiting for the next flush
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    std::vector<std::string> unreadable_;
};

// A stored value that failed to open, kept aside in the database rather than dropped.
struct UnreadableEntry {
    std::string store;  // "plain" or "encrypted"
    std::string key;
    std::string reason;
    std::size_t bytes = 0;
};

// The platform's two preference stores, both in one SQLite file in the data directory
// (Application::persistentDataPath()). Values of the encrypted store are sealed with
// XChaCha20-Poly1305 under a key made once per install and kept in "install.key" (mode 0600).
// Opened on first use; the fixture's engine reset closes them without flushing.
class Prefs {
  public:
    static PrefStore& plain();
    static PrefStore& encrypted();
    // Plain store first, then the encrypted one.
    static bool flushAll();

    static std::string databasePath();
    static std::string keyPath();
    static std::vector<UnreadableEntry> unreadableEntries();

    // False when changes cannot reach the device (read-only or full folder, ...): the stores then
    // run in memory and problem() says why, for the player to be told. A store that opened fine
    // but whose last flush failed (the disk filled during play) counts too, until a flush works.
    static bool saving();
    static std::string problem();
    // After a failed flush on a store that opened for saving: tries the waiting changes again.
    // True when they got through; false (and nothing done) when no flush is failing.
    static bool retryFailedFlush();
    // Throws engine::StopError when stored data exists but cannot be read (locked by another
    // game, no permission, a key that is not a file): going on would show the player a new
    // profile in place of theirs. Call before building anything on the stores.
    static void require();
    // How long a start waits for another game to leave the data folder (10 s).
    static void setLockWait(int milliseconds);

    // Drops the stores without flushing (what a killed process does); the next use reopens them.
    static void close();
    static void reset() {
        close();
        setLockWait(10'000);
    }
};

}  // namespace engine
