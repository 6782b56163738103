#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

class SwitchScreensInGame;

// Ends the race once: banner at once, results 1.5 s later.
class RaceManager : public engine::Component {
  public:
    SwitchScreensInGame* switchScreensInGame = nullptr;
    bool isGameOverWorkedOnce = false;
    // Makes the race camera stop following the car; the camera plugs in here.
    std::function<void()> clearCameraTarget;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void RaceFinished(bool success);

  private:
    engine::Routine ShowResults(bool success);
};

}  // namespace game
