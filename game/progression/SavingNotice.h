#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

class RaceScreenLayout;

// A line along the bottom of every screen while the player's progress cannot reach the device
// (read-only or full folder, no room for a new store ...): the player learns it now, not at the
// next start when this run's races are gone. It takes no taps. In a race it keeps to the band
// below the driving controls (their margin from the screen's edge), thinner, so it never covers
// a button, the wheel or the speedometer.
class SavingNotice : public engine::Component {
  public:
    static constexpr const char* kCanvas = "SavingNotice";
    static constexpr const char* kLead = "Progress is not being saved: ";
    engine::GameObject* strip = nullptr;
    engine::ui::Text* message = nullptr;
    static constexpr float kRetrySeconds = 5.0f;
    static constexpr float kHeight = 36;  // canvas units, off the race
    float retryIn = kRetrySeconds;
    engine::WeakRef<RaceScreenLayout> raceLayout;  // the race screen on show, if any

    // The race screen whose controls the strip must leave free (until it goes with its scene).
    void keepClearOf(RaceScreenLayout* layout);

    void update() override;
    // The notice's canvas, once per run, kept across scenes.
    static SavingNotice* install();

  private:
    void place();
};

}  // namespace game
