/*
 * Keeps a 32-byte random key in a file and uses it to encrypt and authenticate values one at a
 * time. load must succeed before seal or open is of use: it reads the key file, makes a new key,
 * or refuses and says why. A new file is written under a temporary name and then hard-linked into
 * place, so a reader meets either no key or a whole one. Each sealed value carries its own nonce
 * and is tied to its name.
 */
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
#include "engine/prefs/AsideFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kMacBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
// Binds a sealed value to its key name, so values moved between keys do not open.
constexpr std::string_view kAdPrefix = "gaterush.prefs.v1:";

// For the name "volume" this gives "gaterush.prefs.v1:volume". seal and open must build the same
// bytes, so changing the prefix makes values already stored fail to open.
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

namespace {
const char* kindOf(mode_t m) {
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISDIR(m)) return "a folder";
    if (S_ISLNK(m)) return "a symbolic link";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    return "not a regular file";
}
}  // namespace

// Fills key_ with fresh random bytes before any file work, so on failure the caller must wipe
// them, as load does.
bool InstallKey::writeNew(const std::string& path, std::string& problem) {
    randombytes_buf(key_.data(), key_.size());
    // The process id keeps two running processes from sharing a temporary name. A leftover under
    // this name is removed first, since O_EXCL would fail on it.
    std::string tmp = path + ".new-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, key_.data(), key_.size()) == static_cast<ssize_t>(key_.size()) && ::fsync(fd) == 0;
    if (!ok) problem = std::strerror(errno ? errno : EIO);
    ::close(fd);
    // link() never replaces an existing key; the file appears whole or not at all.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0) {
        problem = std::strerror(errno);
        ok = false;
    }
    ::unlink(tmp.c_str());
    return ok;
}

InstallKey::Result InstallKey::load(const std::string& path, bool canWrite, std::string& problem) {
    loaded_ = false;
    if (sodium_init() < 0) {
        problem = "the crypto library failed to start";
        return Result::Refused;
    }
    // lstat looks at the path itself, so a symbolic link is seen as a link and refused further
    // down instead of being followed.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            problem = path + ": " + std::strerror(errno);
            return Result::Refused;
        }
        if (!canWrite) {
            // Values sealed with this key can be opened only while this object holds it, as
            // nothing is written.
            randombytes_buf(key_.data(), key_.size());
            loaded_ = true;
            return Result::Made;
        }
        std::string why;
        if (writeNew(path, why)) {
            loaded_ = true;
            return Result::Made;
        }
        problem = "cannot write the install key " + path + " (" + why + ")";
        sodium_memzero(key_.data(), key_.size());
        return Result::Refused;
    }
    // Opening a FIFO would wait for a writer forever; anything but a plain file is not ours.
    if (!S_ISREG(st.st_mode)) {
        problem = "the install key " + path + " is " + kindOf(st.st_mode) + ", not a file; move it away";
        return Result::Refused;
    }
    if (st.st_size != static_cast<off_t>(key_.size())) {
        if (!canWrite) {
            problem = "the install key " + path + " is damaged (" + std::to_string(st.st_size) +
                      " bytes) and the folder cannot be written";
            return Result::Refused;
        }
        std::string why;
        // The damaged file has to leave the path before writeNew runs, because its link() step
        // fails while the path is taken.
        auto aside = moveAside(path, why);
        if (!aside) {
            problem = "the install key " + path + " is damaged and cannot be kept aside (" + why + ")";
            return Result::Refused;
        }
        Log::error("preference store: the install key " + path + " is damaged (" +
                   std::to_string(st.st_size) + " bytes); kept as " + *aside +
                   " and a new key is made (values sealed under the old key will not open)");
        if (!writeNew(path, why)) {
            problem = "cannot write the install key " + path + " (" + why + ")";
            sodium_memzero(key_.data(), key_.size());
            return Result::Refused;
        }
        loaded_ = true;
        return Result::Replaced;
    }
    // The path may have changed since lstat, so the flags refuse a link and avoid waiting on a
    // FIFO, and fstat then checks the file that was really opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "the install key " + path + " cannot be opened (" + std::strerror(errno) + ")";
        return Result::Refused;
    }
    struct stat fst {};
    bool ok = ::fstat(fd, &fst) == 0 && S_ISREG(fst.st_mode) &&
              fst.st_size == static_cast<off_t>(key_.size()) &&
              ::read(fd, key_.data(), key_.size()) == static_cast<ssize_t>(key_.size());
    // 077 covers the group and other bits: mode 0644 gives 044 and is narrowed, 0600 gives 0 and
    // is left alone.
    if (ok && (fst.st_mode & 077)) {
        // Someone widened it: the key is only ours to read.
        if (::fchmod(fd, 0600) == 0)
            Log::warning("preference store: the install key file was readable by others; set back to 0600");
    }
    // Kept now because close may change errno before the message is built.
    const int err = errno;
    ::close(fd);
    if (!ok) {
        sodium_memzero(key_.data(), key_.size());
        problem = "the install key " + path + " cannot be read (" + std::strerror(err ? err : EIO) + ")";
        return Result::Refused;
    }
    loaded_ = true;
    return Result::Read;
}

// Precondition: load succeeded. That is not checked here; PrefsDatabase::flush tests loaded()
// before it seals anything.
std::string InstallKey::seal(std::string_view name, std::string_view plain) const {
    // With a 24-byte nonce and a 16-byte tag, 5 bytes of text become 45. The random nonce goes in
    // front, where open finds it; it must not repeat under one key.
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
    // The length test also keeps the subtraction below from wrapping around. An input of exactly
    // nonce plus tag is valid and can open to an empty string.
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
