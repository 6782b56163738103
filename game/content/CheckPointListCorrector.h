#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace game::content {

// On the checkpoint container: in developer mode (DebugModeControl's debugModeOn), checks when it starts that
// every checkpoint sits just above the road (a ray down its own downward direction hits within 1 m).
class CheckPointListCorrector : public engine::Component {
  public:
    int obstacleLayers = engine::Physics::AllLayers;

    void start() override;
};

}  // namespace game::content
