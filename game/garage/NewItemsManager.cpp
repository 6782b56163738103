/*
 * Tracks what the player has not looked at yet and drives the markers that show it. The manager
 * loads three saved states in awake(), counts from them, and writes the item and car flags back in
 * onDisable(); world and Challenging states are saved as they change. The badges keep no flags of
 * their own: after a car load or a touched item they ask the manager again and rewrite their
 * number. In the item and car flags 1 means new and 0 means done with, so isCarSeen reads the
 * opposite of its name.
 */
#include "game/garage/NewItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/IndexHolder.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageScene.h"
#include "game/garage/ui/UnlockNotice.h"

namespace game {

NewItemsManager* NewItemsManager::Instance() {
    auto* canvas = engine::GameObject::find("MenuCanvas");
    return canvas ? canvas->getComponent<NewItemsManager>() : nullptr;
}

void NewItemsManager::awake() {
    challengingModeState = SaveManager::GetChallengingUnlockState();
    carData = SaveManager::GetUnclickedTuneItems();
    mapsData = SaveManager::GetUnseenMapJsonData();
    if (!worldContainer)
        if (auto* w = engine::GameObject::find("WorldContainer"))
            worldContainer = w->getComponent<WorldContainer>();
    // Set only after the load, so onDisable() cannot overwrite the saved flags with empty lists if
    // awake() never ran.
    loaded_ = true;
    CalculateTotalNewUnseenCar();
    if (!announcesMapsAndRaces) return;
    CalculateTotalNewUnseenMaps();
    DealWithNewUnseenMapIcon();
}

void NewItemsManager::start() {
    if (announcesMapsAndRaces) CheckChallengingPopup();
}

void NewItemsManager::onDisable() {
    if (loaded_) SaveItems();
}

// Sums the flags directly, so it relies on them holding just 0 or 1: flags 1, 0, 1 give a count of
// 2.
void NewItemsManager::CalculateTotalNewUnseenCar() {
    newUnseenCarCount = 0;
    for (const auto& c : carData.carListForUnclickedItems) newUnseenCarCount += c.isCarSeen;
}

// Sets only the flag. The count includes this car once CalculateTotalNewUnseenCar() runs again,
// and UnseenCarViewed() does nothing while the count is 0.
void NewItemsManager::SetNewUnseenCar(int carIndex) {
    auto& cars = carData.carListForUnclickedItems;
    if (carIndex >= 0 && carIndex < static_cast<int>(cars.size())) cars[carIndex].isCarSeen = 1;
}

void NewItemsManager::UnseenCarViewed(int carIndex) {
    auto& cars = carData.carListForUnclickedItems;
    if (newUnseenCarCount <= 0 || carIndex < 0 || carIndex >= static_cast<int>(cars.size())) return;
    // A second visit to the same car stops here, so the count drops once per new car.
    if (cars[carIndex].isCarSeen != 1) return;
    cars[carIndex].isCarSeen = 0;
    --newUnseenCarCount;
}

void NewItemsManager::CalculateTotalNewUnseenMaps() {
    newUnseenMapCount = 0;
    if (worldContainer) {
        const int stars = SaveManager::GetEarnedStars();
        const auto& worlds = worldContainer->worldContainer;
        // A world's state goes from 0 (not announced) to 1 (announced, not viewed) to 2 (viewed).
        // With 30 stars, a world that needs 25 and is at 0 becomes 1 and raises the notice; on
        // later runs it is no longer 0 and is skipped. Stopping at the shorter list keeps the
        // index valid in both.
        for (std::size_t i = 0; i < worlds.size() && i < mapsData.mapList.size(); ++i) {
            auto& m = mapsData.mapList[i];
            if (stars < worlds[i].StarsToUnlock() || m.isMapSeen != 0) continue;
            m.isMapSeen = 1;
            if (newCarAndMapController)
                newCarAndMapController->HandleNewUnlockedPopupAction(1, static_cast<int>(i), 1);
            SaveManager::SaveUnseenMapJsonData(mapsData);
        }
    }
    // Counted from the states, so worlds announced in an earlier session and still at 1 are
    // included.
    for (const auto& m : mapsData.mapList)
        if (m.isMapSeen == 1) ++newUnseenMapCount;
}

void NewItemsManager::UnseenMapViewed(int mapIndex) {
    auto& maps = mapsData.mapList;
    if (newUnseenMapCount > 0 && mapIndex >= 0 && mapIndex < static_cast<int>(maps.size()) &&
        maps[mapIndex].isMapSeen == 1) {
        maps[mapIndex].isMapSeen = 2;
        --newUnseenMapCount;
        SaveManager::SaveUnseenMapJsonData(mapsData);
    }
    DealWithNewUnseenMapIcon();
}

void NewItemsManager::DealWithNewUnseenMapIcon() {
    if (newMapIcon) newMapIcon->setActive(newUnseenMapCount > 0);
}

void NewItemsManager::CheckChallengingPopup() {
    if (challengingModeState != 1) return;
    if (newCarAndMapController) newCarAndMapController->HandleNewUnlockedPopupAction(2, 0, 0);
    // Moving from 1 to 2 and saving at once keeps the notice from coming back on the next start.
    challengingModeState = 2;
    SaveManager::SaveChallengingUnlockState(2);
}

// The pointer leads into carData, so use it at once and do not keep it across a change of those
// lists.
std::int32_t* NewItemsManager::flag(int carId, tuneTypeEnum tuneType, int itemIndex) {
    auto& cars = carData.carListForUnclickedItems;
    if (carId < 0 || carId >= static_cast<int>(cars.size())) return nullptr;
    auto& list = cars[carId].GetTuneTypeDict(tuneType);
    if (itemIndex < 0 || itemIndex >= static_cast<int>(list.size())) return nullptr;
    return &list[itemIndex];
}

void NewItemsManager::TuneItemClicked(int carId, tuneTypeEnum tuneType, int itemIndex) {
    if (auto* f = flag(carId, tuneType, itemIndex)) *f = 0;
}

bool NewItemsManager::isItemClickedBefore(int carId, tuneTypeEnum tuneType, int itemIndex) const {
    auto* f = const_cast<NewItemsManager*>(this)->flag(carId, tuneType, itemIndex);
    // An item without a flag counts as clicked, so an index outside the saved lists never appears
    // as new.
    return !f || *f != 1;
}

int NewItemsManager::GetNewItemCount(const CarSpecs& carSpecs, tuneTypeEnum tuneType,
                                     const std::vector<TuneBase>& productList) const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(productList.size()); ++i) {
        // A level-locked item is left out but its flag stays 1, so it joins the count once the
        // pilot reaches its level.
        if (productList[i].prerequirements.IsItemLockedAtCurrentPilotLevel()) continue;
        if (!isItemClickedBefore(carSpecs.id, tuneType, i)) ++n;
    }
    return n;
}

void NewItemsManager::SaveItems() {
    SaveManager::SaveUnclickedTuneItems(carData);
}

// ---- badges

void NewItemsSetter::awake() {
    if (auto* t = transform().find("NewItemIcon")) {
        newItemIcon = &t->gameObject();
        if (auto* text = t->find("Text"))
            newItemCountText = text->gameObject().getComponent<engine::ui::Text>();
    }
    if (!indexHolder) indexHolder = getComponent<IndexHolder>();
}

void NewItemsSetter::onEnable() {
    EventManager::OnCarLoaded.add(this,
                                  std::function<void(engine::GameObject*)>([this](engine::GameObject* car) {
                                      if (auto* s = car ? car->getComponent<CarSpecs>() : nullptr)
                                          carSpecs = s;
                                      DealWithNewItemCounts();
                                  }));
    EventManager::OnTuneProductClickedForNewItemChange.add(
        this, std::function<void(tuneTypeEnum)>([this](tuneTypeEnum t) {
            // The summed badge recounts for any category, a single one only for its own.
            if (buttonType == ButtonType::CategoryParent ||
                (indexHolder && indexHolder->index < static_cast<int>(categories.size()) &&
                 categories[indexHolder->index] == t))
                DealWithNewItemCounts();
        }));
    DealWithNewItemCounts();
}

void NewItemsSetter::onDisable() {
    // The handlers capture this badge, so they must be removed before it goes away.
    EventManager::OnCarLoaded.remove(this);
    EventManager::OnTuneProductClickedForNewItemChange.remove(this);
}

int NewItemsSetter::GetItemCountForCurrentTuneType(tuneTypeEnum tuneType) const {
    auto* manager = NewItemsManager::Instance();
    if (!manager || !carSpecs) return 0;
    return manager->GetNewItemCount(*carSpecs, tuneType, carSpecs->tuneTypeDict(tuneType));
}

void NewItemsSetter::DealWithNewItemCounts() {
    // Reading the screens' current car covers a badge that was enabled after the car loaded and so
    // missed the event.
    if (auto* screens = engine::GameObject::findObjectOfType<GarageScreens>(true))
        if (screens->carSpec) carSpecs = screens->carSpec;
    int total = 0;
    if (buttonType == ButtonType::CategoryParent) {
        for (auto t : categories) total += GetItemCountForCurrentTuneType(t);
    } else if (indexHolder && indexHolder->index >= 0 &&
               indexHolder->index < static_cast<int>(categories.size())) {
        total = GetItemCountForCurrentTuneType(categories[indexHolder->index]);
    }
    if (newItemCountText) newItemCountText->text = std::to_string(total);
    SetNewItemCountIconVisibility(total);
}

void NewItemsSetter::SetNewItemCountIconVisibility(int totalNewItems) {
    if (newItemIcon) newItemIcon->setActive(totalNewItems != 0);
}

}  // namespace game
