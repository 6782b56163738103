/*
 * Reads a design file into JSON and offers checked access to its values. Each Reader method tests
 * the type before converting, so a wrong value ends in a DesignDataError carrying the file label
 * and field path, not in an exception from the JSON library.
 */
#include "game/data/DesignData.h"

#include <fstream>
#include <iterator>

namespace game::design {

json readFile(const std::string& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DesignDataError(label + ": cannot be opened (" + path + ")");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw DesignDataError(label + ": not valid JSON (" + e.what() + ")");
    }
}

void Reader::fail(const std::string& where, const std::string& what) const {
    throw DesignDataError(label + ": " + where + ": " + what);
}

const json& Reader::member(const json& obj, const std::string& key, const std::string& where) const {
    auto it = obj.find(key);
    // At the top level where is empty and the key stands alone; otherwise the two are joined, as
    // in cars[0].name.
    if (it == obj.end()) fail(where.empty() ? key : where + "." + key, "missing");
    return *it;
}

const json* Reader::optional(const json& obj, const std::string& key) const {
    auto it = obj.find(key);
    // Null means the key is absent; a key holding a JSON null still returns a pointer.
    return it == obj.end() ? nullptr : &*it;
}

std::int32_t Reader::int32(const json& v, const std::string& where, std::int64_t min,
                           std::int64_t max) const {
    // A value written as 3.0 is stored as floating point and is refused too.
    if (!v.is_number_integer()) fail(where, "expected a whole number");
    // Must precede the signed read: 18446744073709551615 would turn into -1 there and could slip
    // past the upper limit.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        fail(where, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    auto i = v.get<std::int64_t>();
    if (i < min || i > max)
        fail(where, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    // Keeps the value only while min and max themselves lie within the 32-bit range.
    return static_cast<std::int32_t>(i);
}

float Reader::number(const json& v, const std::string& where) const {
    if (!v.is_number()) fail(where, "expected a number");
    return v.get<float>();
}

std::string Reader::text(const json& v, const std::string& where, bool allowEmpty) const {
    if (!v.is_string()) fail(where, "expected text");
    auto s = v.get<std::string>();
    if (!allowEmpty && s.empty()) fail(where, "must not be empty");
    return s;
}

const json& Reader::array(const json& v, const std::string& where) const {
    if (!v.is_array()) fail(where, "expected a list");
    // Returns the very value passed in, so the result lives only as long as the caller's document.
    return v;
}

const json& Reader::object(const json& v, const std::string& where) const {
    if (!v.is_object()) fail(where, "expected an object");
    return v;
}

}  // namespace game::design
