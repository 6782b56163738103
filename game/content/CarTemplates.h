#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game::content {

// A car as designed in content/cars/<name>.json: body size and colour, wheels and suspension,
// mass, the controller's settings and the ranges its tuning catalogues span.
struct CarDesign {
    struct Range {
        float min = 0, max = 0;
    };
    std::string name;
    std::string file;
    int index = 0;
    float mass = 1200;
    // body
    float length = 4.2f, width = 1.8f, bodyHeight = 0.7f, cabinHeight = 0.55f, clearance = 0.22f;
    engine::vec4 color{0.8f, 0.1f, 0.1f, 1};
    std::string bodyShape = "coupe";  // one of carBodyShapes() (game/content/CarBody.h)
    // wheels
    float wheelRadius = 0.33f, wheelWidth = 0.22f, track = 1.55f, wheelBase = 2.6f;
    float suspensionDistance = 0.2f, spring = 45, damper = 4.5f;
    // controller
    float topSpeedShown = 200;  // displayed km/h; the controller gets its real speed
    float engineTorque = 400, gearShiftDelay = 0.2f, brakeTorque = 2500, absThreshold = 0.35f;
    float tyreGrip = 1.3f, maxSteerAngle = 32;
    int gears = 6;
    std::string drive = "all";
    float nitroTopSpeedMultiplier = 1.15f, nitroHigherMultiplier = 1.8f, nitroLowerMultiplier = 1.3f;
    // tuning catalogue ranges (engine in displayed km/h, transmission in torque and shift delay,
    // brake as ABS threshold, nitro capacity and refill, tyre friction multiplier)
    Range engine, transmission, gearShiftDelayRange, brake, nitroCapacity, nitroRefill, tires;

    static CarDesign load(int index);
    static CarDesign load(const std::string& name);
    // Names of the shipped cars in garage order (content/garage/cars.json).
    static std::vector<std::string> shippedCars();
};

enum class CarRole { Player, AI };

// The controller speed whose displayed speed is `shown` (the game's speed equation solved for v).
float realSpeedFromShown(float shown);

// Builds a car template (GameObject::createTemplate tree) for Instantiate:
//
//   <name>                 tag "PlayerCar" / "AICar"; Rigidbody, VehicleController,
//                          VehicleEventBinding (controller signals -> EventManager)
//                          player role: PlayerCarInput (add an AIDriver for the autopilot);
//                          AI role: AIDriver, seeded per copy with AIDriver::setSeed
//     Chassis/Body         MeshRenderer, the class's body (CarBody.h); materials "<name>_bodycolor",
//                          "<name>_glass", "<name>_headlight", "<name>_taillight", "<name>_trim";
//                          CarLights lights the tail lamps while the car brakes
//     Chassis/ColliderMesh/BodyCollider
//                          convex MeshCollider, tag "PlayerCarCollider" / "AICarCollider"
//     Chassis/BodyTrigger  trigger BoxCollider, tag "BodyTrigger"
//     Wheels/FrontLeft ... RearRight   wheel models (materials "<name>_wheeltyre", "<name>_rim")
//     WheelColliders/FrontLeft ...     WheelColliders (the controller's wheels, FL FR RL RR)
//     NitroBoost, Blob Shadow, CarAudio
//
// Bad car data throws ContentError with the file and the field in its message.
engine::GameObject* buildCarTemplate(int index, CarRole role);
engine::GameObject* buildCarTemplate(const std::string& name, CarRole role);
engine::GameObject* buildCarTemplate(const CarDesign& data, CarRole role);

}  // namespace game::content
