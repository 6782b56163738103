// The vehicle controller on Bullet's ray-cast vehicle.
#include "engine/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/backend/PhysicsWorld.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

namespace vehicle_detail {

// Steeper than about 60 degrees is wall, not ground.
constexpr float MinGroundNormalY = 0.5f;

// Wheel rays stand on solid ground only: not on triggers, walls or the car itself, nor on what
// the car passes through (a layer that ignores the car's layer, e.g. debris of broken props).
// The four rays of one update share one look into the broadphase: the first gathers what lies
// around all four, and each ray then tests only those (a ray walk of the trees costs as much as
// the test against the road under it).
struct WheelRaycaster : btVehicleRaycaster {
    btDynamicsWorld* world;
    const btCollisionObject* self = nullptr;
    btRaycastVehicle* vehicle = nullptr;
    std::vector<const btCollisionObject*> near;
    btVector3 nearMin{0, 0, 0}, nearMax{0, 0, 0};
    int calls = 0;
    explicit WheelRaycaster(btDynamicsWorld* w) : world(w) {}

    bool stands(const btCollisionObject* o) const {
        if (o == self || !PhysicsWorld::isSolid(o)) return false;
        const int layer = PhysicsWorld::info(o)->layer;
        if (layer == GameObject::IgnoreRaycastLayer) return false;
        const auto* car = PhysicsWorld::info(self);
        auto* physics = PhysicsWorld::get();
        return !car || !physics || !(physics->ignoreMatrix[car->layer & 31] & (1u << (layer & 31)));
    }
    // what lies around the rays of every wheel as the vehicle sees them in this update
    void gather() {
        nearMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        nearMax = -nearMin;
        const btTransform& frame = vehicle->getChassisWorldTransform();
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            const btVector3 a = frame(w.m_chassisConnectionPointCS);
            const btVector3 b = a + (frame.getBasis() * w.m_wheelDirectionCS) *
                                        (w.getSuspensionRestLength() + w.m_wheelsRadius);
            nearMin.setMin(a);
            nearMin.setMin(b);
            nearMax.setMax(a);
            nearMax.setMax(b);
        }
        const btVector3 pad(0.01f, 0.01f, 0.01f);
        nearMin -= pad;
        nearMax += pad;
        PhysicsWorld::get()->objectsInBox(
            nearMin, nearMax, near,
            [](const btCollisionObject* o, const void* self) {
                // a road piece's walls run along its sides: between them no wheel meets them
                auto* r = static_cast<const WheelRaycaster*>(self);
                return r->stands(o) && !PhysicsWorld::raysMissInBox(o, r->nearMin, r->nearMax);
            },
            this);
    }
    bool inside(const btVector3& p) const {
        return p.x() >= nearMin.x() && p.y() >= nearMin.y() && p.z() >= nearMin.z() && p.x() <= nearMax.x() &&
               p.y() <= nearMax.y() && p.z() <= nearMax.z();
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct CB : btCollisionWorld::ClosestRayResultCallback {
            const WheelRaycaster* owner;
            CB(const btVector3& f, const btVector3& t, const WheelRaycaster* o)
                : ClosestRayResultCallback(f, t), owner(o) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return owner->stands(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            }
        } cb(from, to, this);
        // a vehicle update casts every wheel once, in order; the first one looks around (and
        // keeps what the wheels stand on)
        const int wheels = vehicle ? vehicle->getNumWheels() : 0;
        if (wheels > 0) {
            if (calls++ % wheels == 0 || !inside(from) || !inside(to)) gather();
            PhysicsWorld::rayTestObjects(from, to, near, cb);
        } else {
            PhysicsWorld::get()->rayTest(from, to, cb);
        }
        if (!cb.hasHit()) return nullptr;
        // a wall is not a road: a car rolled onto its side must not drive up it
        const btVector3 normal = cb.m_hitNormalWorld.normalized();
        if (normal.y() < MinGroundNormalY) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = normal;
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

struct VehicleState {
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    float lastDt = 0.02f;

    void destroy() {
        if (vehicle)
            if (auto* w = PhysicsWorld::get()) w->world().removeAction(vehicle.get());
        vehicle.reset();
        raycaster.reset();
        chassis = nullptr;
    }
    ~VehicleState() { destroy(); }
};

namespace {
struct System {
    std::vector<VehicleController*> controllers;  // enable order
    Signal<float>::Subscription before, after;
};
System& sys() {
    static System s;
    return s;
}

void resetSystem() {
    auto& ss = sys();
    ss.before.reset();
    ss.after.reset();
    ss.controllers.clear();
}

void ensureHooks() {
    auto& s = sys();
    if (!s.before.active())
        s.before = Physics::beforeStep().subscribe([](float dt) {
            auto list = sys().controllers;
            for (auto* c : list) c->applyInput(dt);
        });
    if (!s.after.active())
        s.after = Physics::afterStep().subscribe([](float dt) {
            auto list = sys().controllers;
            for (auto* c : list) c->afterStep(dt);
        });
}
const bool defined = Engine::defineSubsystem(SubsystemId::Vehicle, {&ensureHooks, &resetSystem});

}  // namespace

bool buildVehicle(VehicleController& c, VehicleState& s) {
    auto* world = PhysicsWorld::get();
    Rigidbody* rb = c.rigidbody();
    if (!world || !rb) return false;
    btRigidBody* chassis = world->bodyOf(rb);
    if (chassis == s.chassis && s.vehicle) return true;
    s.destroy();
    if (!chassis) return false;
    for (auto* w : c.wheelColliders)
        if (!w) return false;
    s.chassis = chassis;
    s.raycaster = std::make_unique<WheelRaycaster>(&world->world());
    s.raycaster->self = chassis;
    s.vehicle = std::make_unique<btRaycastVehicle>(s.tuning, chassis, s.raycaster.get());
    s.raycaster->vehicle = s.vehicle.get();
    chassis->setActivationState(DISABLE_DEACTIVATION);
    s.vehicle->setCoordinateSystem(0, 1, 2);
    Transform& root = c.transform();
    for (int i = 0; i < 4; ++i) {
        WheelCollider& w = *c.wheelColliders[i];
        vec3 local = root.inverseTransformPoint(w.transform().position()) - rb->centerOfMass;
        btWheelInfo& info = s.vehicle->addWheel(toBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w.suspensionDistance, w.radius, s.tuning, i < 2);
        // Bullet leaves the ray results and the suspension force unset until the first step, yet
        // that step's anti-roll, ABS limit and drawn wheel frame read them: start out of contact
        // and unloaded (a reused heap block gave a NaN wheel, and races that differed by memory)
        info.m_raycastInfo.m_contactNormalWS.setValue(0, 0, 0);
        info.m_raycastInfo.m_contactPointWS.setValue(0, 0, 0);
        info.m_raycastInfo.m_suspensionLength = 0;
        info.m_raycastInfo.m_isInContact = false;
        info.m_raycastInfo.m_groundObject = nullptr;
        info.m_wheelsSuspensionForce = 0;
        info.m_suspensionRelativeVelocity = 0;
        info.m_clippedInvContactDotSuspension = 0;
        info.m_skidInfo = 0;
        info.m_suspensionStiffness = w.suspensionSpring;
        info.m_wheelsDampingRelaxation = w.suspensionDamper;
        info.m_wheelsDampingCompression = w.suspensionDamper * 0.8f;
        info.m_frictionSlip = c.tyreGrip * w.frictionMultiplier;
        info.m_rollInfluence = 0.08f;
        info.m_maxSuspensionForce = rb->mass * 40.0f;  // a hard landing must not fling the car back up
        info.m_maxSuspensionTravelCm = w.suspensionDistance * 100.0f;
    }
    world->world().addAction(s.vehicle.get());
    return true;
}

// Each axle's bar pushes the more compressed side up and the other down, in proportion to the
// difference: the body rolls less, and the axle with the stiffer bar loses grip first.
void applyAntiRoll(const VehicleController& c, btRaycastVehicle& v, btRigidBody& body) {
    Rigidbody* rb = c.rigidbody();
    if (!rb) return;
    const float wheelLoad = rb->mass * 9.81f / 4.0f;
    const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
    for (int axle = 0; axle < 2; ++axle) {
        const float k = (axle == 0 ? c.antiRollFront : c.antiRollRear) * wheelLoad;
        btWheelInfo& l = v.getWheelInfo(axle * 2);
        btWheelInfo& r = v.getWheelInfo(axle * 2 + 1);
        if (k <= 0 || !l.m_raycastInfo.m_isInContact || !r.m_raycastInfo.m_isInContact) continue;
        auto compression = [](const btWheelInfo& w) {
            float rest = std::max(1e-3f, static_cast<float>(w.getSuspensionRestLength()));
            return std::clamp(1.0f - w.m_raycastInfo.m_suspensionLength / rest, 0.0f, 1.0f);
        };
        const float force = k * (compression(l) - compression(r));
        const btVector3& com = body.getCenterOfMassPosition();
        body.applyForce(up * force, l.m_raycastInfo.m_hardPointWS - com);
        body.applyForce(-up * force, r.m_raycastInfo.m_hardPointWS - com);
    }
}

}  // namespace vehicle_detail

using vehicle_detail::VehicleState;

VehicleController::VehicleController() : state_(std::make_unique<VehicleState>()) {}
VehicleController::VehicleController(const VehicleController& o)
    : Component(o),
      wheelColliders(o.wheelColliders),
      wheelModels(o.wheelModels),
      drive(o.drive),
      topSpeed(o.topSpeed),
      engineTorque(o.engineTorque),
      totalGears(o.totalGears),
      gearShiftDelay(o.gearShiftDelay),
      finalDrive(o.finalDrive),
      reverseTopSpeed(o.reverseTopSpeed),
      dragCoefficient(o.dragCoefficient),
      downforce(o.downforce),
      airStabilizer(o.airStabilizer),
      brakeTorque(o.brakeTorque),
      ABSThreshold(o.ABSThreshold),
      handbrakeTorque(o.handbrakeTorque),
      tyreGrip(o.tyreGrip),
      rearGripBias(o.rearGripBias),
      antiRollFront(o.antiRollFront),
      antiRollRear(o.antiRollRear),
      maxSteerAngle(o.maxSteerAngle),
      highSpeedSteerAngle(o.highSpeedSteerAngle),
      highSpeedSteerAngleAtSpeed(o.highSpeedSteerAngleAtSpeed),
      steerSpeed(o.steerSpeed),
      gripLimitedSteering(o.gripLimitedSteering),
      nitroAvailable(o.nitroAvailable),
      nitroTopSpeedMultiplier(o.nitroTopSpeedMultiplier),
      nitroHigherMultiplier(o.nitroHigherMultiplier),
      nitroLowerMultiplier(o.nitroLowerMultiplier),
      nitroMultiplierChangeSpeed(o.nitroMultiplierChangeSpeed),
      canControl(o.canControl),
      engineRunning(o.engineRunning),
      smoke(o.smoke),
      mobileController(o.mobileController),
      useAccelerometerForSteer(o.useAccelerometerForSteer),
      steeringWheelControl(o.steeringWheelControl),
      lowBeamHeadLightsOn(o.lowBeamHeadLightsOn),
      minimumCollisionForce(o.minimumCollisionForce),
      speedToShow(o.speedToShow),
      unitFactorSource(o.unitFactorSource),
      state_(std::make_unique<VehicleState>()) {}
const std::vector<VehicleController*>& VehicleController::all() {
    return vehicle_detail::sys().controllers;
}

VehicleController::~VehicleController() {
    std::erase(vehicle_detail::sys().controllers, this);
}

void VehicleController::onCloned(const CloneMap& map) {
    for (auto& w : wheelColliders)
        if (w) w = map.mapAs(w);
    for (auto& m : wheelModels)
        if (m) {
            GameObject* g = map.map(&m->gameObject());
            m = g ? &g->transform() : nullptr;
        }
}

void VehicleController::awake() {
    if (!speedToShow) speedToShow = &VehicleController::defaultSpeedToShow;
    if (gameObject().layer == 0) gameObject().layer = VehicleLayer;
}
void VehicleController::start() {
    refreshUnitFactor();
}
void VehicleController::refreshUnitFactor() {
    unitFactor_ = unitFactorSource ? unitFactorSource() : 1.0f;
}

void VehicleController::onEnable() {
    auto& list = vehicle_detail::sys().controllers;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void VehicleController::onDisable() {
    std::erase(vehicle_detail::sys().controllers, this);
    state_->destroy();
}

Rigidbody* VehicleController::rigidbody() const {
    Rigidbody* rb = body_.get();
    if (!rb) {
        rb = gameObject().getComponent<Rigidbody>();
        body_ = WeakRef<Rigidbody>(rb);
    }
    return rb;
}

float VehicleController::speed() const {
    Rigidbody* rb = rigidbody();
    return rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
}
float VehicleController::forwardSpeed() const {
    Rigidbody* rb = rigidbody();
    return rb ? glm::dot(rb->velocity(), transform().forward()) * 3.6f : 0.0f;
}
float VehicleController::groundSpeed() const {
    Rigidbody* rb = rigidbody();
    if (!rb) return 0.0f;
    // along the road under the wheels; in the air along the ground, so a fall is no speed
    vec3 v = rb->velocity();
    vec3 n = isGrounded() ? transform().up() : math::up;
    return glm::length(v - n * glm::dot(v, n)) * 3.6f;
}
float VehicleController::displayedSpeed() const {
    float v = groundSpeed();
    return speedToShow ? speedToShow(v) : defaultSpeedToShow(v);
}
bool VehicleController::isGrounded() const {
    int n = 0;
    for (auto* w : wheelColliders)
        if (w && w->isGrounded) ++n;
    return n >= 2;
}
float VehicleController::currentMaxSteerAngle() const {
    return Drivetrain::maxSteerAngleAt(drivetrainSettings(), speed());
}
float VehicleController::effectiveTopSpeed() const {
    return drivetrain_.topSpeed(drivetrainSettings());
}

DrivetrainSettings VehicleController::drivetrainSettings() const {
    DrivetrainSettings s;
    s.topSpeed = topSpeed;
    s.reverseTopSpeed = reverseTopSpeed;
    s.engineTorque = engineTorque;
    s.finalDrive = finalDrive;
    s.wheelRadius = wheelColliders[2] ? wheelColliders[2]->radius : 0.34f;
    s.totalGears = totalGears;
    s.gearShiftDelay = gearShiftDelay;
    s.maxSteerAngle = maxSteerAngle;
    s.highSpeedSteerAngle = highSpeedSteerAngle;
    s.highSpeedSteerAngleAtSpeed = highSpeedSteerAngleAtSpeed;
    s.steerSpeed = steerSpeed;
    s.gripSteer = gripLimitedSteering;
    if (wheelColliders[0] && wheelColliders[2])
        s.wheelBase = std::max(0.5f, std::abs(wheelColliders[0]->transform().localPosition().z -
                                              wheelColliders[2]->transform().localPosition().z));
    s.tyreGrip = tyreGrip;
    s.nitroAvailable = nitroAvailable;
    s.nitroTopSpeedMultiplier = nitroTopSpeedMultiplier;
    s.nitroHigherMultiplier = nitroHigherMultiplier;
    s.nitroLowerMultiplier = nitroLowerMultiplier;
    s.nitroMultiplierChangeSpeed = nitroMultiplierChangeSpeed;
    return s;
}

DashboardValues VehicleController::dashboard() const {
    DashboardValues d;
    d.speed = displayedSpeed() * unitFactor_;
    d.gear = drivetrain_.gear();
    d.neutral = !engineRunning || (!drivetrain_.reversing() && speed() < 1.0f && input.throttle <= 0.0f);
    d.ABS = absActive_;
    d.ESP = espActive_;
    d.park = input.handbrake;
    d.headlights = lowBeamHeadLightsOn;
    return d;
}

void VehicleController::onCollisionEnter(const Collision& c) {
    Rigidbody* rb = rigidbody();
    if (!rb) return;
    // how hard: the speed change the hit gave the body, or the closing speed along the contact
    // normal when the contact began gently (a swept body touches first and is stopped a step later)
    float strength = std::max(glm::length(c.impulse) / std::max(rb->mass, 1.0f),
                              std::abs(glm::dot(c.relativeVelocity, c.normal)));
    if (strength < minimumCollisionForce) return;
    noDamageYet = false;
    onCrash.raise(&gameObject());
}

void VehicleController::applyInput(float dt) {
    VehicleState& s = *state_;
    if (!vehicle_detail::buildVehicle(*this, s)) return;
    btRaycastVehicle& v = *s.vehicle;
    s.lastDt = dt;

    const bool driving = canControl && engineRunning;
    const DrivetrainSettings settings = drivetrainSettings();
    const DrivetrainOutput out = drivetrain_.step(settings, input, driving, engineRunning, forwardSpeed(),
                                                  speed(), displayedSpeed(), dt);
    if (out.boostPressed) onNitroButtonDown.raise();
    if (out.boostReleased) onNitroButtonUp.raise();
    const bool handbrake = out.handbrake;
    const float force = out.driveForce;
    const float brakeDemand = out.brake;
    const float radius = settings.wheelRadius;
    const float top = drivetrain_.topSpeed(settings);

    int driven = drive == Drive::All ? 4 : 2;
    absActive_ = false;
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheelColliders[i];
        btWheelInfo& info = v.getWheelInfo(i);
        bool front = i < 2;
        bool isDriven = drive == Drive::All || (drive == Drive::Front) == front;
        float grip = tyreGrip * (w ? w->frictionMultiplier : 1.0f);
        if (!front) grip *= handbrake ? 0.6f : rearGripBias;
        info.m_frictionSlip = grip;
        info.m_suspensionStiffness = w ? w->suspensionSpring : info.m_suspensionStiffness;
        float wheelForce = isDriven ? force / driven : 0.0f;
        v.applyEngineForce(wheelForce, i);
        // brake impulse for this step, held under the lock-up grip by the ABS
        float r = w ? w->radius : radius;
        float impulse = brakeDemand * brakeTorque / r * dt;
        float lockAt = info.m_wheelsSuspensionForce * dt * grip;
        if (impulse > 0 && lockAt > 0 && impulse > lockAt * 0.95f) {
            absActive_ = true;
            impulse = lockAt * std::min(1.0f, 0.6f + 0.5f * std::clamp(ABSThreshold, 0.0f, 1.0f));
        }
        if (!front && handbrake) impulse = std::max(impulse, handbrakeTorque / r * dt);
        if (impulse <= 0 && wheelForce == 0) impulse = 120.0f * dt;  // rolling resistance and engine braking
        v.setBrake(impulse, i);
        if (front) v.setSteeringValue(out.steerAngle * math::Deg2Rad, i);
    }

    btRigidBody* body = s.chassis;
    vehicle_detail::applyAntiRoll(*this, v, *body);

    // air: drag against the motion, downforce into the road
    btVector3 vel = body->getLinearVelocity();
    float ms = vel.length();
    if (ms > 0.1f) body->applyCentralForce(-vel.normalized() * (0.6f * dragCoefficient * ms * ms));
    btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
    if (isGrounded()) body->applyCentralForce(-up * (downforce * ms * ms));

    // in the air the car keeps its heading but its pitch and roll settle back towards level, so a
    // kicked take-off does not end on the roof
    bool anyWheel = false;
    for (int i = 0; i < 4; ++i) anyWheel = anyWheel || v.getWheelInfo(i).m_raycastInfo.m_isInContact;
    if (!anyWheel && airStabilizer > 0) {
        btVector3 w = body->getAngularVelocity();
        btVector3 yaw = btVector3(0, 1, 0) * w.y() * std::max(0.0f, 1.0f - airStabilizer * 0.5f * dt);
        btVector3 rest = (w - btVector3(0, 1, 0) * w.y()) * std::max(0.0f, 1.0f - airStabilizer * dt);
        rest += up.cross(btVector3(0, 1, 0)) * (airStabilizer * 0.5f);
        body->setAngularVelocity(yaw + rest);
    }

    // the car never runs faster than its top speed (downhill, or when the boost ends)
    float cap = (out.reversing ? reverseTopSpeed : top) / 3.6f;
    if (isGrounded() && ms > cap && cap > 0) body->setLinearVelocity(vel * (cap / ms));

    btVector3 f = body->getWorldTransform().getBasis().getColumn(2);
    float lateral = std::abs(vel.dot(body->getWorldTransform().getBasis().getColumn(0)));
    espActive_ = ms > 6.0f && std::atan2(lateral, std::abs(vel.dot(f))) > 10.0f * math::Deg2Rad;
}

void VehicleController::afterStep(float dt) {
    VehicleState& s = *state_;
    if (!s.vehicle) return;
    btRaycastVehicle& v = *s.vehicle;
    const bool headless = Application::isHeadless();
    for (int i = 0; i < 4; ++i) {
        const btWheelInfo& info = v.getWheelInfo(i);
        if (WheelCollider* w = wheelColliders[i]) {
            w->isGrounded = info.m_raycastInfo.m_isInContact;
            w->hitPoint = fromBt(info.m_raycastInfo.m_contactPointWS);
            w->hitNormal = fromBt(info.m_raycastInfo.m_contactNormalWS);
            float rest = std::max(1e-3f, static_cast<float>(info.getSuspensionRestLength()));
            w->compression = std::clamp(1.0f - info.m_raycastInfo.m_suspensionLength / rest, 0.0f, 1.0f);
            w->steerAngle = info.m_steering * math::Rad2Deg;
            w->rpm = info.m_deltaRotation / std::max(dt, 1e-4f) / 6.2831853f * 60.0f;
            w->slip = 1.0f - info.m_skidInfo;
        }
        // the drawn wheels only: nothing draws them in a headless run
        if (Transform* m = wheelModels[i]; m && !headless) {
            const btTransform& t = info.m_worldTransform;  // the vehicle updated it in its step
            m->setPositionAndRotation(fromBt(t.getOrigin()), glm::normalize(fromBt(t.getRotation())));
        }
    }
}

}  // namespace engine
