#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/core/GameType.h"

namespace engine {
class Scene;
}

namespace game {

class WorldContainer;

// The game's one point for usage reports: other parts call its hooks at the moments worth
// reporting; each hook writes one line to the local analytics log (AnalyticsLog) and nothing is
// sent anywhere. After a race scene loads it reports the player car's set-up.
class GoogleAnalyticsScene : public engine::Component {
  public:
    static inline GoogleAnalyticsScene* instance = nullptr;
    WorldContainer* worldContainer = nullptr;
    engine::GameObject* selectedCar = nullptr;
    float carReportPause = 1.0f;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;

    void SpentCoinsEvent(int value);
    void EarnedCoinsEvent(int value);
    void LevelUpEvent(int value);
    void LogLeftApplication(const std::string& value);
    void LogCarEvent(const std::string& category, const std::string& carName, const std::string& value);
    void HandleFailComplete(const std::string& worldName, const std::string& trackName, const std::string& gameType,
                            int metricInt);
    void HandleRaceStart();
    void HandleRaceFinishAction_Quest(int star, bool cleanRace, const GameType& gmtype);
    void HandleReplayFromPause();

    // "AIRace / Hard" for the race being played.
    static std::string RaceLabel(const GameType& entry);
    static void ResetStatics();

  private:
    void sceneLoaded(engine::Scene& scene);
    engine::Routine carReport();
    engine::Signal<engine::Scene&>::Subscription sceneLoaded_;
};

// A described event written to the log: "Event: <category> <action> <label> <longt>".
class GAEventTracker : public engine::Component {
  public:
    std::string category, action, label;
    long long longt = 0;
    void TrackEvent();
    void setLabel(const std::string& carName) { label = carName; }
};

}  // namespace game
