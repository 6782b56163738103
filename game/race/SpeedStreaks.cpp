/*
 * Draws light streaks by rebuilding one mesh each frame from a list of moving points. start()
 * scatters the points and makes a child object with an additive material, so the mesh follows this
 * component's transform. lateUpdate() moves the points towards the camera, sends those that arrive
 * back to the far end, and writes a quad for as many of them as the speed calls for.
 */
#include "game/race/SpeedStreaks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

using engine::vec2;
using engine::vec3;
using engine::vec4;

// The unsigned state wraps on overflow, and 16 of its bits are scaled to 0 to 1, both ends
// included. The fixed seed gives the same sequence each time.
float SpeedStreaks::random01() {
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>((rng_ >> 8) & 0xffff) / 65535.0f;
}

void SpeedStreaks::respawn(Streak& s, bool anywhere) {
    // round the edges of the view, clear of its middle where the car is
    const float a = random01() * 6.2831853f;
    const float r = 2.2f + 2.5f * random01();
    // The radius runs from 2.2 to 4.7 and is stretched sideways into an ellipse. At the start the
    // depths spread from 3 to 33 so the streaks do not arrive together; later ones begin at 33,
    // where their fade is 0.
    s.at = vec3(std::cos(a) * r * 1.6f, std::sin(a) * r * 0.9f + 0.4f, anywhere ? 3 + 30 * random01() : 33);
    s.length = 1.5f + 2.5f * random01();
}

void SpeedStreaks::start() {
    streaks_.resize(std::max(0, count));
    for (auto& s : streaks_) respawn(s, true);
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "Speed Streaks";
    mesh_->subMeshes.resize(1);
    auto* o = engine::GameObject::create("Speed Streaks", &transform());
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = mesh_;
    auto m = std::make_shared<engine::Material>("Speed Streaks", engine::shaders::Additive);
    m->renderQueue = engine::Material::QueueTransparent + 10;
    m->doubleSided = true;
    r->materials = {m};
    r->castShadows = false;
    r->receiveShadows = false;
}

void SpeedStreaks::lateUpdate() {
    if (!mesh_) return;
    const float kmh = car ? car->speed() : 0;
    // With the defaults, 110 km/h gives 0, 165 gives 0.5 and 220 or more gives 1. fullSpeed has to
    // be above startSpeed for this to hold.
    float strength = std::clamp((kmh - startSpeed) / (fullSpeed - startSpeed), 0.0f, 1.0f);
    // Boosting adds half the range, so streaks show even below startSpeed.
    if (car && car->isBoosting()) strength = std::min(1.0f, strength + 0.5f);
    mesh_->positions.clear();
    mesh_->colors.clear();
    mesh_->uvs.clear();
    mesh_->normals.clear();
    auto& idx = mesh_->subMeshes[0].indices;
    idx.clear();
    const float dt = engine::Time::deltaTime();
    // Rounded down: 28 streaks at strength 0.5 show 14.
    const int shown = static_cast<int>(streaks_.size() * strength);
    for (int i = 0; i < static_cast<int>(streaks_.size()); ++i) {
        Streak& s = streaks_[i];
        // Hidden streaks move too, so they are already spread out when the speed brings them in.
        // The floor of 20 gives 30 units a second at rest; 180 km/h is 50 m/s and gives 75.
        s.at.z -= dt * std::max(20.0f, kmh / 3.6f) * 1.5f;
        if (s.at.z < 1.5f) respawn(s, false);
        if (i >= shown) continue;
        const float len = s.length * (0.5f + strength);
        // At right angles to the line from the view's centre, making the quad 0.05 wide. The spawn
        // ellipse keeps x and y from both being 0, which normalize() needs.
        const vec3 side = glm::normalize(vec3(-s.at.y, s.at.x, 0)) * 0.025f;
        // Fades in from 0 at depth 33 to full at 25, so new streaks do not pop up; the peak alpha
        // is 0.35.
        const float fade = std::clamp((33 - s.at.z) / 8, 0.0f, 1.0f) * 0.35f * strength;
        auto base = static_cast<std::uint32_t>(mesh_->positions.size());
        const vec3 far = s.at + vec3(0, 0, len);
        mesh_->positions.insert(mesh_->positions.end(), {s.at - side, s.at + side, far + side, far - side});
        // The far end has alpha 0, so each streak thins out into the distance.
        mesh_->colors.insert(mesh_->colors.end(),
                             {vec4(1, 1, 1, fade), vec4(1, 1, 1, fade), vec4(1, 1, 1, 0), vec4(1, 1, 1, 0)});
        mesh_->uvs.insert(mesh_->uvs.end(), 4, vec2(0.5f));
        mesh_->normals.insert(mesh_->normals.end(), 4, vec3(0, 0, -1));
        // Two triangles share the diagonal from base to base + 2.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    ++mesh_->version;
}

}  // namespace game
