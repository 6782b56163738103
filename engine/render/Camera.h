#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, 1};
    vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// A view into the scene. Cameras draw in order of `depth` (lowest first); a later camera with
// clearFlags Depth draws over the earlier ones.
class Camera : public Component {
  public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;
    // Normalised viewport on the screen: x, y (from the bottom-left), width, height.
    vec4 rect{0, 0, 1, 1};

    // The camera tagged "MainCamera" (active and enabled), else the enabled camera of lowest depth.
    static Camera* main();
    // Enabled cameras of the loaded scenes, sorted by depth.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
    // Screen points are in pixels with the origin at the top-left (as input and UI use them);
    // z of the result is the distance in front of the camera (negative behind it).
    vec3 worldToScreenPoint(const vec3& world) const;
    Ray screenPointToRay(const vec2& screen) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
