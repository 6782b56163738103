#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A light source. The sun is a Directional light shining along its transform's forward (+Z).
class Light : public Component {
  public:
    enum class Type { Directional, Point, Spot };
    enum class Shadows { None, Hard, Soft };

    Type type = Type::Directional;
    vec4 color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // degrees, spot lights
    Shadows shadows = Shadows::None;
    float shadowStrength = 0.6f;  // 0 no darkening .. 1 black

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
