// One step: code-moved objects into Bullet, the simulation, poses back to the transforms.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/backend/PhysicsRegistry.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::makeTransform;
using physics_detail::ObjectInfo;
using physics_detail::reg;

void PhysicsWorld::step(float dt) {
    sync();
    // code that moved objects wins over the simulation: static geometry, kinematic bodies and
    // triggers follow their transforms; a moved dynamic body is teleported
    for (auto* b : bodyOrder_) {
        if (!b->body || !b->ref) continue;
        Transform& t = b->rb->transform();
        if (b->rb->isKinematic()) {
            btTransform f = bodyFrameOf(*b);
            b->body->setWorldTransform(f);
            b->body->setInterpolationWorldTransform(f);
        } else if (t.version() != b->transformVersion) {
            btTransform f = bodyFrameOf(*b);
            b->body->setWorldTransform(f);
            b->body->setInterpolationWorldTransform(f);
            b->body->setCenterOfMassTransform(f);
            b->body->activate(true);
            world_->updateSingleAabb(b->body.get());
        }
    }
    // triggers riding on bodies; static objects moved by code were placed by the sync
    {
        // A riding trigger pairs only with other triggers and bodies, never with the track, so a
        // box that reaches further ahead costs few extra pairs and is put back into the tree
        // far less often than at the bodies' reach.
        auto* bp = static_cast<btDbvtBroadphase*>(broadphase_.get());
        const btScalar bodiesReach = bp->m_prediction;
        bp->m_prediction = 2.0f;
        for (auto* s : moving_)
            if (s->object && s->ref) placeRider(*s);
        bp->m_prediction = bodiesReach;
    }
    triggersBoxed_ = true;

    reg().before.raise(dt);
    for (auto* b : bodyOrder_)
        if (b->body) {
            b->preVelocity = b->body->getLinearVelocity();
            b->preAngular = b->body->getAngularVelocity();
        }
    int n = std::max(1, substeps);
    world_->stepSimulation(dt, n, dt / n);
    ++steps_;
    // Bullet moves objects that stopped moving into its second tree one at a time, which leaves
    // that tree lopsided, and every wheel ray walks it: once a batch of static objects has moved
    // over (two steps after it came), build that tree again in one go.
    if (staticAddedAt_ >= 0 && steps_ >= staticAddedAt_ + 3) {
        static_cast<btDbvtBroadphase*>(broadphase_.get())->m_sets[1].optimizeTopDown();
        staticAddedAt_ = -1;
    }

    for (auto* b : bodyOrder_) {
        if (!b->body || !b->ref || b->rb->isKinematic()) continue;
        if (!b->body->isActive()) {
            b->transformVersion = b->rb->transform().version();
            continue;
        }
        btTransform f = b->body->getWorldTransform() * b->comOffset.inverse();
        b->rb->transform().setPositionAndRotation(fromBt(f.getOrigin()),
                                                  glm::normalize(fromBt(f.getRotation())));
        b->transformVersion = b->rb->transform().version();
    }
    collectContacts();
    reg().after.raise(dt);
}
}  // namespace engine
