/*
 * Loads JSON design data from the content directory and reads typed fields from it, turning a
 * missing, mistyped or out-of-range field into a ContentError that says where it is. The getters
 * fetch through member(), then check the type before converting. The variants with a fallback ask
 * has() first, so the fallback covers only an absent key; a present value of the wrong type, null
 * included, still fails. A reader holds a reference to its JSON, so the parsed document must
 * outlive the reader and the child readers made from it.
 */
#include "game/content/ContentFiles.h"

#include "engine/core/Application.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {

std::string ContentFiles::directory() {
    return engine::Application::contentPath();
}

std::string ContentFiles::path(const std::string& relative) {
    return directory() + "/" + relative;
}

nlohmann::json ContentFiles::readJson(const std::string& relative) {
    std::ifstream in(path(relative));
    if (!in) throw ContentError("content/" + relative + ": file missing (looked in " + directory() + ")");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError("content/" + relative + ": not valid JSON: " + e.what());
    }
}

void JsonReader::fail(const std::string& key, const std::string& problem) const {
    throw ContentError(file_ + ": field '" + field(key) + "': " + problem);
}

// Hands back a reference into the document, not a copy; object() and array() build child readers
// on it.
const nlohmann::json& JsonReader::member(const std::string& key) const {
    if (!j_.is_object()) fail(key, "expected an object around it");
    auto it = j_.find(key);
    if (it == j_.end()) fail(key, "missing");
    return *it;
}

float JsonReader::number(const std::string& key) const {
    auto& v = member(key);
    if (!v.is_number()) fail(key, "must be a number");
    float f = v.get<float>();
    // Checked after narrowing to float, so a double that overflows only in the narrowing is caught
    // too.
    if (!std::isfinite(f)) fail(key, "must be finite");
    return f;
}
float JsonReader::number(const std::string& key, float fallback) const {
    return has(key) ? number(key) : fallback;
}
float JsonReader::positive(const std::string& key) const {
    float f = number(key);
    if (f <= 0) fail(key, "must be greater than 0");
    return f;
}
float JsonReader::positive(const std::string& key, float fallback) const {
    return has(key) ? positive(key) : fallback;
}
int JsonReader::integer(const std::string& key) const {
    auto& v = member(key);
    // The JSON type decides, not the value: 3 passes, while 3.0 is stored as a float and rejected.
    if (!v.is_number_integer()) fail(key, "must be a whole number");
    return v.get<int>();
}
std::string JsonReader::text(const std::string& key) const {
    auto& v = member(key);
    if (!v.is_string()) fail(key, "must be a text");
    return v.get<std::string>();
}
std::string JsonReader::text(const std::string& key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
}
bool JsonReader::flag(const std::string& key, bool fallback) const {
    if (!has(key)) return fallback;
    auto& v = member(key);
    if (!v.is_boolean()) fail(key, "must be true or false");
    return v.get<bool>();
}
JsonReader JsonReader::object(const std::string& key) const {
    auto& v = member(key);
    if (!v.is_object()) fail(key, "must be an object");
    return JsonReader(file_, v, field(key));
}
std::vector<JsonReader> JsonReader::array(const std::string& key, bool required) const {
    std::vector<JsonReader> out;
    if (!has(key)) {
        if (required) fail(key, "missing");
        return out;
    }
    auto& v = member(key);
    if (!v.is_array()) fail(key, "must be a list");
    // Each element's reader carries its index in its path: element 1 of "wheels" under "car"
    // reports its fields as "car.wheels[1].<key>".
    for (std::size_t i = 0; i < v.size(); ++i)
        out.emplace_back(file_, v[i], field(key) + "[" + std::to_string(i) + "]");
    return out;
}
std::vector<float> JsonReader::numbers(const std::string& key, bool required) const {
    std::vector<float> out;
    if (!has(key)) {
        if (required) fail(key, "missing");
        return out;
    }
    auto& v = member(key);
    if (!v.is_array()) fail(key, "must be a list of numbers");
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Names the bad element by index, not just the list.
        if (!v[i].is_number()) fail(key + "[" + std::to_string(i) + "]", "must be a number");
        out.push_back(v[i].get<float>());
    }
    return out;
}

}  // namespace game
