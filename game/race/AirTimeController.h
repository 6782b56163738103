#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/RaceOutcome.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace game {

class AirTimeDetector;
class NitroBoost;
class ScoreManager;

// Shows the seconds of a flight ("+1.25"") over the race screen, refills the tank while flying
// and credits the flight to the score 2.3 s after landing (flights within those 2 s add up; a
// crashed flight credits nothing). One per track scene; counts only after GO!.
class AirTimeController : public engine::Component {
  public:
    engine::ui::Text* airTimeMsText = nullptr;  // "AirTimeMS"; its parent is the panel
    engine::GameObject* airTimeGO = nullptr;
    engine::vec4 greenColor{0.3f, 1, 0.35f, 1}, redColor{1, 0.25f, 0.2f, 1};
    float totalAirTime = 0;
    bool isCarInTheAir = false;
    bool isCarInTheAirOver1Second = false;
    bool isCarCrashed = false;
    bool carLoaded = false, raceStarted = false;
    float fadeTime = 0.3f;

    ScoreManager* scoreManager = nullptr;
    AirTimeDetector* detector = nullptr;
    NitroBoost* nitroBoost = nullptr;
    engine::GameObject* car = nullptr;

    // Every flight since GO!, for the race report.
    std::vector<RaceAirJump> jumps;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void CarLoaded(engine::GameObject* car);
    void RaceStarted();
    void BonusScoreAnimationStarted(int);
    void StopFade();
    void SetAirText();
    void DealWithAirTimeScore();
    bool fadeRunning() const { return fading_; }

  private:
    void setAlpha(float a);
    void runFade(float dt);
    bool fading_ = false;
    float fadeWait_ = 0, fadeT_ = 0;
    float flightCounted_ = 0;  // of totalAirTime, the share of the flight in the air now
    std::size_t firstUncredited_ = 0;
};

}  // namespace game
