#pragma once
// Engine maths on glm. Conventions: Y up, +Z forward, +X right; angles in degrees at the API.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace math {
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline const vec3 up{0, 1, 0};
inline const vec3 forward{0, 0, 1};
inline const vec3 right{1, 0, 0};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline vec3 lerp(const vec3& a, const vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

// Rotation applied z, then x, then y (roll, pitch, yaw), the order the game's design data uses.
inline quat euler(float xDeg, float yDeg, float zDeg) {
    return glm::angleAxis(yDeg * Deg2Rad, up) * glm::angleAxis(xDeg * Deg2Rad, right) *
           glm::angleAxis(zDeg * Deg2Rad, forward);
}
inline quat euler(const vec3& e) {
    return euler(e.x, e.y, e.z);
}
// Inverse of euler(); each angle in [0, 360).
vec3 toEuler(const quat& q);
// toEuler(q).y alone, to the bit, without the other two angles (map arrows turn every frame).
float yawOf(const quat& q);
inline quat lookRotation(const vec3& fwd, const vec3& upDir = up) {
    vec3 f = glm::normalize(fwd);
    vec3 r = glm::cross(upDir, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(vec3(1, 0, 0), f);
    r = glm::normalize(r);
    vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}
inline float angleBetween(const vec3& a, const vec3& b) {
    float d = glm::length(a) * glm::length(b);
    if (d < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Rad2Deg;
}
inline float signedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    float a = angleBetween(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}
}  // namespace math
}  // namespace engine
