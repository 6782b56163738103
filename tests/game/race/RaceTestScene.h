/*
 * Builds the track that race tests run on and keeps pointers to what it made. buildRace first
 * creates the garage object holding game type and difficulty, then loads a scene whose callback
 * makes the tagged objects and passes the time tables to buildRaceObjects. Tests reach the
 * managers through the returned race. A test that resets the engine has to call buildRace again
 * before using these pointers.
 */
#pragma once
// A Time Challenge track scene without physics: gates and checkpoints are plain objects, the
// tests raise the trigger events themselves.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/garage/GarageManager.h"
#include "game/race/RaceSceneBuilder.h"
#include "tests/support/EngineFixture.h"

namespace racetest {

inline game::TimeChallanges table(game::Difficulty d, std::vector<float> l1, std::vector<float> l10,
                                  std::vector<float> l20) {
    return {d, std::move(l1), std::move(l10), std::move(l20)};
}

// Tests rely on these numbers: the restart test expects a fresh Normal race to show 10 on its
// clock, the first value of the first Normal list.
inline std::vector<game::TimeChallanges> defaultTables() {
    return {table(game::Difficulty::Normal, {10, 12, 8}, {9, 11, 7}, {8, 10, 6}),
            table(game::Difficulty::Hard, {18, 14, 9}, {14, 12, 8}, {12, 10, 7})};
}

class RaceSceneTest : public testsupport::EngineTest {
  protected:
    void TearDown() override {
        // The reader is static, so one set by a test would otherwise carry over into the next.
        game::DebugModeControl::SetProfilePilotLevelReader(nullptr);
        EngineTest::TearDown();
    }
    game::RaceObjects race;
    std::vector<engine::GameObject*> gates, checkpoints;
    engine::GameObject* playerCar = nullptr;

    void buildRace(game::Difficulty difficulty = game::Difficulty::Normal,
                   std::vector<game::TimeChallanges> tables = defaultTables(), int gateCount = 3,
                   int checkpointCount = 4, game::GameTypes type = game::GameTypes::TimeChallange) {
        auto* gm = engine::GameObject::create("GameManager");
        gm->tag = "GameManager";
        auto* garage = gm->addComponent<game::GarageManager>();
        garage->selectedGameType.gameType = type;
        garage->selectedGameType.difficulty = difficulty;
        // Tables and counts are captured by value because a reload of the track can run this
        // callback after buildRace has returned. A second run is also why the vectors are cleared
        // and race is assigned anew.
        loadScene("Track", [&, tables, gateCount, checkpointCount](engine::Scene&) {
            auto* list = engine::GameObject::create("CheckPointList");
            list->tag = "CheckPointList";
            checkpoints.clear();
            for (int i = 0; i < checkpointCount; ++i) {
                auto* cp = engine::GameObject::create("CheckPoint " + std::to_string(i), &list->transform());
                cp->tag = "CheckPoint";
                cp->transform().setPosition({0, 0, 50.0f * static_cast<float>(i)});
                cp->addComponent<engine::Collider>()->isTrigger = true;
                checkpoints.push_back(cp);
            }
            auto* gateRoot = engine::GameObject::create("Time Challange Gates");
            gates.clear();
            for (int i = 0; i < gateCount; ++i) {
                auto* g = engine::GameObject::create("Gate " + std::to_string(i), &gateRoot->transform());
                g->tag = "TimeChallangeGate";
                g->addComponent<engine::Collider>()->isTrigger = true;
                gates.push_back(g);
            }
            // Comes last, once the tagged checkpoints and gates exist for the race objects to
            // find.
            race = game::buildRaceObjects(tables);
        });
    }
};

}  // namespace racetest
