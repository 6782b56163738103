/*
 * Gives a track's props their behaviour and builds in code what barrels need: blast effect, sound,
 * drum mesh and warning sign. fitTrackProps() walks the props once, gives barrels an Explosion and
 * the others a Fracture_T, and creates the barrel assets at the first barrel so that later ones
 * share them. The two static methods serve the props during play: one tells whether a collider
 * belongs to the player's car, the other counts a break on the props' root.
 */
#include "game/race/TrackProps.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/ProceduralMesh.h"
#include "game/race/Explosion.h"
#include "game/race/Fracture_T.h"
#include "game/race/spark.h"

namespace game {

using engine::GameObject;
using engine::vec3;
using engine::vec4;
namespace procedural = content::procedural;

void TrackProps::setOff(engine::Component& prop, bool byPlayer) {
    if (!byPlayer) return;
    // The tally is looked for on the prop's direct parent only. A prop without a parent, or whose
    // parent has no TrackProps, is silently left uncounted.
    auto* t = prop.transform().parent();
    auto* props = t ? t->gameObject().getComponent<TrackProps>() : nullptr;
    if (props) ++props->propsBroken;
}

bool TrackProps::isPlayerCar(engine::Collider& c) {
    // Climbs to the root before searching down, because the tagged object may sit on another
    // branch of the car than the collider that was hit.
    engine::Transform* t = &c.transform();
    while (t->parent()) t = t->parent();
    bool found = false;
    t->gameObject().visit(true, [&](GameObject& go) {
        if (go.compareTag("PlayerCarCollider")) found = true;
        return !found;
    });
    return found;
}

namespace {

std::shared_ptr<engine::Material> material(const std::string& name, vec4 color) {
    auto m = std::make_shared<engine::Material>(name);
    m->color = color;
    return m;
}

GameObject* meshObject(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> mat) {
    auto* go = GameObject::create(name, parent);
    auto* r = go->addComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = {std::move(mat)};
    return go;
}

// A dull thump with a crackle on top, fading over a second.
std::shared_ptr<engine::audio::AudioClip> explosionClip() {
    std::uint32_t seed = 12345;
    // The seed is captured by value, so each synthesis starts from the same number and yields the
    // same noise.
    return engine::audio::AudioClip::synth("explosion", 1.2f, [seed](float t) mutable {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits are scaled to 0..1 and then to -1..1: a shifted value of 2^23 gives
        // 0.5 and so 0.
        float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // The phase is the bracket times t, so the pitch heard is its derivative, 55 - 40t: it
        // slides from 55 Hz down to 7 Hz at the clip's end at 1.2 s.
        float rumble = std::sin(6.2831853f * (55.0f - 20.0f * t) * t);
        // The crackle dies twice as fast as the rumble: after half a second their envelopes have
        // dropped to about 5% and 22%.
        return (0.6f * noise * std::exp(-6.0f * t) + 0.5f * rumble * std::exp(-3.0f * t));
    });
}

// What a barrel leaves: a fireball, smoke, and six shards the blast throws.
GameObject* explosionTemplate() {
    auto* root = GameObject::createTemplate("Explosion Effect");
    root->addComponent<ExplosionBurst>();
    auto* fire = GameObject::create("Fire", &root->transform());
    fire->transform().setLocalRotation(engine::math::euler(-90, 0, 0));  // upwards
    auto* f = fire->addComponent<engine::ParticleSystem>();
    f->looping = false;
    f->duration = 0.35f;
    // Emission lasts only for the duration, so one burst is about 160 * 0.35 = 56 particles.
    f->emissionRate = 160;
    f->startLifetime = 0.7f;
    f->startSpeed = 7;
    f->coneAngle = 70;
    f->startSize = 1.2f;
    f->endSize = 3.5f;
    f->startColor = {1.0f, 0.75f, 0.2f, 1};
    f->endColor = {0.9f, 0.15f, 0.0f, 0};
    f->blend = engine::ParticleSystem::Blend::Additive;
    f->drag = 2;
    auto* smoke = GameObject::create("Smoke", &root->transform());
    smoke->transform().setLocalRotation(engine::math::euler(-90, 0, 0));
    auto* s = smoke->addComponent<engine::ParticleSystem>();
    s->looping = false;
    s->duration = 0.8f;
    // The delay lets the fireball show first; the smoke then emits for longer and its particles
    // live longer, so it outlasts the fire.
    s->startDelay = 0.15f;
    s->emissionRate = 50;
    s->startLifetime = 2.0f;
    s->startSpeed = 3;
    s->coneAngle = 35;
    s->startSize = 1.5f;
    s->endSize = 5;
    s->startColor = {0.25f, 0.22f, 0.2f, 0.8f};
    s->endColor = {0.4f, 0.4f, 0.4f, 0};
    s->randomSeed = 7;

    auto shard = procedural::box("Barrel Shard", vec3(0.35f, 0.12f, 0.3f));
    auto mat = material("Barrel", vec4(0.8f, 0.1f, 0.1f, 1));
    auto* debris = GameObject::create("Debris", &root->transform());
    for (int k = 0; k < 6; ++k) {
        // The shards stand on a ring of radius 0.3, 60 degrees apart, and k % 3 staggers their
        // heights at 0.3, 0.4 and 0.5.
        float a = 6.2831853f * static_cast<float>(k) / 6.0f;
        auto* pc = meshObject("Shard " + std::to_string(k), &debris->transform(), shard, mat);
        pc->transform().setLocalPosition(vec3(0.3f * std::cos(a), 0.3f + 0.1f * (k % 3), 0.3f * std::sin(a)));
        // Same dimensions as the shard mesh above; change the two together or the shards will rest
        // above or inside the road.
        pc->addComponent<engine::BoxCollider>()->size = vec3(0.35f, 0.12f, 0.3f);
        pc->addComponent<engine::Rigidbody>()->mass = 1;
        pc->layer = TrackProps::DebrisLayer;
    }
    return root;
}

// An upright drum, hooped: what a barrel looks like before it goes off.
std::shared_ptr<engine::Mesh> barrelMesh() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Barrel";
    // along x, turned upright by its object
    procedural::addCylinderX(*m, vec3(0), 0.35f, 1.0f, 14);
    // Two short, slightly wider rings, 0.3 to each side of the middle, form the hoops.
    procedural::addCylinderX(*m, vec3(-0.3f, 0, 0), 0.37f, 0.06f, 14);
    procedural::addCylinderX(*m, vec3(0.3f, 0, 0), 0.37f, 0.06f, 14);
    procedural::computeNormals(*m);
    return m;
}

// A post beside a barrel group with a yellow-and-black pinwheel turning over it.
void warningSign(GameObject* propsRoot, const GameObject& barrel, vec3 at, std::shared_ptr<engine::Mesh> post,
                 std::shared_ptr<engine::Mesh> vanes, std::shared_ptr<engine::Material> postMat,
                 std::shared_ptr<engine::Material> vaneMat) {
    auto* sign = meshObject("Warning Sign", &propsRoot->transform(), std::move(post), std::move(postMat));
    const auto& t = barrel.transform();
    sign->transform().setPositionAndRotation(at, t.rotation());
    auto* spinner = meshObject("Spinner", &sign->transform(), std::move(vanes), std::move(vaneMat));
    // Relative to the foot of the post: 2.3 is its top, and -0.1 keeps the vanes clear of the
    // post, whose half depth is 0.06.
    spinner->transform().setLocalPosition(vec3(0, 2.3f, -0.1f));
    spinner->addComponent<spark>();
}

}  // namespace

void fitTrackProps(GameObject* propsRoot, const std::vector<GameObject*>& props,
                   const std::vector<vec3>& signSpots) {
    std::vector<vec3> signs;
    if (!propsRoot) return;
    if (!propsRoot->getComponent<TrackProps>()) propsRoot->addComponent<TrackProps>();
    // Debris ignores the vehicles and also the layer the prop objects are moved to below, so
    // flying pieces do not collide with colliders on those objects.
    engine::Physics::ignoreLayerCollision(TrackProps::DebrisLayer, engine::VehicleController::VehicleLayer);
    engine::Physics::ignoreLayerCollision(TrackProps::DebrisLayer, GameObject::IgnoreRaycastLayer);
    GameObject* effect = nullptr;
    std::shared_ptr<engine::audio::AudioClip> clip;
    std::shared_ptr<engine::Mesh> drum, post, vanes;
    std::shared_ptr<engine::Material> postMat, vaneMat;
    for (std::size_t i = 0; i < props.size(); ++i) {
        GameObject* p = props[i];
        // A skipped null still uses up its index, which keeps signSpots lined up with props.
        if (!p) continue;
        p->layer = GameObject::IgnoreRaycastLayer;  // the camera's and the jumps' rays pass through
        auto* whole = p->transform().find("Whole");
        auto* parts = p->transform().find("Parts");
        if (parts)
            parts->gameObject().visit(true, [](GameObject& g) {
                g.layer = TrackProps::DebrisLayer;
                return true;
            });
        // Whatever is not tagged Barrel is treated as breakable. Either child may be absent, in
        // which case Fracture_T gets a null pointer for it.
        if (!p->compareTag("Barrel")) {
            auto* f = p->addComponent<Fracture_T>();
            f->wholeObject = whole ? &whole->gameObject() : nullptr;
            f->objectPartsParent = parts ? &parts->gameObject() : nullptr;
            continue;
        }
        // A null effect means no barrel has been met yet, so a track without barrels builds none
        // of this.
        if (!effect) {
            effect = explosionTemplate();
            clip = explosionClip();
            drum = barrelMesh();
            post = procedural::box("Sign Post", vec3(0.12f, 2.3f, 0.12f));
            // the box is centred: lift it onto the ground
            for (auto& v : post->positions) v.y += 1.15f;
            vanes = std::make_shared<engine::Mesh>();
            vanes->name = "Pinwheel";
            procedural::addBox(*vanes, vec3(0), vec3(1.2f, 0.22f, 0.05f));
            procedural::addBox(*vanes, vec3(0), vec3(0.22f, 1.2f, 0.05f));
            procedural::computeNormals(*vanes);
            postMat = material("Sign Post", vec4(0.2f, 0.2f, 0.22f, 1));
            vaneMat = material("Warning", vec4(1.0f, 0.82f, 0.05f, 1));
        }
        auto* e = p->addComponent<Explosion>();
        e->explosion = effect;
        e->myClip = clip;
        if (whole) {
            if (auto* r = whole->gameObject().getComponent<engine::MeshRenderer>()) r->mesh = drum;
            // The drum is 1 long and lies along x: the quarter turn about z stands it up, and the
            // lift of 0.5 puts its lower end at the prop's origin.
            whole->setLocalPosition(vec3(0, 0.5f, 0));
            whole->setLocalRotation(engine::math::euler(0, 0, 90));
        }
        // The barrel is finished at this point, so leaving here only means that it gets no sign.
        if (i >= signSpots.size()) continue;
        // one sign for a group: barrels side by side share it
        const vec3 spot = signSpots[i];
        bool near = false;
        // Compares with signs already placed, not with barrels. For spots at 0, 4 and 8 along a
        // line, the one at 4 gets no sign, but the one at 8 does, being 8 from the only sign so
        // far.
        for (const vec3& s : signs) near = near || glm::distance(s, spot) < 6.0f;
        if (near) continue;
        signs.push_back(spot);
        warningSign(propsRoot, *p, spot, post, vanes, postMat, vaneMat);
    }
}

}  // namespace game
