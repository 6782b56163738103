#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

// The race clock and the READY!/3/2/1/GO! count-down. Counts up by default; a Time Challenge
// switches it to counting down from the gate allowances.
class Timer : public engine::Component {
  public:
    float currentTime = 0;
    bool isTimerIncrement = true;
    bool isTimerEnabled = false;
    float timeChallangeFinishTime = 0;
    std::string textTime;
    std::string formatText = "{0:00}:{1:00}:{2:00}";
    engine::ui::Text* myTimer = nullptr;
    engine::ui::Text* preTimerText = nullptr;
    float preTimerDuration = 3;
    int myIntegerPreTimer = 3;
    int myIntegerPreTimerTemp = 4;

    float getCurrentTime() const { return currentTime; }
    void setCurrentTime(float t) { currentTime = t; }
    const std::string& getTimer() const { return textTime; }
    float TimeChallangeFinishTime() const { return timeChallangeFinishTime; }

    void RaceLoaded();
    void RaceFinished(bool success);
    // The clock text for a value in seconds (negative values show as zero).
    static std::string FormatClock(const std::string& format, float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    engine::Routine CountDown();
};

}  // namespace game
