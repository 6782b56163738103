#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

// Lengthens a camera's view distance in the scenes that need it (long open views).
class CameraClipOverride : public engine::Component {
  public:
    engine::Camera* camera = nullptr;  // this object's camera when not set
    float farPlane = 2500.0f;
    std::vector<std::string> scenesToOverride;

    void awake() override;
    void start() override;
};

}  // namespace game
