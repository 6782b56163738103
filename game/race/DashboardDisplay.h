#pragma once
#include "engine/core/Component.h"

namespace engine {
class VehicleController;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

// The speedometer: speed in the player's unit, gear, and the ABS/ESP/park/headlight lamps,
// refreshed every 0.04 s.
class DashboardDisplay : public engine::Component {
  public:
    engine::ui::Text* KMHLabel = nullptr;
    engine::ui::Text* GearLabel = nullptr;
    engine::ui::Text* KMHOrMphHeader = nullptr;
    engine::ui::Image* ABS = nullptr;
    engine::ui::Image* ESP = nullptr;
    engine::ui::Image* Park = nullptr;
    engine::ui::Image* Headlights = nullptr;
    // The round speedometer: a radial fill that follows the shown speed up to speedRingTopSpeed.
    engine::ui::Image* speedRing = nullptr;
    float speedRingTopSpeed = 240;
    engine::VehicleController* controller = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void ChangeKmhOrMph();
    void Refresh();
    // "N", "R" or the gear number from 1.
    static const char* GearText(bool neutral, int gear, char* buffer);

  private:
    engine::Routine RefreshLoop();
    engine::RoutineId loop_;
};

}  // namespace game
