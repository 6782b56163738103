/*
 * Turns the garage JSON into a CarCatalog, either from a content directory or from text in memory.
 * Both entry points parse first and then share one reader, which checks each car, its bonus and
 * its nine item lists while copying them. A failed check abandons the whole load, so callers do
 * not receive a partly filled catalogue.
 */
#include "game/data/CarCatalog.h"

#include "game/core/DesignData.h"

namespace game {

using design::JsonReader;

namespace {

Bonuses readBonus(const JsonReader& owner) {
    Bonuses b;
    // Without a bonus object the defaults of Bonuses stand.
    if (owner.has("bonus")) {
        auto r = owner.object("bonus");
        b.gold = r.number("gold", b.gold);
        b.xp = r.number("xp", b.xp);
        if (b.gold > 0 && b.xp > 0) owner.fail("bonus", "only one of gold and xp may be above 0");
    }
    return b;
}

CarCatalog read(const design::json& root, const std::string& label) {
    if (!root.is_object()) design::fail(label, "(top): expected an object");
    JsonReader r(label, root, "", design::FieldNames::Bare);
    CarCatalog out;
    auto cars = r.array("cars", true);
    // Refusing an empty garage also matters to CarJsonManager::Catalog, which takes an empty car
    // list to mean not loaded yet.
    if (cars.empty()) r.fail("cars", "the garage needs at least one car");
    for (auto& c : cars) {
        ShippedCar car;
        car.name = c.nonEmptyText("name");
        car.coinsToUnlock = c.integer("coinsToUnlock", 0, INT32_MAX);
        car.isCarFree = c.integer("isCarFree", 0, 1);
        car.unlockAtLevel = c.integer("unlockAtLevel", 0, 20);
        car.bonus = readBonus(c);
        auto cats = c.object("catalogues");
        // The loop below asks only for the nine known names, so a misspelt extra key would pass
        // unnoticed without this check.
        for (auto& [k, v] : cats.json().items())
            if (!parseEnum<tuneTypeEnum>(k)) cats.fail(k, "not a tune type");
        for (auto type : {tuneTypeEnum::Engine, tuneTypeEnum::Transmision, tuneTypeEnum::Brake,
                          tuneTypeEnum::Color, tuneTypeEnum::Wheel, tuneTypeEnum::Decal, tuneTypeEnum::Nitro,
                          tuneTypeEnum::FrontDecal, tuneTypeEnum::Control}) {
            const std::string name(enumName(type));
            auto items = cats.array(name, true);
            if (items.empty()) cats.fail(name, "a catalogue needs at least one item");
            for (auto& it : items) {
                ShippedTuneItem item;
                item.price = it.integer("price", 0, INT32_MAX);
                item.unlocked = it.integer("unlocked", 0, 1);
                if (it.has("unlockAtLevel")) item.unlockAtLevel = it.integer("unlockAtLevel", 0, 20);
                item.bonus = readBonus(it);
                // Items keep their order in the file, and that position is the index by which
                // saved records refer to them.
                car.catalogue(type).push_back(item);
            }
        }
        out.cars.push_back(std::move(car));
    }
    return out;
}

}  // namespace

CarCatalog CarCatalog::load(const std::string& contentDir) {
    return read(design::readFile(contentDir + "/" + kFile, kFile), kFile);
}

CarCatalog CarCatalog::parse(const std::string& jsonText, const std::string& label) {
    return read(design::parse(jsonText, label), label);
}

}  // namespace game
