/*
 * Converts the car records and the unclicked-items record to JSON text and back. Writing walks the
 * ordered maps and uses enum names as keys. Reading starts from default-built records, so absent
 * fields keep their defaults, while unknown tune types raise RecordFormatError. Both record kinds
 * share the helpers for the per-type lists, and a path string travels along with the values so
 * that an error can name the exact spot.
 */
#include "game/data/CarRecords.h"

#include "game/data/RecordJson.h"

namespace game {

using namespace recordjson;

TuneTypeDictForJson::TuneTypeDictForJson() {
    // Creating all nine keys up front fixes the order in which they are written and lets the const
    // GetTuneTypeDict, which uses at(), find every type even when the stored text names none.
    for (auto t : kTuneTypeDictOrder) tuneTypeDict[t] = {};
}

CarData::CarData() {
    // Every type starts with item index 0 selected; a stored map overrides only the types it
    // names.
    for (auto t : kTuneTypeDictOrder) selectedItemsDict[t] = 0;
}

namespace {

ordered_json listsJson(const TuneTypeDictForJson& d) {
    ordered_json o = ordered_json::object();
    for (auto& [type, list] : d.tuneTypeDict) o[std::string(enumName(type))] = list;
    return o;
}

tuneTypeEnum typeOf(const std::string& name, const std::string& where) {
    auto t = parseEnum<tuneTypeEnum>(name);
    if (!t) throw RecordFormatError(where + " names no tune type: \"" + name + "\"");
    return *t;
}

// A map read from JSON replaces the lists it names and keeps the others.
void readLists(TuneTypeDictForJson& d, const ordered_json& car, const std::string& where) {
    // A missing or null map is accepted and leaves the nine lists empty.
    if (!car.contains("tuneTypeDict") || car["tuneTypeDict"].is_null()) return;
    const std::string p = where + ".tuneTypeDict";
    for (auto& [k, v] : object(car["tuneTypeDict"], p).items()) {
        auto type = typeOf(k, p);
        std::vector<std::int32_t> list;
        // A null list counts as an empty one and still replaces what was there.
        if (!v.is_null()) {
            std::size_t i = 0;
            // The index goes into the path: a bad third entry under the key Engine of the first
            // car is reported at cars[0].tuneTypeDict.Engine[2].
            for (auto& e : array(v, p + "." + k))
                list.push_back(int32(e, p + "." + k + "[" + std::to_string(i++) + "]"));
        }
        d.tuneTypeDict[type] = std::move(list);
    }
}

}  // namespace

std::string CarsAllData::toJson() const {
    ordered_json list = ordered_json::array();
    for (auto& c : cars) {
        ordered_json sel = ordered_json::object();
        for (auto& [type, index] : c.selectedItemsDict) sel[std::string(enumName(type))] = index;
        ordered_json o;
        o["name"] = c.name;
        o["carUnlockValue"] = c.carUnlockValue;
        o["price"] = c.price;
        o["selectedItemsDict"] = std::move(sel);
        o["tuneTypeDict"] = listsJson(c);
        list.push_back(std::move(o));
    }
    // The double braces build an object with the single key "cars", not an array of two values.
    return dump(ordered_json{{"cars", std::move(list)}});
}

CarsAllData CarsAllData::fromJson(const std::string& text) {
    auto j = parse(text, "car records");
    CarsAllData out;
    // Text without a car list is a valid record with no cars, not a format error.
    if (!j.contains("cars") || j["cars"].is_null()) return out;
    std::size_t i = 0;
    for (auto& c : array(j["cars"], "cars")) {
        const std::string p = "cars[" + std::to_string(i++) + "]";
        // Called for its type check alone, before the field lookups below rely on c being an
        // object.
        object(c, p);
        CarData d;
        // The qualifier is needed because the parameter named text hides the helper of the same
        // name.
        if (c.contains("name")) d.name = recordjson::text(c["name"], p + ".name");
        if (c.contains("carUnlockValue"))
            d.carUnlockValue = int32(c["carUnlockValue"], p + ".carUnlockValue");
        if (c.contains("price")) d.price = int32(c["price"], p + ".price");
        if (c.contains("selectedItemsDict") && !c["selectedItemsDict"].is_null()) {
            const std::string sp = p + ".selectedItemsDict";
            for (auto& [k, v] : object(c["selectedItemsDict"], sp).items())
                d.selectedItemsDict[typeOf(k, sp)] = int32(v, sp + "." + k);
        }
        readLists(d, c, p);
        out.cars.push_back(std::move(d));
    }
    return out;
}

std::string AllCarsUnclickedTuneItemData::toJson() const {
    ordered_json list = ordered_json::array();
    for (auto& c : carListForUnclickedItems) {
        ordered_json o;
        o["name"] = c.name;
        o["isCarSeen"] = c.isCarSeen;
        o["tuneTypeDict"] = listsJson(c);
        list.push_back(std::move(o));
    }
    return dump(ordered_json{{"carListForUnclickedItems", std::move(list)}});
}

AllCarsUnclickedTuneItemData AllCarsUnclickedTuneItemData::fromJson(const std::string& text) {
    auto j = parse(text, "unclicked-items record");
    AllCarsUnclickedTuneItemData out;
    if (!j.contains("carListForUnclickedItems") || j["carListForUnclickedItems"].is_null()) return out;
    std::size_t i = 0;
    for (auto& c : array(j["carListForUnclickedItems"], "carListForUnclickedItems")) {
        const std::string p = "carListForUnclickedItems[" + std::to_string(i++) + "]";
        object(c, p);
        CarsUnclickedTuneItemData d;
        if (c.contains("name")) d.name = recordjson::text(c["name"], p + ".name");
        if (c.contains("isCarSeen")) d.isCarSeen = int32(c["isCarSeen"], p + ".isCarSeen");
        // Uses the same list reader as the car records, so null and partial maps behave alike in
        // both.
        readLists(d, c, p);
        out.carListForUnclickedItems.push_back(std::move(d));
    }
    return out;
}

}  // namespace game
