/*
 * Appends each event as one line of JSON to a local file that is opened and closed for every
 * write, so no handle is held between events. The destination is worked out afresh each time: the
 * test override if set, otherwise a plain file name from the settings inside the persistent data
 * folder. If the file cannot be opened, that event is dropped and the caller is not told.
 */
#include "game/services/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Settings.h"

namespace game {

namespace {
// The reset function is registered on the first call only, so an engine reset clears the override
// without piling up duplicate callbacks.
std::string& overridePath() {
    static std::string p;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { p.clear(); });
    }
    return p;
}

// tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01.
std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
}  // namespace

void AnalyticsLog::setPathForTests(std::string path) {
    overridePath() = std::move(path);
}

std::string AnalyticsLog::path() {
    if (!overridePath().empty()) return overridePath();
    std::string name = Settings::text("analytics.logFile", "analytics.log");
    // a file of the data folder, never a path elsewhere
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..") {
        // path() runs on every write, so the warning is given once.
        static bool warned = false;
        if (!warned) engine::Log::warning("analytics.logFile must be a plain file name; using analytics.log");
        warned = true;
        name = "analytics.log";
    }
    return engine::Application::persistentDataPath() + "/" + name;
}

void AnalyticsLog::write(const std::string& event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    line["time"] = utcNow();
    line["event"] = event;
    // Insertion order is kept, so time and event lead the line; a field with either name would
    // replace that value.
    for (auto& [k, v] : fields.items()) line[k] = v;
    const std::string p = path();
    std::FILE* f = std::fopen(p.c_str(), "a");
    if (!f) {
        static bool warned = false;
        if (!warned) engine::Log::warning("analytics: cannot append to " + p);
        warned = true;
        return;
    }
    const std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace game
