/*
 * Gives the game's static events their storage and one raising function apiece, so that code
 * announcing something needs no knowledge of who listens. A caller invokes a raiser, which passes
 * its arguments on unchanged to the matching event for the subscribers. No raiser checks or keeps
 * a payload, so the validity and lifetime of the objects passed stay with the caller. The events
 * are shared by the whole program, and listeners stay until they are removed or ResetAllForTests
 * clears them all; that function is registered with the engine during static initialisation.
 */
#include "game/core/EventManager.h"

#include "engine/core/Engine.h"

namespace game {

// Statics in one source file are initialised from top to bottom, so keeping the events above the
// registration means they exist before their reset is handed to the engine.
Event<> EventManager::OnRaceLoaded;
Event<> EventManager::OnRaceStarted;
Event<bool> EventManager::OnGameOver;
Event<engine::GameObject*> EventManager::OnCarLoaded;
Event<engine::GameObject*, const CarOrderMap&> EventManager::OnAICarsCreated;
Event<engine::GameObject*, int> EventManager::OnCheckPointEntered;
Event<engine::GameObject*, int, int> EventManager::OnSpeedTrapEntered;
Event<int, float> EventManager::OnTimeChallangeEntered;
Event<> EventManager::OnAICarFinishedRace;
Event<engine::GameObject*> EventManager::OnCrash;
Event<> EventManager::OnNitroButtonDown;
Event<> EventManager::OnNitroButtonUp;
Event<> EventManager::OnKmhOrMph;

Event<tuneTypeEnum, float> EventManager::OnTuneProductClicked;
Event<CarSpecs*> EventManager::OnSetSlidersToSavedValues;
Event<tuneTypeEnum, const Bonuses&> EventManager::OnTuneProductClickedForBonus;
Event<const Bonuses&, const TuneBonusMap&> EventManager::OnSetTotalSavedBonus;
Event<tuneTypeEnum> EventManager::OnTuneProductClickedForNewItemChange;
Event<const CarsAllData&> EventManager::OnCarsAllDataChanged;

Event<> EventManager::OnGooglePlayLoggedIn;
Event<> EventManager::OnGooglePlayLoggedOut;
Event<const std::string&, int, float> EventManager::OnLeaderboardRanking;
Event<int, bool, const GameType&> EventManager::OnRaceFinish_Quest;
Event<float> EventManager::OnFlyTime_Quest;
Event<float> EventManager::OnNitro_Quest;
Event<int> EventManager::OnPurchasePerformance_Quest;
Event<int> EventManager::OnPurchaseCustomization_Quest;
Event<int> EventManager::OnPurchaseCar_Quest;
Event<> EventManager::OnCompleteAQuest_Quest;

void EventManager::RaceLoaded() {
    OnRaceLoaded.raise();
}
void EventManager::RaceStarted() {
    OnRaceStarted.raise();
}
void EventManager::GameOver(bool isGameFinishedSuccessfully) {
    OnGameOver.raise(isGameFinishedSuccessfully);
}
void EventManager::CarLoaded(engine::GameObject* carGO) {
    OnCarLoaded.raise(carGO);
}
// The map goes out by reference, so a listener that wants the grid order later should copy it
// rather than keep the reference; the car pointers in it carry no ownership here.
void EventManager::AICarsCreated(engine::GameObject* playerCar, const CarOrderMap& aiCarsAndOrders) {
    OnAICarsCreated.raise(playerCar, aiCarsAndOrders);
}
void EventManager::CheckPointEntered(engine::GameObject* car, int checkpointIndex) {
    OnCheckPointEntered.raise(car, checkpointIndex);
}
// The index and the speed are both int, so swapped arguments would compile without complaint: the
// checkpoint index comes first, the speed second.
void EventManager::SpeedTrapEntered(engine::GameObject* car, int checkpointIndex, int speed) {
    OnSpeedTrapEntered.raise(car, checkpointIndex, speed);
}
void EventManager::TimeChallangeEntered(int checkpointIndex, float _time) {
    OnTimeChallangeEntered.raise(checkpointIndex, _time);
}
void EventManager::AICarFinishedRace() {
    OnAICarFinishedRace.raise();
}
void EventManager::Crash(engine::GameObject* carGO) {
    OnCrash.raise(carGO);
}
void EventManager::NitroButtonDown() {
    OnNitroButtonDown.raise();
}
void EventManager::NitroButtonUp() {
    OnNitroButtonUp.raise();
}
void EventManager::KmhOrMph() {
    OnKmhOrMph.raise();
}

void EventManager::TuneProductClicked(tuneTypeEnum tuneType, float selectedValueDiff) {
    OnTuneProductClicked.raise(tuneType, selectedValueDiff);
}
// The pointer is passed on without a null check and is not const, so listeners can receive null
// and can change the object.
void EventManager::SetSlidersToSavedValues(CarSpecs* carSpecs) {
    OnSetSlidersToSavedValues.raise(carSpecs);
}
void EventManager::TuneProductClickedForBonus(tuneTypeEnum _tuneType, const Bonuses& tuneBonus) {
    OnTuneProductClickedForBonus.raise(_tuneType, tuneBonus);
}
void EventManager::SetTotalSavedBonus(const Bonuses& carBonus, const TuneBonusMap& tuneBonusDict) {
    OnSetTotalSavedBonus.raise(carBonus, tuneBonusDict);
}
void EventManager::TuneProductClickedForNewItemChange(tuneTypeEnum _tuneType) {
    OnTuneProductClickedForNewItemChange.raise(_tuneType);
}
void EventManager::CarsAllDataChanged(const CarsAllData& carsAllData) {
    OnCarsAllDataChanged.raise(carsAllData);
}

void EventManager::GooglePlayLoggedIn() {
    OnGooglePlayLoggedIn.raise();
}
void EventManager::GooglePlayLoggedOut() {
    OnGooglePlayLoggedOut.raise();
}
void EventManager::LeaderboardRanking(const std::string& leaderboardID, int rank, float bestTime) {
    OnLeaderboardRanking.raise(leaderboardID, rank, bestTime);
}
// int and bool convert to each other silently, so star must stay ahead of cleanRace here, in the
// event's type and in its handlers.
void EventManager::RaceFinish_Quest(int star, bool cleanRace, const GameType& gmtyp) {
    OnRaceFinish_Quest.raise(star, cleanRace, gmtyp);
}
void EventManager::FlyTime_Quest(float time) {
    OnFlyTime_Quest.raise(time);
}
void EventManager::Nitro_Quest(float time) {
    OnNitro_Quest.raise(time);
}
// This event and the next two share the type Event<int>, so the compiler cannot tell when a raiser
// or a subscription is wired to the wrong one.
void EventManager::PurchasePerformance_Quest(int value) {
    OnPurchasePerformance_Quest.raise(value);
}
void EventManager::PurchaseCustomization_Quest(int value) {
    OnPurchaseCustomization_Quest.raise(value);
}
void EventManager::PurchaseCar_Quest(int carUnlockLevel) {
    OnPurchaseCar_Quest.raise(carUnlockLevel);
}
void EventManager::CompleteAQuest_Quest() {
    OnCompleteAQuest_Quest.raise();
}

namespace {
// The constant exists only for its initialiser, which registers the reset. Code that uses the
// events must link this source file for their definitions, and so gets the registration as well.
const bool defined = engine::Engine::defineSubsystem(engine::SubsystemId::GameCore,
                                                     {nullptr, &EventManager::ResetAllForTests});
}  // namespace

// The list is kept by hand: a new event must be added here too, or listeners from one test would
// remain subscribed during the next.
void EventManager::ResetAllForTests() {
    OnRaceLoaded.clear();
    OnRaceStarted.clear();
    OnGameOver.clear();
    OnCarLoaded.clear();
    OnAICarsCreated.clear();
    OnCheckPointEntered.clear();
    OnSpeedTrapEntered.clear();
    OnTimeChallangeEntered.clear();
    OnAICarFinishedRace.clear();
    OnCrash.clear();
    OnNitroButtonDown.clear();
    OnNitroButtonUp.clear();
    OnKmhOrMph.clear();
    OnTuneProductClicked.clear();
    OnSetSlidersToSavedValues.clear();
    OnTuneProductClickedForBonus.clear();
    OnSetTotalSavedBonus.clear();
    OnTuneProductClickedForNewItemChange.clear();
    OnCarsAllDataChanged.clear();
    OnGooglePlayLoggedIn.clear();
    OnGooglePlayLoggedOut.clear();
    OnLeaderboardRanking.clear();
    OnRaceFinish_Quest.clear();
    OnFlyTime_Quest.clear();
    OnNitro_Quest.clear();
    OnPurchasePerformance_Quest.clear();
    OnPurchaseCustomization_Quest.clear();
    OnPurchaseCar_Quest.clear();
    OnCompleteAQuest_Quest.clear();
}

}  // namespace game
