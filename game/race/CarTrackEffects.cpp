#include "game/race/CarTrackEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "engine/vehicle/RacingLine.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"

namespace game {

using engine::ParticleSystem;
using engine::vec3;
using engine::vec4;

namespace {
ParticleSystem* emitter(const char* name) {
    auto* o = engine::GameObject::create(name);  // world space, not moved by the car
    auto* ps = o->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->emissionRate = 0;  // emitted by hand where the wheel is
    return ps;
}
}  // namespace

void CarTrackEffects::start() {
    vehicle_ = getComponent<engine::VehicleController>();
    line_ = engine::GameObject::findObjectOfType<engine::RacingLine>();
    if (auto* p = engine::GameObject::findWithTag("Player"))
        player_ = p->getComponent<engine::VehicleController>();

    smoke_ = emitter("Tyre Smoke");
    ParticleSystem::makeTyreSmoke(*smoke_);
    smoke_->emissionRate = 0;
    smoke_->maxParticles = 160;
    smoke_->transform().setRotation(engine::math::euler(-90, 0, 0));  // up

    dust_ = emitter("Dust");
    dust_->blend = ParticleSystem::Blend::Alpha;
    dust_->startLifetime = 1.3f;
    dust_->startSpeed = 1.5f;
    dust_->startSize = 0.6f;
    dust_->endSize = 3.0f;
    dust_->startColor = vec4(0.62f, 0.52f, 0.38f, 0.5f);
    dust_->endColor = vec4(0.7f, 0.62f, 0.5f, 0.0f);
    dust_->coneAngle = 50;
    dust_->drag = 1.2f;
    dust_->gravityModifier = -0.02f;
    dust_->maxParticles = 120;
    dust_->transform().setRotation(engine::math::euler(-90, 0, 0));

    sparks_ = emitter("Sparks");
    sparks_->blend = ParticleSystem::Blend::Additive;
    sparks_->startLifetime = 0.35f;
    sparks_->startSpeed = 7;
    sparks_->speedVariation = 0.6f;
    sparks_->startSize = 0.16f;
    sparks_->endSize = 0.05f;
    sparks_->startColor = vec4(1.0f, 0.85f, 0.4f, 1);
    sparks_->endColor = vec4(1.0f, 0.35f, 0.05f, 0);
    sparks_->coneAngle = 70;
    sparks_->gravityModifier = 1.2f;
    sparks_->maxParticles = 80;
}

void CarTrackEffects::update() {
    if (!vehicle_) return;
    const float dt = engine::Time::deltaTime();
    auto* marks = engine::GameObject::findObjectOfType<engine::SkidMarks>();
    const bool smokeOn = player_ ? player_->smoke : vehicle_->smoke;
    const float kmh = vehicle_->speed();
    vec3 slidePoint(0), dustPoint(0);
    int sliding = 0, offRoad = 0;
    float slip = 0;
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = vehicle_->wheelColliders[i];
        if (!w || !w->isGrounded || kmh < 8) {
            last_[i] = -1;
            continue;
        }
        if (w->slip > slipThreshold) {
            if (marks)
                last_[i] = marks->addSkidMark(w->hitPoint, w->hitNormal, std::min(1.0f, w->slip), last_[i]);
            slidePoint += w->hitPoint;
            slip = std::max(slip, w->slip);
            ++sliding;
        } else {
            last_[i] = -1;
        }
        if (line_ && line_->count() > 1) {
            hint_ = line_->nearest(w->hitPoint, hint_);
            const vec3 c = line_->points[hint_];
            vec3 off = w->hitPoint - c;
            off.y = 0;
            if (glm::length(off) > line_->halfWidths[hint_] + 1.0f) {
                dustPoint += w->hitPoint;
                ++offRoad;
            }
        }
    }
    if (sliding && smokeOn && smoke_) {
        smoke_->transform().setPosition(slidePoint / float(sliding) + vec3(0, 0.2f, 0));
        smokeDebt_ += dt * 40 * std::min(1.0f, slip) * sliding / 2;
        const int n = static_cast<int>(smokeDebt_);
        if (n > 0) smoke_->emit(n);
        smokeDebt_ -= n;
    }
    if (offRoad && dust_ && kmh > 20) {
        dust_->transform().setPosition(dustPoint / float(offRoad) + vec3(0, 0.2f, 0));
        dustDebt_ += dt * std::min(60.0f, kmh * 0.4f) * offRoad / 2;
        const int n = static_cast<int>(dustDebt_);
        if (n > 0) dust_->emit(n);
        dustDebt_ -= n;
    }
}

void CarTrackEffects::onCollisionEnter(const engine::Collision& c) {
    if (!sparks_ || !c.gameObject) return;
    if (c.gameObject->layer == engine::VehicleController::VehicleLayer) return;  // cars dent, walls spark
    const float speed = glm::length(c.relativeVelocity);
    if (speed < minimumSparkSpeed) return;
    sparks_->transform().setPosition(c.point + vec3(0, 0.2f, 0));
    vec3 away = glm::length(c.normal) > 1e-4f ? c.normal : vec3(0, 1, 0);
    sparks_->transform().setRotation(engine::math::lookRotation(glm::normalize(away + vec3(0, 0.6f, 0))));
    sparks_->emit(std::min(60, static_cast<int>(8 + speed * 3)));
}

}  // namespace game
