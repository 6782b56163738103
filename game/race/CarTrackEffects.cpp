/*
 * Turns wheel contacts and collisions into skid marks, smoke, dust and sparks. start builds three
 * emitters that release particles only through emit(); update walks the four wheels and places
 * smoke and dust at the average of the contacts concerned. onCollisionEnter throws a burst and,
 * against a wall, stores the wall's direction in the car's frame, which followScrape then checks
 * by ray each frame. Rates are per second, and the debt fields carry fractions of a particle
 * between frames. In a headless run start returns before making emitters, so the emitter pointers
 * stay null.
 */
#include "game/race/CarTrackEffects.h"

#include "game/race/SpeedStreaks.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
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
    if (engine::Application::isHeadless()) {  // nobody sees them: the batch runs keep their pace
        setEnabled(false);
        return;
    }
    vehicle_ = getComponent<engine::VehicleController>();
    body_ = getComponent<engine::Rigidbody>();
    marks_ =
        engine::WeakRef<engine::SkidMarks>(engine::GameObject::findObjectOfType<engine::SkidMarks>(true));
    line_ = engine::GameObject::findObjectOfType<engine::RacingLine>();
    if (auto* p = engine::GameObject::findWithTag("Player"))
        player_ = p->getComponent<engine::VehicleController>();

    smoke_ = emitter("Tyre Smoke");
    ParticleSystem::makeTyreSmoke(*smoke_);
    // Zeroed again after the preset, so that smoke comes only from the emit() calls in update.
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

    // No rotation is set here, because the sparks are aimed anew before each emission.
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
    const float dt = engine::Time::deltaTime();
    if (scraping_) followScrape(dt);
    if (!vehicle_) return;
    // Counts updates, not seconds, so the interval follows the frame rate: 30 updates are half a
    // second at 60 fps. The counter starts at 0, so the first search is not delayed.
    if (!marks_ && --lookAgainIn_ <= 0) {
        lookAgainIn_ = 30;
        marks_ =
            engine::WeakRef<engine::SkidMarks>(engine::GameObject::findObjectOfType<engine::SkidMarks>(true));
    }
    // the skid-mark setting switches the manager's object
    engine::SkidMarks* marks = marks_.get();
    if (marks && !marks->gameObject().activeInHierarchy()) marks = nullptr;
    // The car's own setting counts only when no player controller was found in start.
    const bool smokeOn = player_ ? player_->smoke : vehicle_->smoke;
    const float kmh = vehicle_->speed();
    vec3 slidePoint(0), dustPoint(0);
    int sliding = 0, offRoad = 0;
    float slip = 0;
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = vehicle_->wheelColliders[i];
        if (!w || !w->isGrounded || kmh < 8) {
            // -1 ends the strip, so the next slide starts a new one instead of being joined to
            // this one across the gap.
            last_[i] = -1;
            continue;
        }
        if (w->slip > slipThreshold) {
            // rubber, not paint: a hard slide lays a dark grey, a light one a faint trace
            const float rubber = 0.15f + 0.5f * engine::math::clamp01((w->slip - slipThreshold) / 0.8f);
            // The returned index goes back in on the next frame and links the pieces into one
            // strip. At the default threshold, slip 0.35 gives strength 0.15, 0.75 gives 0.40, and
            // from 1.15 on it stays at 0.65.
            if (marks) last_[i] = marks->addSkidMark(w->hitPoint, w->hitNormal, rubber, last_[i]);
            slidePoint += w->hitPoint;
            slip = std::max(slip, w->slip);
            ++sliding;
        } else {
            last_[i] = -1;
        }
        if (line_ && line_->count() > 1) {
            // The last index found is handed to the next search, across wheels and frames. It also
            // picks the half width, so points and halfWidths must run in step.
            hint_ = line_->nearest(w->hitPoint, hint_);
            const vec3 c = line_->points[hint_];
            vec3 off = w->hitPoint - c;
            // Height is dropped so that only sideways distance counts. With a half width of 5,
            // dust starts beyond 6 m from the nearest line point.
            off.y = 0;
            if (glm::length(off) > line_->halfWidths[hint_] + 1.0f) {
                dustPoint += w->hitPoint;
                ++offRoad;
            }
        }
    }
    if (sliding && smokeOn && smoke_) {
        smoke_->transform().setPosition(slidePoint / float(sliding) + vec3(0, 0.2f, 0));
        // Two wheels at slip 1 give 40 particles a second, or 0.67 a frame at 60 fps. The whole
        // part is emitted and the rest stays owed, so three frames release two; without the debt
        // each frame would round down to none.
        smokeDebt_ += dt * 40 * std::min(1.0f, slip) * sliding / 2;
        const int n = static_cast<int>(smokeDebt_);
        if (n > 0) smoke_->emit(n);
        smokeDebt_ -= n;
    }
    if (offRoad && dust_ && kmh > 20) {
        dust_->transform().setPosition(dustPoint / float(offRoad) + vec3(0, 0.2f, 0));
        // Two wheels off the road at 100 km/h give 40 a second. The speed part stops growing at
        // 150 km/h, and four wheels double the amount.
        dustDebt_ += dt * std::min(60.0f, kmh * 0.4f) * offRoad / 2;
        const int n = static_cast<int>(dustDebt_);
        if (n > 0) dust_->emit(n);
        dustDebt_ -= n;
    }
}

void CarTrackEffects::onCollisionEnter(const engine::Collision& c) {
    if (!sparks_ || !c.gameObject || !c.collider || c.collider->isTrigger) return;
    // cars (and whatever else moves) dent; the track's walls and surfaces, which stand still, spark
    if (c.collider->attachedRigidbody() || c.gameObject->layer == engine::VehicleController::VehicleLayer)
        return;
    // the contact's normal points from the car into the wall
    vec3 intoWall(c.normal.x, 0, c.normal.z);
    // Ground contacts have a nearly vertical normal and leave little here. The test also keeps a
    // zero vector away from normalize below.
    const bool wallLike = glm::length(intoWall) > 0.3f;
    if (wallLike) {
        // which way and how far the wall lies from the car's centre, halfway up to the contact
        // (a car's top corner can touch a wall's top edge), so the scrape can be followed
        intoWall = glm::normalize(intoWall);
        const vec3 local = transform().inverseTransformPoint(c.point);
        scraping_ = true;
        scrapeHeight_ = local.y * 0.5f;
        // Kept in the car's frame so that the ray turns with the car as it slides along.
        scrapeSide_ = transform().inverseTransformDirection(intoWall);
        const vec3 origin = transform().transformPoint(vec3(0, scrapeHeight_, 0));
        // The extra 0.35 m keeps the ray on the wall through small bounces: a contact 1.0 m out
        // gives a reach of 1.35 m.
        scrapeReach_ = std::max(0.0f, glm::dot(c.point - origin, intoWall)) + 0.35f;
    }
    const float speed = glm::length(c.relativeVelocity);
    // Tested after the scrape is recorded, so a touch too soft for a burst can still start a
    // scrape.
    if (speed < minimumSparkSpeed) return;
    sparks_->transform().setPosition(c.point + vec3(0, 0.2f, 0));
    // out of the wall and up
    const vec3 away = wallLike ? -intoWall : vec3(0, 1, 0);
    sparks_->transform().setRotation(engine::math::lookRotation(glm::normalize(away + vec3(0, 0.6f, 0))));
    // A strike at 5 m/s throws 23 sparks; the cap of 60 is reached at about 17 m/s.
    sparks_->emit(std::min(60, static_cast<int>(8 + speed * 3)));
}

// Runs each frame while scraping_ is set, and throws sparks at a rate that grows with the speed
// along the wall.
void CarTrackEffects::followScrape(float dt) {
    const vec3 origin = transform().transformPoint(vec3(0, scrapeHeight_, 0));
    const vec3 dir = transform().transformDirection(scrapeSide_);
    engine::RaycastHit hit;
    const bool touching =
        engine::Physics::raycast(origin, dir, hit, scrapeReach_, engine::Physics::DefaultRaycastLayers,
                                 engine::QueryTriggers::Ignore, body_) &&
        !hit.rigidbody && hit.gameObject() &&
        hit.gameObject()->layer != engine::VehicleController::VehicleLayer &&
        std::abs(hit.normal.y) < 0.7f;  // a wall, not the road under a tilted car
    // A single miss ends the scrape, and only a new onCollisionEnter starts another. The owed
    // sparks are dropped so they don't carry over to it.
    if (!touching) {
        scraping_ = false;
        sparkDebt_ = 0;
        return;
    }
    vec3 v = body_ ? body_->velocity() : vec3(0);
    // Takes out the part of the velocity into or away from the wall, leaving the speed along it.
    v -= hit.normal * glm::dot(v, hit.normal);
    const float along = glm::length(v);
    // scraping_ stays set here, so a car that slows down against the wall sparks again once it
    // speeds up. The positive minimum also keeps the division by along below from hitting zero.
    if (along < minimumScrapeSpeed || !sparks_) return;
    // a stream from the point of contact, thrown back along the wall and out of it
    sparkDebt_ += dt * 90.0f * std::min(1.0f, along / 25.0f);
    // The full 90 a second is reached at 25 m/s; 12.5 m/s gives 45, or 0.75 a frame at 60 fps, so
    // some frames emit none.
    const int n = static_cast<int>(sparkDebt_);
    if (n <= 0) return;
    sparkDebt_ -= n;
    sparks_->transform().setPosition(hit.point + hit.normal * 0.1f);
    const vec3 back = -v / along;
    sparks_->transform().setRotation(
        engine::math::lookRotation(glm::normalize(back * 0.8f + hit.normal * 0.6f + vec3(0, 0.5f, 0))));
    sparks_->emit(n);
}

}  // namespace game
