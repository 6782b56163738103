#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/data/CarRecords.h"
#include "game/data/WorldRecords.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class CarSpecs;
class IndexHolder;
class NewCarAndMapController;
class WorldContainer;
struct TuneBase;

// On "MenuCanvas": what is new to the player. The per-car flags of untouched cosmetic items and
// of cars not yet looked at (held while the menu runs, saved when it goes), the per-world seen
// state and the Challenging state (both saved as soon as they change), and the counts behind the
// markers.
class NewItemsManager : public engine::Component {
  public:
    static NewItemsManager* Instance();

    AllCarsUnclickedTuneItemData carData;
    AllUnseenMapsData mapsData;
    int newUnseenCarCount = 0;
    int newUnseenMapCount = 0;
    int challengingModeState = 0;
    engine::GameObject* newMapIcon = nullptr;
    NewCarAndMapController* newCarAndMapController = nullptr;
    WorldContainer* worldContainer = nullptr;
    // Worlds and the Challenging races are announced where their screens are (the main menu);
    // a screen without them leaves their states alone.
    bool announcesMapsAndRaces = true;

    void awake() override;
    void start() override;
    void onDisable() override;

    int NewUnseenCarCount() const { return newUnseenCarCount; }
    const AllUnseenMapsData& UnseenMaps() const { return mapsData; }

    void CalculateTotalNewUnseenCar();
    void SetNewUnseenCar(int carIndex);
    void UnseenCarViewed(int carIndex);
    void CalculateTotalNewUnseenMaps();
    void UnseenMapViewed(int mapIndex);
    void DealWithNewUnseenMapIcon();
    void CheckChallengingPopup();

    void TuneItemClicked(int carId, tuneTypeEnum tuneType, int itemIndex);
    bool isItemClickedBefore(int carId, tuneTypeEnum tuneType, int itemIndex) const;
    // The category's new items that the pilot's level already allows.
    int GetNewItemCount(const CarSpecs& carSpecs, tuneTypeEnum tuneType,
                        const std::vector<TuneBase>& productList) const;
    void SaveItems();

  private:
    bool loaded_ = false;
    std::int32_t* flag(int carId, tuneTypeEnum tuneType, int itemIndex);
};

// A badge with the number of new cosmetic items: on each category button of the cosmetic shop
// (`Category`, its IndexHolder picks the category) and on the button that opens the shop
// (`CategoryParent`, all categories summed).
class NewItemsSetter : public engine::Component {
  public:
    enum class ButtonType { CategoryParent = 0, Category = 1 };
    ButtonType buttonType = ButtonType::Category;
    CarSpecs* carSpecs = nullptr;  // of the display car
    engine::GameObject* newItemIcon = nullptr;
    engine::ui::Text* newItemCountText = nullptr;
    IndexHolder* indexHolder = nullptr;
    // The cosmetic shop's categories, in the order of its buttons.
    std::vector<tuneTypeEnum> categories;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void DealWithNewItemCounts();
    int GetItemCountForCurrentTuneType(tuneTypeEnum tuneType) const;
    void SetNewItemCountIconVisibility(int totalNewItems);
};

}  // namespace game
