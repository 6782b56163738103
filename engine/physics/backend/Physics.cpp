// The static Physics API: installing the world, gravity, layers, stepping by hand.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/backend/PhysicsNarrowphase.h"
#include "engine/physics/backend/PhysicsRegistry.h"

namespace engine {

using physics_detail::reg;

// ---------------------------------------------------------------- Physics (static API)

namespace {
// The world itself is made by the scenes that need one (Physics::install); a reset tears it down.
void resetPhysics() {
    auto& rr = reg();
    // The registry outlives the world it owns, so its contents are put back by hand; otherwise
    // listed colliders, ignored layer pairs or a changed gravity would carry over to the next
    // install.
    rr.world.reset();
    rr.hooks.clear();
    rr.colliders.clear();
    rr.bodies.clear();
    rr.gravity = vec3(0, -9.81f, 0);
    std::fill(std::begin(rr.ignoreMatrix), std::end(rr.ignoreMatrix), 0u);
    rr.before.clear();
    rr.after.clear();
    physics_detail::treeQueries = false;
    physics_detail::referenceContacts = false;
    physics_detail::narrowphaseCounts() = {};
}
const bool defined = Engine::defineSubsystem(SubsystemId::Physics, {nullptr, &resetPhysics});
}  // namespace

void Physics::install() {
    auto& r = reg();
    // A second call changes nothing; otherwise the hooks would be added twice and each PhysicsStep
    // would step the world twice.
    if (r.world) return;
    r.world = std::make_unique<PhysicsWorld>();
    // The world is looked up on every call, not captured, so the hooks do nothing when there is
    // none.
    r.hooks.push_back(Engine::addHook(Engine::Phase::PhysicsStep, [] {
        if (auto* w = PhysicsWorld::get()) w->step(Time::fixedDeltaTime());
    }));
    r.hooks.push_back(Engine::addHook(Engine::Phase::AfterPhysicsStep, [] {
        if (auto* w = PhysicsWorld::get()) w->dispatchEvents();
    }));
}

bool Physics::installed() {
    return reg().world != nullptr;
}
vec3 Physics::gravity() {
    return reg().gravity;
}
void Physics::setGravity(const vec3& g) {
    reg().gravity = g;
    if (auto* w = PhysicsWorld::get()) w->world().setGravity(toBt(g));
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    auto& m = reg().ignoreMatrix;
    // Masking keeps both the array index and the shift within 0 to 31: layer 33 counts as 1, and
    // -1 as 31.
    a &= 31;
    b &= 31;
    if (ignore) {
        // Both rows change together to keep the table symmetric, so a lookup needs one row:
        // ignoring 2 and 5 sets bit 5 of row 2 and bit 2 of row 5.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    // The world holds its own copy of the table, which has to follow each change.
    if (auto* w = PhysicsWorld::get()) std::copy(std::begin(m), std::end(m), w->ignoreMatrix);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    return reg().ignoreMatrix[a & 31] & (1u << (b & 31));
}

void Physics::setTreeQueries(bool on) {
    physics_detail::treeQueries = on;
}

void Physics::setReferenceContacts(bool on) {
    physics_detail::referenceContacts = on;
}

Physics::LeanContactCounts Physics::leanContactCounts() {
    return physics_detail::narrowphaseCounts();
}

void Physics::simulate(float dt) {
    if (auto* w = PhysicsWorld::get()) {
        // Events go out after the step, the same order the two installed hooks keep.
        w->step(dt);
        w->dispatchEvents();
    }
}
long Physics::stepCount() {
    return PhysicsWorld::get() ? PhysicsWorld::get()->steps() : 0;
}
Signal<float>& Physics::beforeStep() {
    return reg().before;
}
Signal<float>& Physics::afterStep() {
    return reg().after;
}
}  // namespace engine
