#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace game {

// On the checkpoint container: in developer mode, checks when it starts that every checkpoint
// sits just above the road (a ray down its own downward direction hits within 1 m).
class CheckPointListCorrector : public engine::Component {
public:
    int obstacleLayers = engine::Physics::AllLayers;

    // Whether developer mode is on; the developer switches bind it (off by default).
    static std::function<bool()>& debugModeOn();

    void start() override;
};

}  // namespace game
