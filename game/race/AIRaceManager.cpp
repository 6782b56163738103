#include "game/race/AIRaceManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/core/Strings.h"
#include "game/race/GameTypeUIManager.h"

namespace game {

void AIRaceManager::onEnable() {
    EventManager::OnAICarsCreated.add(this, &AIRaceManager::HandleAICarsCreatedAction);
    EventManager::OnCheckPointEntered.add(this, &AIRaceManager::DoRanking);
}
void AIRaceManager::onDisable() {
    EventManager::OnAICarsCreated.remove(this, &AIRaceManager::HandleAICarsCreatedAction);
    EventManager::OnCheckPointEntered.remove(this, &AIRaceManager::DoRanking);
}

void AIRaceManager::InitRace(Difficulty) {
    if (auto* go = engine::GameObject::find("MenuCanvas/InGameCanvas/IndicatorGroup/PositionPanel/Position"))
        rankingText = go->getComponent<engine::ui::Text>();
    if (auto* canvas = engine::GameObject::find("MenuCanvas"))
        gameTypeUIManager = canvas->getComponent<GameTypeUIManager>();
    carRanking.clear();
    if (auto* listGO = engine::GameObject::findWithTag("CheckPointList"))
        totalCheckPoints = static_cast<int>(listGO->transform().childCount());
    if (gameTypeUIManager) gameTypeUIManager->ShowAIUI();
}

// The event hands out the creator's map read-only; the ranking works on its own copy, so the
// listeners after this one see the AI cars alone.
// Until the first checkpoint the running order is the grid's (the player starts on pole), and a
// car that has entered no checkpoint yet holds -1, so whoever reaches checkpoint 0 first moves up.
void AIRaceManager::HandleAICarsCreatedAction(engine::GameObject* car, const CarOrderMap& aiCars) {
    playerCar = car;
    std::vector<engine::GameObject*> grid;
    for (auto& [c, v] : aiCars) grid.push_back(c);
    grid.push_back(car);
    auto* list = engine::GameObject::findWithTag("CheckPointList");
    if (auto* first = list ? list->transform().getChild(0) : nullptr) {
        // to the half metre, so cars side by side keep the creation order
        const engine::vec3 goal = first->position();
        auto gap = [&](engine::GameObject* c) {
            return c ? std::round(glm::distance(c->transform().position(), goal) * 2.0f) : 1e9f;
        };
        std::stable_sort(grid.begin(), grid.end(), [&](auto* a, auto* b) { return gap(a) < gap(b); });
    }
    carRanking.clear();
    for (auto* c : grid) carRanking[c] = -1;
    numberOfTotalCars = static_cast<int>(carRanking.size());
    EventManager::OnAICarsCreated.remove(this, &AIRaceManager::HandleAICarsCreatedAction);
    WritePosition();
}

void AIRaceManager::DoRanking(engine::GameObject* car, int checkPointIndex) {
    if (const int* last = carRanking.find(car); last && totalCheckPoints > 0 && *last + 1 == totalCheckPoints)
        return;  // finished: its place is kept
    carRanking[car] = checkPointIndex;
    std::vector<std::pair<engine::GameObject*, int>> order(carRanking.begin(), carRanking.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    carRanking.clear();
    for (auto& [c, v] : order) carRanking[c] = v;
    WritePosition();
}

void AIRaceManager::SetPlayerPosition() {
    int place = 1;
    for (auto& [car, value] : carRanking) {
        if (car == playerCar) {
            playerPosition = place;
            return;
        }
        ++place;
    }
    playerPosition = numberOfTotalCars;
}

void AIRaceManager::WritePosition() {
    SetPlayerPosition();
    if (rankingText)
        rankingText->text = Strings::Format(Strings::trackStarsFormat, playerPosition, numberOfTotalCars);
}

}  // namespace game
