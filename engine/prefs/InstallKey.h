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

    // Reads the key file, or makes it when there is none. A file that cannot be read as a key is
    // kept under another name and a new key made. False when no key could be had (logged).
    bool load(const std::string& path);
    bool loaded() const { return loaded_; }

    // nonce || ciphertext || tag
    std::string seal(std::string_view name, std::string_view plain) const;
    // nullopt when the bytes were changed, or sealed under another key or name
    std::optional<std::string> open(std::string_view name, std::string_view sealed) const;

  private:
    bool readFile(const std::string& path);
    bool writeNew(const std::string& path);

    std::array<unsigned char, 32> key_{};
    bool loaded_ = false;
};

}  // namespace engine
