#include "game/data/CarCatalog.h"

#include "game/data/DesignData.h"

namespace game {

using design::json;

namespace {

Bonuses readBonus(const design::Reader& r, const json& owner, const std::string& where) {
    Bonuses b;
    if (auto* v = r.optional(owner, "bonus")) {
        const std::string p = where + ".bonus";
        r.object(*v, p);
        if (auto* g = r.optional(*v, "gold")) b.gold = r.number(*g, p + ".gold");
        if (auto* x = r.optional(*v, "xp")) b.xp = r.number(*x, p + ".xp");
        if (b.gold > 0 && b.xp > 0) r.fail(p, "only one of gold and xp may be above 0");
    }
    return b;
}

CarCatalog read(const json& root, const std::string& label) {
    design::Reader r{label};
    r.object(root, "(top)");
    CarCatalog out;
    const auto& cars = r.array(r.member(root, "cars", ""), "cars");
    if (cars.empty()) r.fail("cars", "the garage needs at least one car");
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const std::string p = "cars[" + std::to_string(i) + "]";
        const json& c = r.object(cars[i], p);
        ShippedCar car;
        car.name = r.text(r.member(c, "name", p), p + ".name", false);
        car.coinsToUnlock = r.int32(r.member(c, "coinsToUnlock", p), p + ".coinsToUnlock", 0);
        car.isCarFree = r.int32(r.member(c, "isCarFree", p), p + ".isCarFree", 0, 1);
        car.unlockAtLevel = r.int32(r.member(c, "unlockAtLevel", p), p + ".unlockAtLevel", 0, 20);
        car.bonus = readBonus(r, c, p);
        const std::string cp = p + ".catalogues";
        const json& cats = r.object(r.member(c, "catalogues", p), cp);
        for (auto& [k, v] : cats.items())
            if (!parseEnum<tuneTypeEnum>(k)) r.fail(cp + "." + k, "not a tune type");
        for (auto type : {tuneTypeEnum::Engine, tuneTypeEnum::Transmision, tuneTypeEnum::Brake,
                          tuneTypeEnum::Color, tuneTypeEnum::Wheel, tuneTypeEnum::Decal, tuneTypeEnum::Nitro,
                          tuneTypeEnum::FrontDecal, tuneTypeEnum::Control}) {
            const std::string name(enumName(type));
            const std::string tp = cp + "." + name;
            const json& items = r.array(r.member(cats, name, cp), tp);
            if (items.empty()) r.fail(tp, "a catalogue needs at least one item");
            for (std::size_t k = 0; k < items.size(); ++k) {
                const std::string ip = tp + "[" + std::to_string(k) + "]";
                const json& it = r.object(items[k], ip);
                ShippedTuneItem item;
                item.price = r.int32(r.member(it, "price", ip), ip + ".price", 0);
                item.unlocked = r.int32(r.member(it, "unlocked", ip), ip + ".unlocked", 0, 1);
                if (auto* lv = r.optional(it, "unlockAtLevel"))
                    item.unlockAtLevel = r.int32(*lv, ip + ".unlockAtLevel", 0, 20);
                item.bonus = readBonus(r, it, ip);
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
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        throw design::DesignDataError(label + ": not valid JSON (" + e.what() + ")");
    }
    return read(root, label);
}

}  // namespace game
