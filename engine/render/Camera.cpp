/*
 * Keeps enabled cameras in the RenderRegistry and converts between world and screen positions.
 * Screen points have y running down from the top, while rect holds fractions of the screen
 * measured from the bottom left, so both conversions flip y.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// With several tagged cameras the one of lowest depth wins; with none tagged, the lowest depth
// overall. Null when no camera is registered.
Camera* Camera::main() {
    auto cams = allCameras();
    for (auto* c : cams)
        if (c->compareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::onEnable() {
    RenderRegistry::enabled(this);
}
void Camera::onDisable() {
    RenderRegistry::disabled(this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cams = RenderRegistry::cameras();
    // Sorts a copy, leaving the registry's order alone; cameras of equal depth keep that order.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

float Camera::aspect() const {
    float w = Screen::width() * rect.z, h = Screen::height() * rect.w;
    return h > 0 ? w / h : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView * math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // GL view space (+X right, +Y up, -Z forward) from the engine's left-handed +Z-forward frame
    const auto& t = transform();
    glm::mat4 rot = glm::mat4_cast(glm::inverse(t.rotation()));
    glm::mat4 view = rot * glm::translate(glm::mat4(1), -t.position());
    // Negating z turns a point 5 units ahead into view z -5, which is why worldToScreenPoint
    // returns -v.z as the distance.
    return glm::scale(glm::mat4(1), vec3(1, 1, -1)) * view;
}

vec3 Camera::worldToScreenPoint(const vec3& world) const {
    vec4 v = worldToCameraMatrix() * vec4(world, 1);
    vec4 clip = projectionMatrix() * v;
    // Avoids dividing by zero for points level with the camera. Points behind it still give x and
    // y, so check for a negative z.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    vec2 ndc(clip.x / w, clip.y / w);
    float sw = Screen::width() * rect.z, sh = Screen::height() * rect.w;
    float x = Screen::width() * rect.x + (ndc.x * 0.5f + 0.5f) * sw;
    float yUp = Screen::height() * rect.y + (ndc.y * 0.5f + 0.5f) * sh;
    return vec3(x, Screen::height() - yUp, -v.z);
}

Ray Camera::screenPointToRay(const vec2& screen) const {
    float sw = Screen::width() * rect.z, sh = Screen::height() * rect.w;
    float yUp = Screen::height() - screen.y;
    vec2 ndc(((screen.x - Screen::width() * rect.x) / sw) * 2 - 1,
             ((yUp - Screen::height() * rect.y) / sh) * 2 - 1);
    float tanHalf = std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    // The field of view is vertical, so x alone is widened by the aspect. At 90 degrees and near
    // plane 0.3, the top centre gives (0, 0.3, 0.3), where the ray starts.
    vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    const auto& t = transform();
    vec3 onNear = t.rotation() * (local * nearClipPlane);
    return Ray{t.position() + onNear, glm::normalize(onNear)};
}

}  // namespace engine
