/*
 * Reads a SQLite write-ahead log into memory and checks it from front to back without opening the
 * database. The header comes first because it gives the byte order and page size that the frame
 * checks depend on. One pair of checksums runs on from the header through the frames, so each
 * frame's sums also vouch for what came before it. A false result comes with the reason in why; a
 * true one leaves why untouched.
 */
#include "engine/prefs/WalCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The log's running checksum over 8-byte steps, words read in the byte order the header names.
void checksum(const unsigned char* p, std::size_t n, bool bigEndian, std::uint32_t& s0, std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint32_t x0, x1;
        if (bigEndian) {
            x0 = be32(p + i);
            x1 = be32(p + i + 4);
        } else {
            std::memcpy(&x0, p + i, 4);
            std::memcpy(&x1, p + i + 4, 4);
        }
        // The order matters: s1 takes in the s0 just updated. From 0 and 0, the words 1 and 2 give
        // s0 = 1, then s1 = 2 + 1 = 3.
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

constexpr std::size_t kHeader = 32, kFrameHeader = 24;
constexpr std::uint32_t kMagic = 0x377f0682;
constexpr off_t kMaxLog = off_t(1) << 30;

}  // namespace

bool walIsWhole(const std::string& path, std::string& why) {
    // O_NONBLOCK keeps the open from hanging on a pipe, and O_NOFOLLOW makes it fail if the path
    // itself is a symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    std::vector<unsigned char> bytes;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_size > 0 && st.st_size <= kMaxLog) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // A read may return fewer bytes than asked for. The buffer is then cut to what arrived, so
        // the length checks below judge real data.
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!regular) {
        why = "is not a regular file";
        return false;
    }
    if (st.st_size == 0) return true;
    if (st.st_size > kMaxLog) {
        why = "is larger than any log this game writes";
        return false;
    }
    if (bytes.size() < kHeader) {
        why = "is cut short inside its header";
        return false;
    }
    const unsigned char* h = bytes.data();
    const std::uint32_t magic = be32(h);
    const std::uint32_t pageSize = be32(h + 8);
    // The lowest bit of the magic selects the checksum byte order, so it is masked out here. The
    // last test demands a power of two: 4096 & 4095 is 0.
    if ((magic & ~1u) != kMagic || be32(h + 4) != 3007000 || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1))) {
        why = "has no valid header";
        return false;
    }
    const bool bigEndian = magic & 1;
    std::uint32_t s0 = 0, s1 = 0;
    checksum(h, 24, bigEndian, s0, s1);
    if (s0 != be32(h + 24) || s1 != be32(h + 28)) {
        why = "has a damaged header";
        return false;
    }
    // With 4096-byte pages a frame takes 4120 bytes, so a log of two frames is 32 + 8240 = 8272
    // bytes.
    const std::size_t frame = kFrameHeader + pageSize;
    const std::size_t frames = (bytes.size() - kHeader) / frame;
    if ((bytes.size() - kHeader) % frame != 0) {
        why = "is cut short inside a frame";
        return false;
    }
    bool endsOnCommit = true;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* f = h + kHeader + i * frame;
        // frames left from an earlier round of the log end it, as the database reads it
        if (std::memcmp(f + 8, h + 16, 8) != 0) break;
        // The sums cover the frame's first 8 bytes and its page, but not the copied header bytes
        // or the stored sums between them.
        checksum(f, 8, bigEndian, s0, s1);
        checksum(f + kFrameHeader, pageSize, bigEndian, s0, s1);
        if (s0 != be32(f + 16) || s1 != be32(f + 20)) {
            why = "frame " + std::to_string(i + 1) + " of " + std::to_string(frames) + " is damaged";
            return false;
        }
        // A nonzero word here marks a commit. The last current frame decides; with no current
        // frames the flag stays true.
        endsOnCommit = be32(f + 4) != 0;
    }
    if (!endsOnCommit) {
        why = "ends inside an unfinished save";
        return false;
    }
    return true;
}

}  // namespace engine
