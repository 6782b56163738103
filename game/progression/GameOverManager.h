#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/Bonuses.h"
#include "game/core/FromTo.h"
#include "game/core/GameType.h"
#include "game/core/OrderedMap.h"
#include "game/race/ResultsFlow.h"
#include "game/race/ScoreManager.h"
#include "game/progression/RaceProgress.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace game {

class GameTypeInGameController;
class RaceOutcomeRecorder;
class LevelSystem;
class StarManager;
class TextCounterAnimation;
class ScoreDetailContentClass;
class DoubleCoinGameover;

// Drives the results screen: lists the bonus lines while the total counts up, records the best
// score and stars, turns the score into XP and coins, runs the XP rings and the coin count,
// writes the profile, posts to the leaderboards and raises the race-finish quest event.
class GameOverManager : public ResultsFlow {
  public:
    static constexpr float scoreToXPRate = RaceEarnings::scoreToXPRate;
    static constexpr float scoreToGoldRate = RaceEarnings::scoreToGoldRate;

    float finishTime = 0;
    OrderedMap<BonusScores, BonusScoreAttributes> bonusScores;
    std::int32_t totalScore = 0;
    std::int32_t starsEarned = 0;
    bool isCleanRace = false;
    std::int32_t scoreBasedEarnedXP = 0, multiplierBasedEarnedXP = 0, totalEarnedXP = 0;
    std::int32_t scoreBasedEarnedGold = 0, multiplierBasedEarnedGold = 0, totalEarnedCoins = 0;
    std::vector<std::int32_t> coinDetails;
    std::map<int, std::vector<FromTo>> fromToArrayDict;
    std::vector<ScoreDetailContentClass*> scoreDetailContentList;
    float totalScoreForTextAnimations = 0;
    bool isBonusAnimationsSkipped = false;
    Bonuses totalBonuses;

    // The screen (all optional; headless the rules run without them).
    engine::ui::Text* totalScoreText = nullptr;
    engine::ui::Text* rankText = nullptr;
    engine::ui::Text* finishTimeText = nullptr;
    engine::ui::Text* gameTypeNameText = nullptr;
    engine::ui::Text* difficultyText = nullptr;
    engine::ui::Text* worldText = nullptr;
    engine::ui::Text* trackText = nullptr;
    engine::ui::Image* gameTypeIcon = nullptr;
    engine::ui::Image* gameTypeBackground = nullptr;
    engine::ui::Image* trackMap = nullptr;
    engine::GameObject* rowTemplate = nullptr;
    engine::GameObject* rowParent = nullptr;
    StarManager* starManager = nullptr;
    TextCounterAnimation* totalCoinCounter = nullptr;
    std::vector<TextCounterAnimation*> coinLineCounters;  // 0: from the score, 1: from the bonus
    engine::GameObject* homeAndReplayButtons = nullptr;
    engine::GameObject* skipButton = nullptr;
    engine::GameObject* raceDetailsButton = nullptr;
    engine::GameObject* raceDetailsPopup = nullptr;
    engine::ui::Text* raceDetailsText = nullptr;
    engine::GameObject* xpAndGoldPanel = nullptr;
    DoubleCoinGameover* doubleCoinGameover = nullptr;
    float moveUpTime = 0.5f;  // "ScoreXpGold_MoveUp", at whose end the XP phase starts

    ScoreManager* scoreManager = nullptr;
    RaceOutcomeRecorder* recorder = nullptr;  // the race's outcome, counted once for everyone
    GameTypeInGameController* gameTypeInGameController = nullptr;
    LevelSystem* levelSystem = nullptr;

    // What this results screen did, for the report.
    RaceProgress progress;
    bool isXPPhaseStarted = false;
    bool isCoinPhaseStarted = false;
    bool isCoinPhaseEnded = false;

    std::int32_t TotalEarnedCoins() const { return totalEarnedCoins; }

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;

    void BeginGameOverProcess(bool isGameFinishedSuccessfully) override;
    // Buttons
    void SkipBonusScoresAnimations();
    void ActivateDetailsPanel();
    void CloseDetailsPanel();
    // The results animation's event at the end of "ScoreXpGold_MoveUp"
    void StartXpAnimations();
    // Pays the race's coins again (a watched rewarded advertisement) and counts them up.
    void GiveX2Coins();

    void ShowTotalScore(float value);
    void BonusCounterSound(bool on);

    // Handlers
    void BonusScoreContentAnimationEnded();
    void SkipGameOverBonusScoresAnimations();
    void XPCircleAnimationsEnded();

    static GameOverManager* current();

  private:
    void postBestTime();
    void makeRows();
    void saveScoresToJson();
    void xpAndCoins();
    void rowsFinished();
    engine::Routine writeToProfile();
    engine::Routine moveUp();
    engine::Routine coinPhase();
    engine::Routine doubledCoins();
    GameType raced() const;
    bool success_ = false;
    bool begun_ = false;
};

}  // namespace game
