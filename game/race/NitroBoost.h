#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class VehicleController;
namespace ui {
class Image;
class Slider;
}  // namespace ui
}  // namespace engine

namespace game {

class NitroEffect;

// The car's nitro tank: the boost control drains it, it refills after a pause, and air time
// refills it fast without the pause. Lives on an object inside the car (player and AI alike);
// the car's vehicle controller only boosts while the tank lets it (`nitroAvailable`).
class NitroBoost : public engine::Component {
  public:
    NitroBoost() = default;
    // a copy (Instantiate) takes the design values; links and subscriptions are its own
    NitroBoost(const NitroBoost& o);

    bool showsBar = true;  // the player's tank drives the race screen's bar; an AI car's does not
    float maxValue = 50;
    float refillValue = 2;
    float consumeValue = 25;
    float secondsBeforeNitroRefill = 5;

    float currentNitroValue = 0;
    float airTimeMultiplier = 0;
    bool isNitroActive = false;
    bool isRefilling = false;
    float timeCounter = 0;

    // Links, found at start when not set: the dashboard's nitro slider and its fill image.
    engine::ui::Slider* nitroSlider = nullptr;
    engine::ui::Image* nitroFillImage = nullptr;
    engine::VehicleController* controller = nullptr;
    NitroEffect* nitroEffect = nullptr;

    // What the race report shows: the tank sampled every `sampleInterval` seconds of race time
    // (time, content), the fuel burnt, and the seconds boosted.
    float sampleInterval = 0.5f;
    std::vector<std::pair<float, float>> tankSeries;
    float nitroUsed = 0;
    float secondsBoosted = 0;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void NitroBottonDown();
    void NitroButtonUp();
    bool isNitroAvailable() const { return currentNitroValue > 0; }
    float AirTimeBonus() const { return airTimeBonus; }
    void AirTimeBonus(float v);

  private:
    void refill(float dt);
    void showTank();
    void sample(float dt);
    float airTimeBonus = 0;
    float sampleClock_ = 0, sinceSample_ = 0;
    engine::Signal<>::Subscription down_, up_;
};

}  // namespace game
