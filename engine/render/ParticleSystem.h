#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A simple particle emitter simulated on the CPU (so it behaves the same headless) and drawn by
// the backend as camera-facing quads. Particles leave along the object's forward axis inside a
// cone; colour and size blend from start to end over each particle's life.
class ParticleSystem : public Component {
  public:
    enum class Blend { Additive, Alpha };
    enum class Space { World, Local };

    struct Particle {
        vec3 position{0};
        vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;  // degrees about the view axis
    };

    // Design-time fields
    bool playOnAwake = false;
    bool looping = true;
    float duration = 5.0f;       // seconds of emission for a non-looping system
    float startDelay = 0.0f;     // seconds between play() and the first particle
    float emissionRate = 30.0f;  // particles per second while emitting
    float startLifetime = 0.6f;
    float startSpeed = 4.0f;
    float speedVariation = 0.2f;  // +- fraction
    float startSize = 0.3f;
    float endSize = 0.8f;
    vec4 startColor{1, 1, 1, 1};
    vec4 endColor{1, 1, 1, 0};
    float coneAngle = 10.0f;  // degrees off the forward axis
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // per second
    int maxParticles = 200;
    Blend blend = Blend::Alpha;
    Space simulationSpace = Space::World;
    std::string texture = "Particle/Soft";  // a TextureStore name; the soft dot is built in
    std::uint32_t randomSeed = 1;

    void play();
    void stop();   // stops emitting; live particles fade out
    void clear();  // drops live particles
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour of a particle at its current age.
    vec4 colorOf(const Particle& p) const;

    // Ready-made looks.
    static void makeNitroFlame(ParticleSystem& ps);
    static void makeTyreSmoke(ParticleSystem& ps);

    // Advances the simulation by dt seconds (update() calls it with the frame time).
    void simulate(float dt);

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float sincePlay_ = 0;
    float emitDebt_ = 0;
    std::uint32_t rng_ = 0;
    float random01();
    void spawn();
};

}  // namespace engine
