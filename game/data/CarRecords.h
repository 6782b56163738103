#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/OrderedMap.h"
#include "game/data/WorldRecords.h"

namespace game {

// The nine tune types in the order the stored maps list them.
inline constexpr tuneTypeEnum kTuneTypeDictOrder[] = {
    tuneTypeEnum::Color,  tuneTypeEnum::Wheel,       tuneTypeEnum::Decal,
    tuneTypeEnum::Engine, tuneTypeEnum::Transmision, tuneTypeEnum::Brake,
    tuneTypeEnum::Nitro,  tuneTypeEnum::FrontDecal,  tuneTypeEnum::Control,
};
// The nine in enumeration order (Engine to Control), the order records are filled in.
inline constexpr tuneTypeEnum kTuneTypesInEnumOrder[] = {
    tuneTypeEnum::Engine, tuneTypeEnum::Transmision, tuneTypeEnum::Brake,
    tuneTypeEnum::Color,  tuneTypeEnum::Wheel,       tuneTypeEnum::Decal,
    tuneTypeEnum::Nitro,  tuneTypeEnum::FrontDecal,  tuneTypeEnum::Control,
};

// Per tune type, one entry per catalogue item, in catalogue order.
class TuneTypeDictForJson {
  public:
    OrderedMap<tuneTypeEnum, std::vector<std::int32_t>> tuneTypeDict;

    TuneTypeDictForJson();
    std::vector<std::int32_t>& GetTuneTypeDict(tuneTypeEnum type) { return tuneTypeDict[type]; }
    const std::vector<std::int32_t>& GetTuneTypeDict(tuneTypeEnum type) const {
        return tuneTypeDict.at(type);
    }
};

// What the player owns and has fitted on one car. tuneTypeDict: 1 owned, 0 not owned.
class CarData : public TuneTypeDictForJson {
  public:
    std::string name;
    std::int32_t carUnlockValue = 0;
    std::int32_t price = 0;  // written, never used
    OrderedMap<tuneTypeEnum, std::int32_t> selectedItemsDict;

    CarData();
};

class CarsAllData {
  public:
    std::vector<CarData> cars;

    std::string toJson() const;
    static CarsAllData fromJson(const std::string& text);  // throws RecordFormatError
};

// Items and cars the player has not looked at yet. tuneTypeDict: 1 not yet tapped.
class CarsUnclickedTuneItemData : public TuneTypeDictForJson {
  public:
    std::string name;
    std::int32_t isCarSeen = 0;
};

class AllCarsUnclickedTuneItemData {
  public:
    std::vector<CarsUnclickedTuneItemData> carListForUnclickedItems;

    std::string toJson() const;
    static AllCarsUnclickedTuneItemData fromJson(const std::string& text);  // throws RecordFormatError
};

}  // namespace game
