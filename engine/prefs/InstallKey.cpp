#include "engine/prefs/InstallKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kMacBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
// Binds a sealed value to its key name, so values moved between keys do not open.
constexpr std::string_view kAdPrefix = "gaterush.prefs.v1:";

std::string additionalData(std::string_view name) {
    std::string ad(kAdPrefix);
    ad.append(name);
    return ad;
}
const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
}  // namespace

InstallKey::~InstallKey() {
    sodium_memzero(key_.data(), key_.size());
}

bool InstallKey::readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(key_.size());
    if (ok && (st.st_mode & 077)) {
        // Someone widened it: the key is only ours to read.
        ::fchmod(fd, 0600);
        Log::warning("preference store: the install key file was readable by others; set back to 0600");
    }
    if (ok) ok = ::read(fd, key_.data(), key_.size()) == static_cast<ssize_t>(key_.size());
    ::close(fd);
    return ok;
}

bool InstallKey::writeNew(const std::string& path) {
    randombytes_buf(key_.data(), key_.size());
    std::string tmp = path + ".new-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, key_.data(), key_.size()) == static_cast<ssize_t>(key_.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link() never replaces an existing key; the file appears whole or not at all.
    ok = ok && ::link(tmp.c_str(), path.c_str()) == 0;
    ::unlink(tmp.c_str());
    return ok;
}

bool InstallKey::load(const std::string& path) {
    if (sodium_init() < 0) {
        Log::error(
            "preference store: the crypto library failed to start; the encrypted store stays in memory");
        return false;
    }
    if (readFile(path)) return loaded_ = true;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::string aside = path + ".unreadable-" + std::to_string(now.count());
        Log::error("preference store: the install key " + path + " cannot be read; kept as " + aside +
                   " and a new key is made (values sealed under the old key will not open)");
        fs::rename(path, aside, ec);
    }
    if (writeNew(path) || readFile(path)) return loaded_ = true;
    Log::error("preference store: cannot write the install key " + path + " (" + std::strerror(errno) +
               "); the encrypted store stays in memory");
    sodium_memzero(key_.data(), key_.size());
    return false;
}

std::string InstallKey::seal(std::string_view name, std::string_view plain) const {
    std::string out(kNonceBytes + plain.size() + kMacBytes, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(o, kNonceBytes);
    unsigned long long clen = 0;
    const std::string ad = additionalData(name);
    crypto_aead_xchacha20poly1305_ietf_encrypt(o + kNonceBytes, &clen, bytes(plain), plain.size(), bytes(ad),
                                               ad.size(), nullptr, o, key_.data());
    return out;
}

std::optional<std::string> InstallKey::open(std::string_view name, std::string_view sealed) const {
    if (!loaded_ || sealed.size() < kNonceBytes + kMacBytes) return std::nullopt;
    std::string out(sealed.size() - kNonceBytes - kMacBytes, '\0');
    unsigned long long len = 0;
    const std::string ad = additionalData(name);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(out.data()), &len, nullptr, bytes(sealed) + kNonceBytes,
            sealed.size() - kNonceBytes, bytes(ad), ad.size(), bytes(sealed), key_.data()) != 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(len));
    return out;
}

}  // namespace engine
