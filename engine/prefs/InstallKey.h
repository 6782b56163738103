#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The encrypted store's key: 32 random bytes made once per install and kept in a file of mode
// 0600 beside the database. Values are sealed with XChaCha20-Poly1305, bound to their key name.
// The key itself is never logged.
class InstallKey {
  public:
    InstallKey() = default;
    ~InstallKey();
    InstallKey(const InstallKey&) = delete;
    InstallKey& operator=(const InstallKey&) = delete;

    enum class Result {
        Read,      // the key file was read
        Made,      // there was none: a new key was made (and written when `canWrite`)
        Replaced,  // the file held no key (wrong size): kept aside, a new key made
        Refused,   // the file is there but cannot be used (not a regular file, unreadable, ...)
    };
    // Reads the key file, or makes a new key when there is none. Only a file of the wrong size is
    // damage; every other failure leaves the file as it was and is Refused with the reason in
    // `problem`. Without `canWrite` a new key lives in memory only.
    Result load(const std::string& path, bool canWrite, std::string& problem);
    bool loaded() const { return loaded_; }

    // nonce || ciphertext || tag
    std::string seal(std::string_view name, std::string_view plain) const;
    // nullopt when the bytes were changed, or sealed under another key or name
    std::optional<std::string> open(std::string_view name, std::string_view sealed) const;

  private:
    bool writeNew(const std::string& path, std::string& problem);

    std::array<unsigned char, 32> key_{};
    bool loaded_ = false;
};

}  // namespace engine
