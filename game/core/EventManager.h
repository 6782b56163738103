#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/Bonuses.h"
#include "game/core/Enums.h"
#include "game/core/Event.h"
#include "game/core/ForwardDecls.h"
#include "game/core/GameType.h"
#include "game/core/OrderedMap.h"

namespace game {

// AI cars in grid order (values start at 0), as handed out with OnAICarsCreated.
using CarOrderMap = OrderedMap<engine::GameObject*, int>;
// The bonus of the item selected in each tuning category.
using TuneBonusMap = OrderedMap<tuneTypeEnum, Bonuses>;

// The game's static event hub: race, garage, services and quest notifications.
// Subscribe in onEnable, unsubscribe in onDisable:
//   EventManager::OnGameOver.add(this, &RaceManager::HandleGameOver);
//   EventManager::OnGameOver.remove(this, &RaceManager::HandleGameOver);
// and raise with the event's name without "On": EventManager::GameOver(true).
class EventManager {
  public:
    EventManager() = delete;

    // race
    static Event<> OnRaceLoaded;
    static Event<> OnRaceStarted;
    static Event<bool> OnGameOver;
    static Event<engine::GameObject*> OnCarLoaded;
    static Event<engine::GameObject*, const CarOrderMap&> OnAICarsCreated;
    static Event<engine::GameObject*, int> OnCheckPointEntered;
    static Event<engine::GameObject*, int, int> OnSpeedTrapEntered;
    static Event<int, float> OnTimeChallangeEntered;
    static Event<> OnAICarFinishedRace;
    static Event<engine::GameObject*> OnCrash;
    static Event<> OnNitroButtonDown;
    static Event<> OnNitroButtonUp;
    static Event<> OnKmhOrMph;

    static void RaceLoaded();
    static void RaceStarted();
    static void GameOver(bool isGameFinishedSuccessfully);
    static void CarLoaded(engine::GameObject* carGO);
    static void AICarsCreated(engine::GameObject* playerCar, const CarOrderMap& aiCarsAndOrders);
    static void CheckPointEntered(engine::GameObject* car, int checkpointIndex);
    static void SpeedTrapEntered(engine::GameObject* car, int checkpointIndex, int speed);
    static void TimeChallangeEntered(int checkpointIndex, float _time);
    static void AICarFinishedRace();
    static void Crash(engine::GameObject* carGO);
    static void NitroButtonDown();
    static void NitroButtonUp();
    static void KmhOrMph();

    // garage
    static Event<tuneTypeEnum, float> OnTuneProductClicked;
    static Event<CarSpecs*> OnSetSlidersToSavedValues;
    static Event<tuneTypeEnum, const Bonuses&> OnTuneProductClickedForBonus;
    static Event<const Bonuses&, const TuneBonusMap&> OnSetTotalSavedBonus;
    static Event<tuneTypeEnum> OnTuneProductClickedForNewItemChange;
    static Event<const CarsAllData&> OnCarsAllDataChanged;

    static void TuneProductClicked(tuneTypeEnum tuneType, float selectedValueDiff);
    static void SetSlidersToSavedValues(CarSpecs* carSpecs);
    static void TuneProductClickedForBonus(tuneTypeEnum _tuneType, const Bonuses& tuneBonus);
    static void SetTotalSavedBonus(const Bonuses& carBonus, const TuneBonusMap& tuneBonusDict);
    static void TuneProductClickedForNewItemChange(tuneTypeEnum _tuneType);
    static void CarsAllDataChanged(const CarsAllData& carsAllData);

    // services, quests and menu
    static Event<> OnGooglePlayLoggedIn;  // declared for the pilot panel; nothing raises it
    static Event<> OnGooglePlayLoggedOut;
    static Event<const std::string&, int, float> OnLeaderboardRanking;
    static Event<int, bool, const GameType&> OnRaceFinish_Quest;
    static Event<float> OnFlyTime_Quest;
    static Event<float> OnNitro_Quest;
    static Event<int> OnPurchasePerformance_Quest;
    static Event<int> OnPurchaseCustomization_Quest;
    static Event<int> OnPurchaseCar_Quest;
    static Event<> OnCompleteAQuest_Quest;  // declared for the quests; nothing raises it

    static void GooglePlayLoggedIn();
    static void GooglePlayLoggedOut();
    static void LeaderboardRanking(const std::string& leaderboardID, int rank, float bestTime);
    static void RaceFinish_Quest(int star, bool cleanRace, const GameType& gmtyp);
    static void FlyTime_Quest(float time);
    static void Nitro_Quest(float time);
    static void PurchasePerformance_Quest(int value);
    static void PurchaseCustomization_Quest(int value);
    static void PurchaseCar_Quest(int carUnlockLevel);
    static void CompleteAQuest_Quest();

    // Drops every listener (the test fixture's engine reset calls it).
    static void ResetAllForTests();
};

}  // namespace game
