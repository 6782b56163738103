#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/core/OrderedMap.h"

namespace game {

class Timer;
class GameTypeInGameController;

// One bonus line of a race result.
struct BonusScoreAttributes {
    BonusScoreAttributes(std::string h = {}, std::string i = {})
        : header(std::move(h)), image(std::move(i)) {}
    std::string header;
    std::string image;
    int score() const { return score_; }
    void score(int s) { score_ = s; }

  private:
    int score_ = 0;
};

// Works out the bonus lines of a race (finish, finish time, runaway winner, air time, new stars,
// no crash, near miss); their sum is the race score.
class ScoreManager : public engine::Component {
  public:
    int raceFinishScore = 7000;
    int finishTimeScorePerSecond = 400;
    int runawayWinnerScorePerGate = 600;
    int airTimeScorePerSecond = 480;
    int noCrashScoreOnSuccess = 2200;
    std::map<int, int> starScore{{0, 0}, {1, 1200}, {2, 2400}, {3, 3600}};

    BonusScoreAttributes raceFinishBonusAttributes{"RACE FINISH", "raceFinish"};
    BonusScoreAttributes finishTimeBonusAttributes{"FINISH TIME", "finishTime"};
    BonusScoreAttributes runAwayWinnerBonusAttributes{"RUNAWAY WINNER", "runawayWinner"};
    BonusScoreAttributes airTimeBonusAttributes{"AIR TIME", "airTime"};
    BonusScoreAttributes starBonusAttributes{"NEW STARS", "star"};
    BonusScoreAttributes noCrashBonusAttributes{"NO CRASH", "noCrash"};
    BonusScoreAttributes nearMissBonusAttributes{"NEAR MISS", "nearMiss"};
    OrderedMap<BonusScores, BonusScoreAttributes> bonusScores;

    float airTimeTotal = 0;
    int gateDifferenceOfPlayerToSecondOpponent = 0;
    float totalAverageTrackFinishTime = 0;
    float finishTime = 0;
    int star = 0;
    bool noCrash = true;
    int nearMissCount = 0;
    int worldIndex = 0, trackIndex = 0, gameTypeIndex = 0;
    // Stars saved on this entry before the race.
    int savedStars = 0;

    Timer* timer = nullptr;
    GameTypeInGameController* gameTypeInGameController = nullptr;
    engine::GameObject* playerCar = nullptr;

    // The saved stars of an entry (world, track, game type); the world progress records plug in
    // here. Without one the stars the menu copied into the selected entry count.
    static std::function<int(int, int, int)> savedStarsReader;

    int RunawayWinnerScorePerGate() const { return runawayWinnerScorePerGate; }
    float AirTimeTotal() const { return airTimeTotal; }
    void AirTimeTotal(float add) { airTimeTotal += add; }
    int Star() const { return star; }
    bool NoCrash() const { return noCrash; }
    int NearMissCount() const { return nearMissCount; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void CarLoaded(engine::GameObject* car);
    void Crashed(engine::GameObject* car);
    void LoadNewRaceInfos();
    const OrderedMap<BonusScores, BonusScoreAttributes>& CalculateTotalScore(bool success);
    int TotalScore() const;
};

}  // namespace game
