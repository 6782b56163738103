#pragma once
// Reading design data from content/: a missing or malformed file gives one message naming the
// file and the field.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace game::design {

struct DesignDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using json = nlohmann::json;

// Reads and parses a file; `label` is how messages name it (its path under content/).
json readFile(const std::string& path, const std::string& label);

// Field readers: `where` is the field's path inside the file, e.g. "worlds[0].tracks[1].lengthKm".
struct Reader {
    std::string label;
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;
    const json& member(const json& obj, const std::string& key, const std::string& where) const;
    const json* optional(const json& obj, const std::string& key) const;
    std::int32_t int32(const json& v, const std::string& where, std::int64_t min = INT32_MIN,
                       std::int64_t max = INT32_MAX) const;
    float number(const json& v, const std::string& where) const;
    std::string text(const json& v, const std::string& where, bool allowEmpty = true) const;
    const json& array(const json& v, const std::string& where) const;
    const json& object(const json& v, const std::string& where) const;
};

}  // namespace game::design
