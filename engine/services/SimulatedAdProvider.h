#pragma once
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/Advertising.h"

namespace engine::services {

// Stands in for an advertising service: an advertisement is a full-screen panel ("AdCanvas") that
// counts down `showSeconds` of real time and completes, or is skipped by its close button. Chosen
// placements can fail to load or to show, and initialisation can fail, to try the game's other paths.
class SimulatedAdProvider : public AdProvider {
  public:
    float showSeconds = 3.0f;
    std::set<std::string> failToLoad;
    // Placements that load but fail when asked to show (the video cannot start).
    std::set<std::string> failToShow;
    bool failInitialization = false;

    bool isSupported() const override { return true; }
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode, AdsInitializationListener* init,
                    AdsLoadListener* loads) override;
    void show(const std::string& placement, AdsShowListener* show) override;
    void forget(const void* listener) override;

    // The panel of the advertisement on show, or null.
    GameObject* showing() const { return panel_; }
    // What the close button does.
    void closeEarly();
    // Moves the countdown on; the Net subsystem's hook calls it every frame.
    void update(float unscaledDt);

  private:
    void end(ShowCompletionState state);
    bool initialized_ = false;
    AdsLoadListener* loads_ = nullptr;
    AdsShowListener* current_ = nullptr;
    std::string placement_;
    GameObject* panel_ = nullptr;
    float left_ = 0;
};

}  // namespace engine::services
