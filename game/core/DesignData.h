#pragma once
// Reading design data from content/: a missing or malformed file gives one error whose message
// names the file and, where there is one, the field.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace design {

struct DesignDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using json = nlohmann::json;

// Throws "<label>: <problem>"; every message about a design file goes through here.
[[noreturn]] void fail(const std::string& label, const std::string& problem);

// Parses text; `label` is how messages name the file (its path under content/).
json parse(const std::string& text, const std::string& label);
// Reads and parses a file at any path.
json readFile(const std::string& path, const std::string& label);

// Where content/ lives: engine::Application::contentPath().
std::string contentDirectory();
std::string contentPath(const std::string& relative);
// Reads and parses content/<relative>; messages name it "content/<relative>".
json readContent(const std::string& relative);

// How a field shows in messages: "<file>: field 'a.b': ..." (tracks, cars, gate times) or
// "<file>: a.b: ..." (garage and worlds, whose messages have always read that way).
enum class FieldNames { Quoted, Bare };

// Typed reads of one JSON value; `path` is its place in the file, e.g. "worlds[0].tracks[1]".
class JsonReader {
  public:
    JsonReader(std::string file, const nlohmann::json& j, std::string path = "",
               FieldNames names = FieldNames::Quoted)
        : file_(std::move(file)), j_(j), path_(std::move(path)), names_(names) {}

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const;
    bool has(const std::string& key) const { return j_.is_object() && j_.contains(key); }
    float number(const std::string& key) const;
    float number(const std::string& key, float fallback) const;
    float positive(const std::string& key) const;
    float positive(const std::string& key, float fallback) const;
    int integer(const std::string& key) const;
    // A whole number from min to max.
    std::int32_t integer(const std::string& key, std::int64_t min, std::int64_t max) const;
    std::string text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    std::string nonEmptyText(const std::string& key) const;
    // The file's "name", which must be the name it was loaded by.
    std::string ownName(const std::string& expected) const;
    bool flag(const std::string& key, bool fallback) const;
    JsonReader object(const std::string& key) const;
    // An array member (empty when missing and not required).
    std::vector<JsonReader> array(const std::string& key, bool required) const;
    std::vector<float> numbers(const std::string& key, bool required) const;
    const nlohmann::json& json() const { return j_; }
    std::string field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string& file() const { return file_; }

    // No design number is anywhere near this; larger ones are mistakes (a track scaled by 1e6).
    static constexpr double kMaxMagnitude = 1e6;

  private:
    float toFloat(const nlohmann::json& v, const std::string& key) const;
    const nlohmann::json& member(const std::string& key) const;
    // The array member, or null when it is missing and not required.
    const nlohmann::json* list(const std::string& key, bool required, const char* notAList) const;
    std::string file_;
    const nlohmann::json& j_;
    std::string path_;
    FieldNames names_;
};

// A content file read and parsed, with the name its messages use ("content/<relative>").
struct ContentFile {
    std::string label;
    json root;
    explicit ContentFile(const std::string& relative);
    JsonReader reader() const { return JsonReader(label, root); }
};

}  // namespace design

// The names game/content has always thrown and read with.
using ContentError = design::DesignDataError;
using design::JsonReader;

}  // namespace game
