/*
 * Loads JSON design files and hands out typed, checked values from them. Text is read whole,
 * parsed with nlohmann::json and then walked by JsonReader, whose child readers share the parsed
 * document and extend the path shown in messages. Missing files, bad JSON and wrong fields all end
 * in design::fail, which throws, so a caller gets either a value that passed its checks or a
 * DesignDataError.
 */
#include "game/core/DesignData.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Application.h"

namespace game::design {

namespace {
// Keeps a file that cannot be opened apart from an empty one; empty text goes on to parse, which
// rejects it as invalid JSON.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

void fail(const std::string& label, const std::string& problem) {
    throw DesignDataError(label + ": " + problem);
}

json parse(const std::string& text, const std::string& label) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // parse errors and numbers that do not fit a double (1e400) alike
        fail(label, std::string("not valid JSON (") + e.what() + ")");
    }
}

json readFile(const std::string& path, const std::string& label) {
    auto text = readText(path);
    if (!text) fail(label, "cannot be opened (" + path + ")");
    return parse(*text, label);
}

std::string contentDirectory() {
    return engine::Application::contentPath();
}

std::string contentPath(const std::string& relative) {
    return contentDirectory() + "/" + relative;
}

json readContent(const std::string& relative) {
    const std::string label = "content/" + relative;
    auto text = readText(contentPath(relative));
    if (!text) fail(label, "file missing (looked in " + contentDirectory() + ")");
    return parse(*text, label);
}

ContentFile::ContentFile(const std::string& relative)
    : label("content/" + relative), root(readContent(relative)) {}

// With path worlds[0] and key name, the quoted style gives field 'worlds[0].name' after the file
// label, and the bare style gives just worlds[0].name.
void JsonReader::fail(const std::string& key, const std::string& problem) const {
    const std::string where = field(key);
    design::fail(file_, (names_ == FieldNames::Quoted ? "field '" + where + "'" : where) + ": " + problem);
}

const json& JsonReader::member(const std::string& key) const {
    if (!j_.is_object()) fail(key, "expected an object around it");
    auto it = j_.find(key);
    if (it == j_.end()) fail(key, "missing");
    return *it;
}

// Only absence is forgiven for an optional list: a present value of another type, null included,
// fails either way, while an empty list passes even when required.
const nlohmann::json* JsonReader::list(const std::string& key, bool required, const char* notAList) const {
    if (!has(key)) {
        if (required) fail(key, "missing");
        return nullptr;
    }
    auto& v = member(key);
    if (!v.is_array()) fail(key, notAList);
    return &v;
}

float JsonReader::toFloat(const nlohmann::json& v, const std::string& key) const {
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(key, "must be finite");
    // Checked on the double before narrowing; 1000000 itself passes, 1000000.5 does not.
    if (std::abs(d) > kMaxMagnitude)
        fail(key, "must lie between -" + std::to_string(int(kMaxMagnitude)) + " and " +
                      std::to_string(int(kMaxMagnitude)));
    return static_cast<float>(d);
}

float JsonReader::number(const std::string& key) const {
    auto& v = member(key);
    if (!v.is_number()) fail(key, "must be a number");
    return toFloat(v, key);
}
// The fallback covers a missing key, or a reader whose value is not an object; a key that is
// present with null or a string still fails.
float JsonReader::number(const std::string& key, float fallback) const {
    return has(key) ? number(key) : fallback;
}
float JsonReader::positive(const std::string& key) const {
    float f = number(key);
    // Tested after narrowing, so a tiny value such as 1e-50, which becomes 0 as a float, is
    // refused too.
    if (f <= 0) fail(key, "must be greater than 0");
    return f;
}
float JsonReader::positive(const std::string& key, float fallback) const {
    return has(key) ? positive(key) : fallback;
}
int JsonReader::integer(const std::string& key) const {
    auto& v = member(key);
    return integer(key, INT32_MIN, INT32_MAX);
}
std::int32_t JsonReader::integer(const std::string& key, std::int64_t min, std::int64_t max) const {
    auto& v = member(key);
    // 3.0 is refused here although 3 passes, because nlohmann::json stores a number written with a
    // decimal point as floating point.
    if (!v.is_number_integer()) fail(key, "must be a whole number");
    const std::string range = "expected a number from " + std::to_string(min) + " to " + std::to_string(max);
    // an unsigned value above the int64 range would wrap when read as signed
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) fail(key, range);
    auto i = v.get<std::int64_t>();
    if (i < min || i > max) fail(key, range);
    // The cast keeps the value only while min and max themselves lie within the int32 range.
    return static_cast<std::int32_t>(i);
}
std::string JsonReader::text(const std::string& key) const {
    auto& v = member(key);
    if (!v.is_string()) fail(key, "must be a text");
    return v.get<std::string>();
}
std::string JsonReader::text(const std::string& key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
}
std::string JsonReader::nonEmptyText(const std::string& key) const {
    auto s = text(key);
    if (s.empty()) fail(key, "must not be empty");
    return s;
}
std::string JsonReader::ownName(const std::string& expected) const {
    auto s = text("name");
    if (s != expected) fail("name", "is '" + s + "' but the file is for '" + expected + "'");
    return s;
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
    // The child refers to v inside the parsed document instead of copying it, so the document must
    // outlive the readers made from it.
    return JsonReader(file_, v, field(key), names_);
}
// For a reader at worlds[0] and key tracks, the second element gets the path worlds[0].tracks[1].
// Element types are not checked here; an element that is not an object fails at its first required
// read.
std::vector<JsonReader> JsonReader::array(const std::string& key, bool required) const {
    std::vector<JsonReader> out;
    const auto* list = this->list(key, required, "must be a list");
    if (!list) return out;
    auto& v = *list;
    for (std::size_t i = 0; i < v.size(); ++i)
        out.emplace_back(file_, v[i], field(key) + "[" + std::to_string(i) + "]", names_);
    return out;
}
std::vector<float> JsonReader::numbers(const std::string& key, bool required) const {
    std::vector<float> out;
    const auto* list = this->list(key, required, "must be a list of numbers");
    if (!list) return out;
    auto& v = *list;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index becomes part of the key, so a bad third entry of gates is reported as
        // gates[2], behind the reader's own path.
        if (!v[i].is_number()) fail(key + "[" + std::to_string(i) + "]", "must be a number");
        out.push_back(toFloat(v[i], key + "[" + std::to_string(i) + "]"));
    }
    return out;
}

}  // namespace game::design
