#pragma once
// Reading helpers shared by the record types: members by name in any order, unknown ones skipped,
// wrong types reported by name.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/WorldRecords.h"

namespace game::recordjson {

using ordered_json = nlohmann::ordered_json;

ordered_json parse(const std::string& text, const char* what);
std::int32_t int32(const ordered_json& v, const std::string& where);
std::string text(const ordered_json& v, const std::string& where);
const ordered_json& array(const ordered_json& v, const std::string& where);
const ordered_json& object(const ordered_json& v, const std::string& where);
std::string dump(const ordered_json& j);

}  // namespace game::recordjson
