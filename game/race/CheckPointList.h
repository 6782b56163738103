#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

// The track's checkpoints in driving order: the active children of the object tagged
// "CheckPointList". The last one is the finish line.
class CheckPointList : public engine::Component {
  public:
    std::vector<engine::Transform*> checkPointArray;
    const std::vector<engine::Transform*>& CheckPointArray() const { return checkPointArray; }
    void awake() override;
};

// Puts every direct child of a trigger container on the layer ray casts ignore.
class DrawCheckPoint : public engine::Component {
  public:
    void awake() override;
};

}  // namespace game
