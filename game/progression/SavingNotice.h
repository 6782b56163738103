#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

// A line along the bottom of every screen while the player's progress cannot reach the device
// (read-only or full folder, no room for a new store ...): the player learns it now, not at the
// next start when this run's races are gone. It takes no taps.
class SavingNotice : public engine::Component {
  public:
    static constexpr const char* kCanvas = "SavingNotice";
    static constexpr const char* kLead = "Progress is not being saved: ";
    engine::GameObject* strip = nullptr;
    engine::ui::Text* message = nullptr;
    static constexpr float kRetrySeconds = 5.0f;
    float retryIn = kRetrySeconds;

    void update() override;
    // The notice's canvas, once per run, kept across scenes.
    static SavingNotice* install();
};

}  // namespace game
