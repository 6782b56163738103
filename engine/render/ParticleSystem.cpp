/*
 * Simulates particles on the CPU. Each update ages, moves and compacts the live particles, then
 * advances the play clock and turns the emission rate into whole spawns. Emission and simulation
 * are separate: particles already alive keep moving after emission stops, until their lifetime
 * runs out. The registry lists the system only while it is enabled.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void ParticleSystem::awake() {
    rng_ = randomSeed ? randomSeed : 1;
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::onEnable() {
    RenderRegistry::enabled(this);
}

void ParticleSystem::onDisable() {
    RenderRegistry::disabled(this);
    // an inactive effect shows nothing when it comes back
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    // Calling this while already playing changes nothing, so repeated calls do not restart the
    // delay. After stop() it starts the clock anew.
    if (!playing_) {
        playing_ = true;
        sincePlay_ = 0;
        emitDebt_ = 0;
    }
}

void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

bool ParticleSystem::isEmitting() const {
    if (!playing_ || sincePlay_ < startDelay) return false;
    // With startDelay 1 and duration 5, a non-looping system emits from second 1 up to, but not
    // including, second 6.
    return looping || sincePlay_ - startDelay < duration;
}

float ParticleSystem::random01() {
    // xorshift: cheap and the same on every platform
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits over 2^24 give a value from 0 up to but never reaching 1.
    return (rng_ & 0xFFFFFF) / float(0x1000000);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Xorshift stays at zero forever once its state is zero, so emit() before awake() must seed it
    // here.
    if (rng_ == 0) rng_ = randomSeed ? randomSeed : 1;
    Particle p;
    float yaw = random01() * 360.0f;
    // The square root spreads particles evenly over the cone's cross-section instead of crowding
    // its axis: a draw of 0.25 with coneAngle 10 tilts by 5 degrees.
    float off = coneAngle * std::sqrt(random01());
    // the cone opens around +Z: tilt forward by `off`, then spin the tilt about the forward axis
    vec3 local = glm::angleAxis(yaw * math::Deg2Rad, math::forward) *
                 (glm::angleAxis(off * math::Deg2Rad, math::right) * math::forward);
    float speed = startSpeed * (1.0f + speedVariation * (random01() * 2 - 1));
    p.lifetime = startLifetime * (0.8f + 0.4f * random01());
    p.size = startSize;
    p.rotation = random01() * 360.0f;
    if (simulationSpace == Space::World) {
        p.position = transform().position();
        p.velocity = transform().rotation() * local * speed;
    } else {
        p.velocity = local * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // age and move what is alive
    const vec3 gravity = vec3(0, -9.81f, 0) * gravityModifier;
    // Clamped at zero because a long step would otherwise reverse the motion: drag 0.8 with dt 2
    // would give -0.6.
    const float dragFactor = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    std::size_t w = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.size = startSize + (endSize - startSize) * t;
        // Survivors slide down over the dead, keeping their order; w never passes i, so no unread
        // particle is overwritten.
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (!playing_) return;
    sincePlay_ += dt;
    if (isEmitting()) {
        // The fraction carries over between steps: 30 per second at 1/60 s owes 0.5 a step, so one
        // particle spawns every second step.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        emit(n);
    } else if (!looping && sincePlay_ - startDelay >= duration) {
        playing_ = false;
    }
}

vec4 ParticleSystem::colorOf(const Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    float t = p.lifetime > 0 ? math::clamp01(p.age / p.lifetime) : 1.0f;
    return startColor + (endColor - startColor) * t;
}

// Sets only the fields below; others, such as drag, keep their values.
void ParticleSystem::makeNitroFlame(ParticleSystem& ps) {
    ps.blend = Blend::Additive;
    ps.emissionRate = 90;
    ps.startLifetime = 0.18f;
    ps.startSpeed = 9;
    ps.speedVariation = 0.25f;
    ps.startSize = 0.22f;
    ps.endSize = 0.05f;
    ps.startColor = vec4(0.55f, 0.75f, 1.0f, 1.0f);
    ps.endColor = vec4(1.0f, 0.45f, 0.1f, 0.0f);
    ps.coneAngle = 6;
    ps.gravityModifier = 0;
    ps.maxParticles = 60;
    ps.simulationSpace = Space::Local;
    ps.texture = "Particle/Soft";
}

void ParticleSystem::makeTyreSmoke(ParticleSystem& ps) {
    ps.blend = Blend::Alpha;
    ps.emissionRate = 25;
    ps.startLifetime = 1.6f;
    ps.startSpeed = 0.8f;
    ps.speedVariation = 0.5f;
    ps.startSize = 0.4f;
    ps.endSize = 2.2f;
    ps.startColor = vec4(0.85f, 0.85f, 0.85f, 0.45f);
    ps.endColor = vec4(0.9f, 0.9f, 0.9f, 0.0f);
    ps.coneAngle = 60;
    ps.gravityModifier = -0.05f;  // drifts up
    ps.drag = 0.8f;
    ps.maxParticles = 120;
    ps.simulationSpace = Space::World;
    ps.texture = "Particle/Soft";
}

}  // namespace engine
