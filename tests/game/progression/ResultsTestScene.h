#pragma once
// A track scene without physics with the results screen on its results panel, and the player's
// profile and the local game services in a fresh data folder.
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"
#include "game/progression/GameOverManager.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/ProgressionSetup.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/standin/RaceSummary.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/Timer.h"
#include "game/race/ScoreManager.h"
#include "tests/game/race/RaceTestScene.h"

namespace resultstest {

class ResultsSceneTest : public racetest::RaceSceneTest {
  protected:
    std::string dir;
    game::GameOverManager* gom = nullptr;

    void SetUp() override {
        RaceSceneTest::SetUp();
        char tmpl[] = "/tmp/gaterush-results-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
    }
    void TearDown() override {
        engine::Prefs::close();
        RaceSceneTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // The profile loaded and signed in (the answer takes a frame), then the race scene.
    void startPlayer() {
        ASSERT_TRUE(game::startPlayerData(GATERUSH_CONTENT_DIR, ""));
        step(2);
        game::installRaceProgression();
    }
    void buildRaceWithResults(game::Difficulty d = game::Difficulty::Normal) {
        buildRace(d);
        auto* garage = game::GarageManager::Instance();
        garage->selectedGameType.worldIndex = 0;
        garage->selectedGameType.trackIndex = 0;
        garage->selectedGameType.gameTypeIndex = static_cast<int>(d);
        garage->selectedMapInfoForGameOver.leaderBoardId = "lb_racepark_1";
        // the controller copied the entry when the scene was built
        race.controller->gameType = garage->selectedGameType;
        // the score reads the stars held before when the player's car comes
        game::EventManager::CarLoaded(engine::GameObject::create("PlayerCar"));
        gom = race.screens->gameOverPanel->getComponent<game::GameOverManager>();
        step();  // the race screen starts (and hides its panels)
    }
    // Seconds left on the Time Challenge clock at the finish: 5 earns three stars on Normal,
    // 3 two, 1 one. With the scene's 30 s of allowances the finish-time line pays 3200.
    void timeLeft(float seconds) { race.timer->setCurrentTime(seconds); }

    engine::services::LocalGameServices* services() {
        return dynamic_cast<engine::services::LocalGameServices*>(engine::services::GameServices::active());
    }
    // Ends the race as the race controller does and runs the results until `seconds` have passed.
    void finishRace(bool success, float seconds = 0.1f) {
        race.screens->ShowGameOverPanel();
        race.summary->BeginGameOverProcess(success);
        gom->BeginGameOverProcess(success);
        run(seconds);
    }
    const game::GameTypeClassForJson record(int k = 0) {
        return game::SaveManager::GetWorldJsonData().wrlds[0].trcks[0].gmtyps[static_cast<std::size_t>(k)];
    }
};

}  // namespace resultstest
