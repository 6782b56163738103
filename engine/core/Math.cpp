/*
 * Reads Euler degrees, or yaw alone, back from a quaternion through its rotation matrix, wrapping
 * each angle into [0, 360).
 */
#include "engine/core/Math.h"

namespace engine::math {

namespace {
float wrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle such as -0.00001 rounds to exactly 360 in the addition above, so
    // values this close to a full turn become 0.
    if (deg >= 359.9999f) deg = 0.0f;
    return deg;
}
}  // namespace

vec3 toEuler(const quat& qIn) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; column-major: m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // gimbal lock: fold roll into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(x * Rad2Deg), wrapDegrees(y * Rad2Deg), wrapDegrees(z * Rad2Deg)};
}

float yawOf(const quat& qIn) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float y = std::abs(sx) < 0.99999f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    return wrapDegrees(y * Rad2Deg);
}

}  // namespace engine::math
