/*
 * Checks web addresses against a strict http(s) grammar and passes accepted ones to a replaceable
 * launcher, or only logs them when none is set. A request is recorded before the launcher runs, so
 * the last address and the count also cover launches that fail. The system launcher starts a child
 * process and returns at once; the process id stays in the shared state until a later launch or a
 * reset collects it.
 */
#include "engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine::services {

namespace {
struct State {
    UrlOpener::Launcher launcher;
    std::string last;
    int count = 0;
    std::vector<pid_t> children;
};
State& st() {
    static State s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::addResetFunction(&UrlOpener::ResetStatics);
    }
    return s;
}

bool hostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}
bool restChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    // strchr also matches the terminating null of its string, so a null character has to be ruled
    // out separately.
    return std::strchr("-._~:/?#@!+,=&%", c) != nullptr && c != '\0';
}

void reapFinished() {
    auto& kids = st().children;
    for (std::size_t i = 0; i < kids.size();) {
        int status = 0;
        const pid_t r = waitpid(kids[i], &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed. ECHILD means there is no
        // such child to wait for, so that entry goes too. The last entry fills the gap and i stays
        // put, so the moved one is checked next.
        if (r == kids[i] || (r < 0 && errno == ECHILD)) {
            kids[i] = kids.back();
            kids.pop_back();
        } else {
            ++i;
        }
    }
}

bool spawnSystemOpener(const std::string& url) {
    reapFinished();
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        Log::warning(std::string("open: could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    st().children.push_back(pid);
    return true;
}
}  // namespace

bool isSafeWebAddress(const std::string& url) {
    if (url.size() > 2048) return false;
    std::size_t i = 0;
    if (url.rfind("https://", 0) == 0)
        i = 8;
    else if (url.rfind("http://", 0) == 0)
        i = 7;
    else
        return false;
    // host: dot-separated labels, none empty, none starting or ending with a dash
    const std::size_t hostStart = i;
    while (i < url.size() && hostChar(url[i])) ++i;
    const std::string host = url.substr(hostStart, i - hostStart);
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string::npos)
        return false;
    // "a-b.com" passes, while "-a.com" and "a-.com" fail. Testing p == 0 first keeps host[p - 1]
    // in range.
    for (std::size_t p = 0; p < host.size(); ++p)
        if (host[p] == '-' && (p == 0 || host[p - 1] == '.' || p + 1 == host.size() || host[p + 1] == '.'))
            return false;
    if (i < url.size() && url[i] == ':') {
        const std::size_t portStart = ++i;
        while (i < url.size() && std::isdigit(static_cast<unsigned char>(url[i]))) ++i;
        // A colon must be followed by one to five digits.
        if (i == portStart || i - portStart > 5) return false;
    }
    if (i < url.size() && url[i] != '/' && url[i] != '?' && url[i] != '#') return false;
    for (; i < url.size(); ++i) {
        const char c = url[i];
        if (!restChar(c)) return false;
        if (c == '%') {
            if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
                return false;
        }
    }
    return true;
}

bool UrlOpener::open(const std::string& url) {
    auto& s = st();
    if (!isSafeWebAddress(url)) {
        Log::warning("open: refused an address that is not a plain http(s) address");
        return false;
    }
    s.last = url;
    ++s.count;
    if (!s.launcher) {
        Log::info("open: " + url + " (not opened: no system opener in this run)");
        return true;
    }
    Log::info("open: " + url);
    return s.launcher(url);
}

void UrlOpener::setLauncher(Launcher launcher) {
    st().launcher = std::move(launcher);
}

void UrlOpener::useSystemOpener() {
    setLauncher(&spawnSystemOpener);
}

const std::string& UrlOpener::lastRequest() {
    return st().last;
}

int UrlOpener::requestCount() {
    return st().count;
}

void UrlOpener::ResetStatics() {
    auto& s = st();
    // Children still running stay in the list through the reset, so a later call can collect them.
    reapFinished();
    s.launcher = nullptr;
    s.last.clear();
    s.count = 0;
}

}  // namespace engine::services
