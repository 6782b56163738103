#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/input/DrivingInput.h"
#include "engine/vehicle/Drivetrain.h"

namespace engine {

class Rigidbody;
class Transform;
class WheelCollider;
struct Collision;

namespace vehicle_detail {
struct VehicleState;
}

// What the speedometer shows, in the player's unit.
struct DashboardValues {
    float speed = 0;  // displayed speed times the unit factor
    int gear = 0;     // 0 first gear, -1 reverse
    bool neutral = true;
    bool ABS = false;
    bool ESP = false;
    bool park = false;  // handbrake on
    bool headlights = false;
};

// Drives one car: engine, automatic gearbox, brakes with ABS, tyres, handbrake and nitro, on the
// physics body of its object (a Rigidbody with the chassis colliders below it) and four
// WheelColliders. Speeds in "controller units" are the body's speed in km/h; the speed the game
// shows goes through `speedToShow` (the game's speed equation by default).
//
// Each physics step the controller reads `input` (the player's controls or the AI driver write
// it before the step) and applies it. Input is ignored while `canControl` is off or the engine
// is stopped, except brake and handbrake, so a finished car can still be stopped.
class VehicleController : public Component {
  public:
    // Layer of a car's root object (set when the car wakes up on the default layer), so drivers
    // can look for the cars around them without testing the road and the walls.
    static constexpr int VehicleLayer = 8;

    VehicleController();
    VehicleController(const VehicleController& o);
    ~VehicleController() override;

    // Every enabled controller, in the order they were enabled (the cars a driver can meet).
    static const std::vector<VehicleController*>& all();

    // Wheels, front left, front right, rear left, rear right; and their visual models.
    std::array<WheelCollider*, 4> wheelColliders{};
    std::array<Transform*, 4> wheelModels{};
    enum class Drive { Front, Rear, All } drive = Drive::All;

    // Engine and gearbox
    float topSpeed = 180.0f;      // controller units
    float engineTorque = 400.0f;  // N m at the crank
    int totalGears = 6;
    float gearShiftDelay = 0.2f;  // seconds without drive while shifting
    float finalDrive = 3.4f;
    float reverseTopSpeed = 40.0f;
    float dragCoefficient = 0.35f;  // aerodynamic drag area (m^2 times Cd)
    float downforce = 1.2f;         // N per (m/s)^2
    float airStabilizer = 3.0f;     // how fast pitch and roll settle in the air (per second)

    // Brakes and tyres
    float brakeTorque = 2500.0f;  // N m per wheel at full brake
    float ABSThreshold = 0.35f;   // share of the lock-up grip the ABS lets through above 0.6
    float handbrakeTorque = 4000.0f;
    float tyreGrip = 1.3f;  // base friction of the tyres; wheels multiply it
    // A stable rear: the rear tyres grip a little more than the front, and the anti-roll bars
    // (stiffer in front) share the load in a corner so the front, not the rear, lets go first.
    // Bars in shares of a wheel's static load per unit of compression difference.
    float rearGripBias = 1.1f;
    float antiRollFront = 1.6f, antiRollRear = 0.8f;

    // Steering
    float maxSteerAngle = 32.0f;
    float highSpeedSteerAngle = 9.0f;
    float highSpeedSteerAngleAtSpeed = 160.0f;  // controller units
    float steerSpeed = 220.0f;                  // degrees per second
    // Full lock never asks more of the tyres than they give, so full lock on keys is a fast line
    // rather than a spin. The player's controls turn it on; the AI driver steers by angle.
    bool gripLimitedSteering = false;

    // Nitro
    bool nitroAvailable = true;
    float nitroTopSpeedMultiplier = 1.15f;
    float nitroHigherMultiplier = 1.8f;
    float nitroLowerMultiplier = 1.3f;
    float nitroMultiplierChangeSpeed = 290.0f;  // displayed km/h

    // Control
    bool canControl = true;
    bool engineRunning = true;
    bool smoke = false;             // tyre smoke wanted
    bool mobileController = false;  // touch play: on-screen buttons drive the car
    bool useAccelerometerForSteer = false;
    bool steeringWheelControl = false;
    bool lowBeamHeadLightsOn = false;
    DrivingInput input;

    // Crashes
    float minimumCollisionForce = 6.0f;  // change of the body's speed (m/s) in one hit
    bool noDamageYet = true;

    // Raised by the controller: a hit of at least the minimum force (payload: this car's
    // object), and the boost input going down / up.
    Signal<GameObject*> onCrash;
    Signal<> onNitroButtonDown;
    Signal<> onNitroButtonUp;

    // The game's conversion from controller speed to displayed km/h, and the unit factor of the
    // dashboard (1 km/h, 0.62 mph), re-read at start and by refreshUnitFactor().
    std::function<float(float)> speedToShow;
    std::function<float()> unitFactorSource;
    void refreshUnitFactor();
    float unitFactor() const { return unitFactor_; }

    void KillOrStartEngine() { engineRunning = !engineRunning; }

    // Readouts
    float speed() const;           // controller units, always >= 0
    float forwardSpeed() const;    // controller units, negative when rolling backwards
    float groundSpeed() const;     // controller units over the ground (a fall adds nothing)
    float displayedSpeed() const;  // km/h the game shows, of the ground speed
    int currentGear() const { return drivetrain_.gear(); }
    bool changingGear() const { return drivetrain_.changingGear(); }
    bool isBoosting() const { return drivetrain_.boosting(); }
    bool isGrounded() const;  // at least two wheels on the ground
    float currentMaxSteerAngle() const;
    float effectiveTopSpeed() const;
    DashboardValues dashboard() const;
    Rigidbody* rigidbody() const;
    // The gearbox, steering and nitro settings as the drivetrain takes them.
    DrivetrainSettings drivetrainSettings() const;
    const Drivetrain& drivetrain() const { return drivetrain_; }

    static float defaultSpeedToShow(float v) { return 0.002f * v * v + 0.643f * v; }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& c) override;
    void onCloned(const CloneMap& map) override;

    // Called by the vehicle backend inside the physics step.
    void applyInput(float dt);
    void afterStep(float dt);
    vehicle_detail::VehicleState* state() const { return state_.get(); }

  private:
    std::unique_ptr<vehicle_detail::VehicleState> state_;
    mutable WeakRef<Rigidbody> body_;
    float unitFactor_ = 1.0f;
    Drivetrain drivetrain_;
    bool absActive_ = false;
    bool espActive_ = false;
};

}  // namespace engine
