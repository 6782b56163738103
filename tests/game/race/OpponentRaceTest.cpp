// The two game types raced against AI cars, on the physics-free race scene: the Speed Trap's
// totals, ranking and finish countdown with its list and pop-up, and the AI Race's running order.
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Strings.h"
#include "game/race/AIRaceManager.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/SpeedTrapManager.h"
#include "tests/game/race/RaceTestScene.h"

using game::Difficulty;
using game::EventManager;
using game::GameTypes;

namespace {

class OpponentRace : public racetest::RaceSceneTest {
  protected:
    std::vector<engine::GameObject*> ai;
    engine::GameObject* player = nullptr;
    std::vector<bool> gameOvers;

    void TearDown() override {
        EventManager::OnGameOver.remove(this);
        game::Strings::SetKmOrMphReader(nullptr);
        RaceSceneTest::TearDown();
    }
    // `grid`: where the player, then each AI car, stands on the z axis (all at 0 when empty)
    void start(GameTypes type, int aiCars = 4, std::vector<engine::vec3> grid = {}) {
        buildRace(Difficulty::Normal, racetest::defaultTables(), 3, 10, type);
        EventManager::OnGameOver.remove(this);
        EventManager::OnGameOver.add(this,
                                     std::function<void(bool)>([this](bool ok) { gameOvers.push_back(ok); }));
        ai.clear();
        game::CarOrderMap cars;
        for (int i = 0; i < aiCars; ++i) {
            auto* car = engine::GameObject::create("AI " + std::to_string(i));
            car->tag = "AICar";
            ai.push_back(car);
            cars[car] = 0;
        }
        player = engine::GameObject::create("Player");
        player->tag = "PlayerCar";
        for (std::size_t i = 0; i < grid.size() && i <= ai.size(); ++i)
            (i == 0 ? player : ai[i - 1])->transform().setPosition(grid[i]);
        EventManager::AICarsCreated(player, cars);
    }
    game::SpeedTrapManager* traps() { return race.speedTrapManager; }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (auto* t : race.ui->speedTrapcarRankingTextsList) out.push_back(t->text);
        return out;
    }
    int markedRow() {
        for (std::size_t i = 0; i < race.ui->speedTrapRankToggles.size(); ++i)
            if (race.ui->speedTrapRankToggles[i]->isOn()) return static_cast<int>(i) + 1;
        return 0;
    }
    std::string place() {
        return race.aiRaceManager->rankingText ? race.aiRaceManager->rankingText->text : "";
    }
};

TEST_F(OpponentRace, SpeedTrapTotalsCountEachTrapOnceAndOnlyFurtherAlong) {
    start(GameTypes::SpeedTrap, 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(markedRow(), 2) << "before any trap the player is last";
    EventManager::SpeedTrapEntered(player, 0, 120);
    EventManager::SpeedTrapEntered(player, 1, 150);
    EventManager::SpeedTrapEntered(player, 2, 99);
    EXPECT_EQ(traps()->carsAndSpeedsDict.at(player).speed, 369);
    EventManager::SpeedTrapEntered(player, 1, 300);  // driving back through an earlier trap
    EventManager::SpeedTrapEntered(player, 2, 300);  // the same trap again
    EXPECT_EQ(traps()->carsAndSpeedsDict.at(player).speed, 369);
    // skipping trap 1: trap 2 counts, trap 1 never can
    EventManager::SpeedTrapEntered(ai[0], 0, 100);
    EventManager::SpeedTrapEntered(ai[0], 2, 100);
    EventManager::SpeedTrapEntered(ai[0], 1, 100);
    EXPECT_EQ(traps()->carsAndSpeedsDict.at(ai[0]).speed, 200);
    EXPECT_EQ(rows(), (std::vector<std::string>{"369", "200"}));
    EXPECT_EQ(markedRow(), 1);
    EXPECT_EQ(race.controller->GetPlayerPosition(), 1);
}

TEST_F(OpponentRace, SpeedTrapTiesKeepWhoGotThereFirst) {
    start(GameTypes::SpeedTrap, 2);
    EventManager::SpeedTrapEntered(ai[1], 0, 150);
    EventManager::SpeedTrapEntered(player, 0, 150);  // reaches the same total later
    EXPECT_EQ(traps()->playerCarRanking, 2);
    EXPECT_EQ(traps()->carsAndSpeedsDict.begin()->first, ai[1]);
    EventManager::SpeedTrapEntered(player, 1, 1);
    EXPECT_EQ(traps()->playerCarRanking, 1);
    EventManager::SpeedTrapEntered(ai[1], 1, 1);  // level again: the player had it first
    EXPECT_EQ(traps()->playerCarRanking, 1);
    EXPECT_EQ(race.controller->GetStarsForCurrentScore(), 3);
}

TEST_F(OpponentRace, PassSpeedPopsUpForThePlayerOnlyInTheChosenUnit) {
    int miles = 0;
    game::Strings::SetKmOrMphReader([&miles] { return miles; });
    start(GameTypes::SpeedTrap, 1);
    auto* group = race.ui->passSpeedTextCanvasGroup;
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->gameObject().activeSelf());
    EventManager::SpeedTrapEntered(ai[0], 0, 250);
    EXPECT_FALSE(group->gameObject().activeSelf()) << "an AI car's pass shows nothing";
    EventManager::SpeedTrapEntered(player, 0, 201);
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_EQ(race.ui->passSpeedText->text, "201");
    EXPECT_EQ(rows(), (std::vector<std::string>{"250", "201"}));
    // to mph: the rows convert in place, later pops show mph
    miles = 1;
    EventManager::KmhOrMph();
    EXPECT_EQ(rows(), (std::vector<std::string>{"155", "125"}));
    EXPECT_EQ(race.ui->passSpeedKPHText->text, "MPH");
    EventManager::SpeedTrapEntered(player, 1, 201);
    EXPECT_EQ(race.ui->passSpeedText->text, "125");
    miles = 0;
    EventManager::KmhOrMph();
    EXPECT_EQ(rows()[0], "402");
    EXPECT_EQ(rows()[1], "250");
    // the pop-up fades out by itself
    run(1.5f);
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_FALSE(race.ui->isPassSpeedAnimating);
}

TEST_F(OpponentRace, FirstAIFinishStartsTenSecondsThePlayerMustBeat) {
    struct Case {
        float playerFinishesAfter;  // seconds after the first AI car, < 0: never
        std::vector<bool> gameOvers;
    } cases[] = {{5.0f, {true}}, {-1.0f, {false}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.playerFinishesAfter);
        gameOvers.clear();
        start(GameTypes::SpeedTrap);
        EventManager::AICarFinishedRace();
        step(1, 0.25f);
        EXPECT_EQ(race.ui->countdownText->text, "00:09:75");
        EventManager::AICarFinishedRace();  // a second finisher does not restart it
        if (c.playerFinishesAfter > 0) {
            run(c.playerFinishesAfter);
            EventManager::GameOver(true);
        }
        run(12);
        EXPECT_EQ(gameOvers, c.gameOvers);
    }
}

TEST_F(OpponentRace, AIRacePlacesFollowTheCheckpointsWithStableTies) {
    start(GameTypes::AIRace);
    EXPECT_EQ(place(), "5/5");
    EventManager::CheckPointEntered(player, 1);
    EXPECT_EQ(place(), "1/5");
    EventManager::CheckPointEntered(ai[2], 1);  // same checkpoint, later: stays behind
    EXPECT_EQ(place(), "1/5");
    EventManager::CheckPointEntered(ai[3], 2);  // further along: passes
    EXPECT_EQ(place(), "2/5");
    EventManager::CheckPointEntered(player, 0);  // back through an earlier one: drops back
    EXPECT_EQ(place(), "3/5");
    EXPECT_EQ(race.controller->GetPlayerPosition(), 3);
    EXPECT_EQ(race.controller->GetStarsForCurrentScore(), 1);
    EventManager::CheckPointEntered(player, 3);
    EXPECT_EQ(race.controller->GetStarsForCurrentScore(), 3);
}

// The grid before checkpoint 0 (at z = 0): the player on pole, the AI cars in pairs behind.
TEST_F(OpponentRace, AIRaceStartsInTheGridOrderAndCheckpointZeroGoesToWhoGetsThereFirst) {
    start(GameTypes::AIRace, 4,
          {{0, 0, -75}, {-3.5f, 0, -85}, {3.5f, 0, -85}, {-3.5f, 0, -98}, {3.5f, 0, -98}});
    EXPECT_EQ(place(), "1/5") << "on pole from the first frame";
    EXPECT_EQ(race.controller->GetPlayerPosition(), 1);
    EXPECT_EQ(race.aiRaceManager->carRanking.begin()->first, player);
    // an AI car that got past before the first checkpoint leads once it enters it
    EventManager::CheckPointEntered(ai[3], 0);
    EXPECT_EQ(place(), "2/5");
    EventManager::CheckPointEntered(player, 0);  // the same checkpoint later: behind it
    EXPECT_EQ(place(), "2/5");
    EventManager::CheckPointEntered(ai[0], 0);
    EXPECT_EQ(place(), "2/5");
    EventManager::CheckPointEntered(player, 1);
    EXPECT_EQ(place(), "1/5");
}

TEST_F(OpponentRace, AFinishedCarKeepsItsPlaceRollingOnRoundTheLoop) {
    start(GameTypes::AIRace);
    EventManager::CheckPointEntered(ai[0], 9);  // the finish (10 checkpoints)
    EventManager::CheckPointEntered(player, 8);
    EventManager::CheckPointEntered(ai[0], 0);  // braking to a stop past the line
    EXPECT_EQ(place(), "2/5");
    EventManager::CheckPointEntered(player, 9);
    EXPECT_EQ(race.controller->GetPlayerPosition(), 2);
}

}  // namespace
