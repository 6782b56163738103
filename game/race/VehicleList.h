#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The scene's car templates, indexed like the garage's car list (on the object "VehicleList").
class VehicleList : public engine::Component {
  public:
    std::vector<engine::GameObject*> vehicleList;
};

}  // namespace game
