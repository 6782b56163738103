/*
 * Keeps the running order of a speed trap race by the sum of each car's trap speeds. InitRace()
 * empties the table, the AI-creation event fills it, and every counted trap adds a speed and
 * rebuilds the map, whose iteration order is therefore the standing. InitRace() has to come before
 * the cars are created, because it clears the table and the creation handler unsubscribes after
 * one run. The UI is optional throughout; the ranking works without it.
 */
#include "game/race/SpeedTrapManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceAudio.h"
#include "game/race/ScreenFlash.h"

namespace game {

void SpeedTrapManager::awake() {
    speedTrapCollidersArray.clear();
    for (auto* child : transform().children()) {
        // Traps switched off in the scene are left out of the list.
        if (!child->gameObject().activeSelf()) continue;
        speedTrapCollidersArray.push_back(child);
        child->gameObject().layer = engine::GameObject::IgnoreRaycastLayer;
    }
    if (!gameTypeUIManager)
        if (auto* canvas = engine::GameObject::find("MenuCanvas"))
            gameTypeUIManager = canvas->getComponent<GameTypeUIManager>();
}

void SpeedTrapManager::onEnable() {
    EventManager::OnAICarsCreated.add(this, &SpeedTrapManager::HandleAICarsCreatedAction);
    EventManager::OnSpeedTrapEntered.add(this, &SpeedTrapManager::SpeedTrapEntered);
    EventManager::OnAICarFinishedRace.add(this, &SpeedTrapManager::StartCountdown);
}
void SpeedTrapManager::onDisable() {
    EventManager::OnAICarsCreated.remove(this, &SpeedTrapManager::HandleAICarsCreatedAction);
    EventManager::OnSpeedTrapEntered.remove(this, &SpeedTrapManager::SpeedTrapEntered);
    EventManager::OnAICarFinishedRace.remove(this, &SpeedTrapManager::StartCountdown);
}

void SpeedTrapManager::InitRace(Difficulty d) {
    difficulty = d;
    // The length handed to the countdown once an AI car has finished.
    currentTime = 10;
    carRankingTextsList.clear();
    carsAndSpeedsDict.clear();
    if (gameTypeUIManager) gameTypeUIManager->ShowSpeedTrapUI();
    isCountdownWorking = false;
}

void SpeedTrapManager::HandleAICarsCreatedAction(engine::GameObject* playerCar, const CarOrderMap& aiCars) {
    // One more name than there are AI cars, for the player.
    if (gameTypeUIManager) gameTypeUIManager->CreateSpeedTrapCarNames(static_cast<int>(aiCars.size()) + 1);
    for (auto& [car, order] : aiCars) {
        carsAndSpeedsDict[car] = SpeedsAndGates{};
        carRankingTextsList.push_back(0);
    }
    // The player goes in last, so in the first sort an AI car with the same total stays ahead.
    carsAndSpeedsDict[playerCar] = SpeedsAndGates{};
    carRankingTextsList.push_back(0);
    EventManager::OnAICarsCreated.remove(this, &SpeedTrapManager::HandleAICarsCreatedAction);
}

void SpeedTrapManager::SpeedTrapEntered(engine::GameObject* car, int index, int speed) {
    // A trap counts once per car and only in rising order: with gate at 2, traps 1 and 2 are
    // ignored, while 3 or a later one counts.
    auto* record = carsAndSpeedsDict.find(car);
    // a car the table does not know (none created yet) has nothing to count against
    if (!record || record->gate >= index) return;
    HandleRanking(car, speed);
    if (car && car->compareTag("PlayerCar")) {
        if (ScreenFlash::instance) ScreenFlash::instance->Flash();
        if (gameTypeUIManager) gameTypeUIManager->SetSpeedTrapPassSpeedText(speed);
        RaceAudio::play(RaceAudio::Sound::Gate);
    }
    // the ranking re-ordered the map: look the record up again
    carsAndSpeedsDict.at(car).gate = index;
}

void SpeedTrapManager::HandleRanking(engine::GameObject* car, int speed) {
    // at() needs the car to be in the table, which SpeedTrapEntered() has checked.
    carsAndSpeedsDict.at(car).speed += speed;
    auto list = DoRanking();
    if (gameTypeUIManager) gameTypeUIManager->HandleSpeedTrapCars(list, playerCarRanking);
}

std::vector<int> SpeedTrapManager::DoRanking() {
    // Sorting works on a copy, because the map keeps its entries in insertion order.
    std::vector<std::pair<engine::GameObject*, SpeedsAndGates>> order(carsAndSpeedsDict.begin(),
                                                                      carsAndSpeedsDict.end());
    // Highest total first, with ties staying in their previous order: 300, 410, 410 becomes 410,
    // 410, 300, and the earlier 410 still leads.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second.speed > b.second.speed; });
    // The map has to be emptied first; assigning to keys already there would leave them in their
    // old positions.
    carsAndSpeedsDict.clear();
    for (auto& [car, record] : order) carsAndSpeedsDict[car] = record;
    // One slot per car keeps the index rank - 1 within range below.
    carRankingTextsList.resize(carsAndSpeedsDict.size());
    int rank = 1;
    for (auto& [car, record] : carsAndSpeedsDict) {
        carRankingTextsList[static_cast<std::size_t>(rank - 1)] = record.speed;
        if (car && car->compareTag("PlayerCar")) playerCarRanking = rank;
        ++rank;
    }
    return carRankingTextsList;
}

void SpeedTrapManager::StartCountdown() {
    // The first AI car to finish starts the countdown; later ones change nothing until InitRace()
    // lowers the flag.
    if (isCountdownWorking) return;
    isCountdownWorking = true;
    if (gameTypeUIManager) gameTypeUIManager->StartCountdown(currentTime);
}

}  // namespace game
