/*
 * Builds one JSON tree from the shipped file, the user's file and the environment, and answers
 * look-ups in it. The first get() merges the sources and caches the result; at() walks that cache
 * and text() adds a type check and a fallback. Later changes to files or environment go unseen
 * until ResetStatics empties the cache.
 */
#include "game/core/Settings.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/core/DesignData.h"

// POSIX leaves this declaration to the program. It must stay at global scope, since inside
// namespace game it would name a different variable.
extern char** environ;

namespace game {

namespace {
struct State {
    bool loaded = false;
    nlohmann::json merged;
};
// The registered flag lives outside State, so that a reset clears the settings without adding the
// reset function a second time.
State& state() {
    static State s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction(&Settings::ResetStatics);
    }
    return s;
}
const nlohmann::json& nullJson() {
    static const nlohmann::json n;
    return n;
}
}  // namespace

void Settings::ResetStatics() {
    state() = {};
}

// A variable set to an empty string counts as unset. The path is not checked for existence, and an
// empty result makes merge skip the user file.
std::string Settings::userConfigPath() {
    if (const char* p = std::getenv("GATERUSH_CONFIG"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/gaterush/settings.json";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/gaterush/settings.json";
    return {};
}

nlohmann::json Settings::merge(const std::string& contentDir, const std::string& userFile,
                               const std::vector<std::string>& environment) {
    namespace fs = std::filesystem;
    nlohmann::json merged = nlohmann::json::object();
    const std::string shipped = contentDir + "/settings.json";
    if (fs::exists(shipped)) merged = design::readFile(shipped, "content/settings.json");
    // A merge patch combines objects member by member, replaces arrays whole, and removes a member
    // that the user file sets to null.
    if (!userFile.empty() && fs::exists(userFile)) merged.merge_patch(design::readFile(userFile, userFile));
    const std::string prefix = "GATERUSH_SETTING__";
    for (const auto& entry : environment) {
        if (entry.rfind(prefix, 0) != 0) continue;
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        std::string path = entry.substr(prefix.size(), eq - prefix.size());
        const std::string raw = entry.substr(eq + 1);
        nlohmann::json value = nlohmann::json::parse(raw, nullptr, false);
        if (value.is_discarded()) value = raw;
        // For GATERUSH_SETTING__a__b=3 the path is "a__b": the first pass steps into member a, the
        // second finds no further separator and stores the number 3 in b.
        nlohmann::json* node = &merged;
        std::size_t start = 0;
        while (true) {
            const auto sep = path.find("__", start);
            const std::string key = path.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
            if (key.empty()) break;
            // A scalar or array in the way is replaced by an object, because indexing it by name
            // would throw.
            if (!node->is_object()) *node = nlohmann::json::object();
            if (sep == std::string::npos) {
                (*node)[key] = value;
                break;
            }
            node = &(*node)[key];
            start = sep + 2;
        }
    }
    return merged;
}

const nlohmann::json& Settings::get() {
    auto& s = state();
    if (!s.loaded) {
        std::vector<std::string> env;
        for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
        s.merged = merge(engine::Application::contentPath(), userConfigPath(), env);
        // Set only after the merge succeeds, so a call that threw is retried by the next one.
        s.loaded = true;
    }
    return s.merged;
}

const nlohmann::json& Settings::at(const std::string& dottedPath) {
    const nlohmann::json* node = &get();
    std::size_t start = 0;
    while (start <= dottedPath.size()) {
        const auto dot = dottedPath.find('.', start);
        const std::string key = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The contains check must come first: a const json may not be indexed with a missing key.
        // Arrays are not walked and also give null.
        if (!node->is_object() || !node->contains(key)) return nullJson();
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *node;
}

// Numbers and booleans are not converted, they yield the fallback; an environment value of 123 is
// therefore text only when written with JSON quotes.
std::string Settings::text(const std::string& dottedPath, const std::string& fallback) {
    const auto& v = at(dottedPath);
    return v.is_string() ? v.get<std::string>() : fallback;
}

}  // namespace game
