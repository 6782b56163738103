/*
 * Sets a damaged file aside by renaming it or by writing a copy, under a fresh name in the same
 * folder. Both functions hand a callback to one shared loop that tries numbered names. The
 * callback must create the name atomically and leave errno set when it fails, because the loop
 * decides from errno whether to go on.
 */
#include "engine/prefs/AsideFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

std::string stamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

// Tries names until one is free; `place` makes the file under a name and fails with EEXIST when
// the name is taken.
template <class F>
std::optional<std::string> underFreeName(const std::string& path, std::string& error, F&& place) {
    const std::string base = path + ".unreadable-" + stamp() + "-" + std::to_string(::getpid()) + "-";
    for (int n = 1; n < 10000; ++n) {
        std::string name = base + std::to_string(n);
        if (place(name)) return name;
        // Only a taken name is worth another number; a missing folder would fail the same way for
        // each one.
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "no free name";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    // RENAME_NOREPLACE makes the check and the rename one step, so a file that appears under the
    // name meanwhile is not replaced.
    return underFreeName(path, error, [&](const std::string& to) {
        return ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    });
}

std::optional<std::string> copyAside(const std::string& path, std::string& error) {
    // O_NOFOLLOW refuses a symbolic link at the end of the path, and O_NONBLOCK keeps the open
    // from waiting on a FIFO with no writer.
    int in = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    int out = -1;
    auto name = underFreeName(path, error, [&](const std::string& to) {
        out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return out >= 0;
    });
    bool ok = name.has_value();
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0 || ::write(out, buf, static_cast<std::size_t>(n)) != n) {
            error = std::strerror(errno ? errno : EIO);
            ok = false;
        }
    }
    // The copy counts only once it is on the device, since the caller may go on to change the
    // original.
    if (ok && ::fsync(out) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (out >= 0) ::close(out);
    ::close(in);
    if (!ok && name) ::unlink(name->c_str());  // a partial copy is no copy
    return ok ? name : std::nullopt;
}

}  // namespace engine
