/*
 * Keeps one process-wide list per render component type, and the argument's type picks the list to
 * join or leave. The lists hold plain pointers and own nothing, so a component must leave before
 * it is destroyed.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {
namespace {
struct Lists {
    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particles;
    std::vector<ReflectionProbe*> probes;
};
Lists& lists() {
    // Built on first use, so it is ready whenever the first component enables itself.
    static Lists l;
    return l;
}
template <class T>
void join(std::vector<T*>& list, T* c) {
    // onEnable and onDisable come in pairs, so a component is never in twice
    list.push_back(c);
}
template <class T>
void leave(std::vector<T*>& list, T* c) {
    // the latest enabled leave first as often as not (a scene torn down, a car replaced)
    auto it = std::find(list.rbegin(), list.rend(), c);
    // A reverse iterator's base() lies one past its element, hence the step: finding b in {a, b,
    // c} erases b. Erasing keeps the others in enabling order; an absent component is ignored.
    if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

// This is the live list, not a copy: enabling or disabling a renderer while walking it can
// invalidate iterators.
const std::vector<MeshRenderer*>& RenderRegistry::renderers() {
    return lists().renderers;
}
const std::vector<Camera*>& RenderRegistry::cameras() {
    return lists().cameras;
}
const std::vector<Light*>& RenderRegistry::lights() {
    return lists().lights;
}
const std::vector<ParticleSystem*>& RenderRegistry::particleSystems() {
    return lists().particles;
}
const std::vector<ReflectionProbe*>& RenderRegistry::reflectionProbes() {
    return lists().probes;
}

void RenderRegistry::enabled(MeshRenderer* c) {
    join(lists().renderers, c);
}
void RenderRegistry::disabled(MeshRenderer* c) {
    leave(lists().renderers, c);
}
void RenderRegistry::enabled(Camera* c) {
    join(lists().cameras, c);
}
void RenderRegistry::disabled(Camera* c) {
    leave(lists().cameras, c);
}
void RenderRegistry::enabled(Light* c) {
    join(lists().lights, c);
}
void RenderRegistry::disabled(Light* c) {
    leave(lists().lights, c);
}
void RenderRegistry::enabled(ParticleSystem* c) {
    join(lists().particles, c);
}
void RenderRegistry::disabled(ParticleSystem* c) {
    leave(lists().particles, c);
}
void RenderRegistry::enabled(ReflectionProbe* c) {
    join(lists().probes, c);
}
void RenderRegistry::disabled(ReflectionProbe* c) {
    leave(lists().probes, c);
}

}  // namespace engine
