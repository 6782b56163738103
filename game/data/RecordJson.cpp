/*
 * Parses record text and checks each value as it is read. Wrong types and numbers that do not fit
 * end in a RecordFormatError naming the place, so callers handle one kind of error and can keep
 * the old text.
 */
#include "game/data/RecordJson.h"

#include <cmath>

namespace game::recordjson {

ordered_json parse(const std::string& text, const char* what) {
    try {
        auto j = ordered_json::parse(text);
        if (!j.is_object()) throw RecordFormatError(std::string(what) + " is not a JSON object");
        return j;
    } catch (const nlohmann::json::exception& e) {  // a number too large for a double too
        throw RecordFormatError(std::string(what) + " is not JSON: " + e.what());
    }
}

// Accepts whole numbers in either notation: 5 and 5.0 both give 5, while 5.5 and 2147483648 are
// refused.
std::int32_t int32(const ordered_json& v, const std::string& where) {
    if (v.is_number_integer()) {
        // Tested before the signed read, where 18446744073709551615 would turn into -1 and pass
        // the range check.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            throw RecordFormatError(where + " is out of range");
        auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<std::int32_t>(i);
        throw RecordFormatError(where + " is out of range");
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d >= INT32_MIN && d <= INT32_MAX && d == std::trunc(d)) return static_cast<std::int32_t>(d);
        if (std::isfinite(d) && d == std::trunc(d)) throw RecordFormatError(where + " is out of range");
    }
    throw RecordFormatError(where + " is not a whole number");
}

std::string text(const ordered_json& v, const std::string& where) {
    if (v.is_null()) return {};
    if (!v.is_string()) throw RecordFormatError(where + " is not text");
    return v.get<std::string>();
}

// Hands back the same reference, so v must outlive the result.
const ordered_json& array(const ordered_json& v, const std::string& where) {
    if (!v.is_array()) throw RecordFormatError(where + " is not a list");
    return v;
}

const ordered_json& object(const ordered_json& v, const std::string& where) {
    if (!v.is_object()) throw RecordFormatError(where + " is not an object");
    return v;
}

std::string dump(const ordered_json& j) {
    // Writes one line; invalid UTF-8 is replaced instead of throwing.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace game::recordjson
