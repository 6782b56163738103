#pragma once
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class ReflectionProbe;

// The enabled render components, in the order they were enabled. Each joins in its onEnable and
// leaves in its onDisable (as colliders do with the physics world), so the renderer walks these
// lists instead of searching the scene every frame. Templates and inactive objects are never in.
class RenderRegistry {
  public:
    static const std::vector<MeshRenderer*>& renderers();
    static const std::vector<Camera*>& cameras();
    static const std::vector<Light*>& lights();
    static const std::vector<ParticleSystem*>& particleSystems();
    static const std::vector<ReflectionProbe*>& reflectionProbes();

    // called by the components themselves
    static void enabled(MeshRenderer* c);
    static void disabled(MeshRenderer* c);
    static void enabled(Camera* c);
    static void disabled(Camera* c);
    static void enabled(Light* c);
    static void disabled(Light* c);
    static void enabled(ParticleSystem* c);
    static void disabled(ParticleSystem* c);
    static void enabled(ReflectionProbe* c);
    static void disabled(ReflectionProbe* c);
};

}  // namespace engine
