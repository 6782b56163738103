/*
 * Turns a car's JSON design into a template object that can be driven by the player or by an AI.
 * CarDesign::load checks the values and the car's place in the garage list, and a fault there ends
 * the load before any object exists. buildCarTemplate then assembles the body, collision shapes,
 * controller, wheels, shadow and driver from that design. Several parts depend on each other by
 * material order, material name, tag or wheel index, so those have to change together. The role
 * decides the tags, the nitro settings and which driver component is added.
 */
#include "game/content/CarTemplates.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/CarBody.h"
#include "game/content/CarLights.h"
#include "game/content/ProceduralMesh.h"
#include "game/content/VehicleEventBinding.h"
#include "game/core/DesignData.h"

namespace game::content {

using engine::GameObject;
using engine::vec3;
using engine::vec4;

// The position in the returned list is the car's index, which both load functions rely on. The
// garage file is opened anew on each call.
std::vector<std::string> CarDesign::shippedCars() {
    // the garage lists every car in its order; each has its template under cars/
    design::ContentFile f("garage/cars.json");
    std::vector<std::string> out;
    for (auto& c : f.reader().array("cars", true)) {
        std::string name = c.nonEmptyText("name");
        // the name picks the template's file: keep it a plain file name
        if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
            c.fail("name", "must be letters, digits, _ and - only");
        out.push_back(name);
    }
    return out;
}

// Inverts shown = 0.002 * real² + 0.643 * real by taking the larger root of the quadratic. A shown
// speed of 200 gives (sqrt(0.4134 + 1.6) - 0.643) / 0.004, about 194.
float realSpeedFromShown(float y) {
    const double a = 0.002, b = 0.643;
    double d = b * b + 4 * a * y;
    // The curve has no real solution for shown speeds below about -51.7; NaN marks that case.
    if (d < 0) return std::nanf("");
    return static_cast<float>((std::sqrt(d) - b) / (2 * a));
}

CarDesign CarDesign::load(int index) {
    auto names = shippedCars();
    // Checked before the lookup, since names[index] has no bounds check of its own.
    if (index < 0 || index >= static_cast<int>(names.size()))
        throw ContentError("car index " + std::to_string(index) + " is not one of the " +
                           std::to_string(names.size()) + " shipped cars");
    return load(names[index]);
}

// Reads one design and checks it field by field. The name is checked before the path is built from
// it, so it cannot lead out of the cars folder.
CarDesign CarDesign::load(const std::string& name) {
    // names come from the command line too: keep them to plain file names
    if (name.empty() ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
        throw ContentError("car '" + name + "' is not a shipped car");
    design::ContentFile f("cars/" + name + ".json");
    JsonReader r = f.reader();
    CarDesign c;
    c.file = f.label;
    c.name = r.ownName(name);
    c.index = r.integer("index");
    std::vector<std::string> names;
    // A fault in the garage file is reported against this car's index field, with the original
    // message kept, so the log shows which car was being loaded.
    try {
        names = shippedCars();
    } catch (const ContentError& e) {
        r.fail("index", std::string("cannot be checked against the garage: ") + e.what());
    }
    // Ties the two lookups together: the third car in the garage must carry index 2, so loading by
    // index and by name give the same design. The bounds tests come first because names[c.index]
    // would otherwise read outside the list.
    if (c.index < 0 || c.index >= static_cast<int>(names.size()) || names[c.index] != name)
        r.fail("index", "does not match the car's place in the garage");
    c.mass = r.positive("mass");
    auto body = r.object("body");
    c.length = body.positive("length");
    c.width = body.positive("width");
    c.bodyHeight = body.positive("height");
    c.cabinHeight = body.positive("cabinHeight");
    c.clearance = body.positive("clearance", 0.22f);
    auto col = body.numbers("color", true);
    if (col.size() != 4) body.fail("color", "needs 4 numbers (r, g, b, a)");
    for (float v : col)
        if (v < 0 || v > 1) body.fail("color", "values must lie between 0 and 1");
    c.color = vec4(col[0], col[1], col[2], col[3]);
    // The shape already in CarDesign serves as the default and goes through the same check as a
    // shape given in the file.
    c.bodyShape = body.text("shape", c.bodyShape);
    {
        const auto& known = carBodyShapes();
        // The mesh builder falls back to the coupe for a name it does not know, so a misspelt
        // shape has to be stopped here or the car would quietly get the wrong body.
        if (std::find(known.begin(), known.end(), c.bodyShape) == known.end()) {
            std::string list;
            for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
            body.fail("shape", "must be one of " + list);
        }
    }
    auto w = r.object("wheels");
    c.wheelRadius = w.positive("radius");
    c.wheelWidth = w.positive("width");
    c.track = w.positive("track");
    c.wheelBase = w.positive("wheelBase");
    c.suspensionDistance = w.positive("suspensionDistance");
    c.spring = w.positive("spring");
    c.damper = w.positive("damper");
    auto k = r.object("controller");
    c.topSpeedShown = k.positive("topSpeedShown");
    c.engineTorque = k.positive("engineTorque");
    c.gears = k.integer("gears");
    if (c.gears < 1 || c.gears > 8) k.fail("gears", "must be between 1 and 8");
    c.gearShiftDelay = k.number("gearShiftDelay");
    if (c.gearShiftDelay < 0 || c.gearShiftDelay > 2)
        k.fail("gearShiftDelay", "must be between 0 and 2 seconds");
    c.brakeTorque = k.positive("brakeTorque");
    c.absThreshold = k.number("ABSThreshold");
    c.tyreGrip = k.positive("tyreGrip");
    c.maxSteerAngle = k.positive("maxSteerAngle");
    c.drive = k.text("drive");
    // buildCarTemplate treats anything other than front and rear as all-wheel drive, so a
    // misspelling must not get past this point.
    if (c.drive != "front" && c.drive != "rear" && c.drive != "all")
        k.fail("drive", "must be front, rear or all");
    auto n = r.object("nitro");
    c.nitroTopSpeedMultiplier = n.positive("topSpeedMultiplier");
    c.nitroHigherMultiplier = n.positive("higherMultiplier");
    c.nitroLowerMultiplier = n.positive("lowerMultiplier");
    auto p = r.object("performance");
    // Reads one low and high pair from a performance entry. Equal values are accepted and give a
    // range of zero width. The key names are parameters because the nitro entry holds two pairs,
    // capacity and refill.
    auto range = [&](const char* key, const char* lo = "minValue", const char* hi = "maxValue") {
        auto o = p.object(key);
        Range rg{o.number(lo), o.number(hi)};
        if (rg.max < rg.min) o.fail(hi, "must not be below " + std::string(lo));
        return rg;
    };
    c.engine = range("engine");
    c.transmission = range("transmission");
    {
        // The shift delays sit in the same entry as the transmission values above and are taken as
        // written, in either order.
        auto o = p.object("transmission");
        c.gearShiftDelayRange = {o.number("minGearShiftDelay"), o.number("maxGearShiftDelay")};
    }
    c.brake = range("brake");
    c.nitroCapacity = range("nitro", "minCapacitiyValue", "maxCapacitiyValue");
    c.nitroRefill = range("nitro", "minRefillValue", "maxRefillValue");
    c.tires = range("tires");
    return c;
}

namespace {
// Makes a new material on each call, so changing one part's colour does not affect another part
// built with the same name.
std::shared_ptr<engine::Material> mat(const std::string& name, vec4 color) {
    auto m = std::make_shared<engine::Material>(name);
    m->color = color;
    return m;
}
GameObject* child(const std::string& name, GameObject* parent) {
    return GameObject::create(name, &parent->transform());
}
}  // namespace

GameObject* buildCarTemplate(int index, CarRole role) {
    return buildCarTemplate(CarDesign::load(index), role);
}
GameObject* buildCarTemplate(const std::string& name, CarRole role) {
    return buildCarTemplate(CarDesign::load(name), role);
}

// Builds the whole object tree under one root. Rigidbody, controller and driver sit on the root
// itself, where code that looks them up with getComponent on the car expects them.
GameObject* buildCarTemplate(const CarDesign& c, CarRole role) {
    const bool ai = role == CarRole::AI;
    auto* root = GameObject::createTemplate(c.name);
    // Other code finds cars by this tag; the gate-time test, for one, counts the objects tagged
    // AICar.
    root->tag = ai ? "AICar" : "PlayerCar";
    auto* rb = root->addComponent<engine::Rigidbody>();
    rb->mass = c.mass;
    rb->angularDrag = 0.1f;
    // A fast car can cover more than a thin wall's thickness in one physics step; continuous
    // collision catches the hit in between.
    rb->continuousCollision = true;
    // The centre of mass sits low, about a third of the way up the body, which helps against
    // rolling over in corners. A clearance of 0.22 and a body height of 0.6 put it at 0.43.
    rb->centerOfMass = vec3(0, c.clearance + c.bodyHeight * 0.35f, 0.05f);

    // the visible body: the class's shape with windows, lamps and wheel arches
    auto* chassis = child("Chassis", root);
    auto* body = child("Body", chassis);
    float y0 = c.clearance + c.bodyHeight / 2;
    auto* br = body->addComponent<engine::MeshRenderer>();
    br->mesh = buildCarBodyMesh(c);
    auto paint = mat(c.name + "_bodycolor", c.color);
    paint->shader = engine::shaders::CarBody;  // decals and gloss go over the paint
    paint->setFloat("_Glossiness", 0.75f);
    // the hood's badge sits above the body's other UVs
    paint->setTextureOffset("_DecalFront", {0, -kHoodDecalV});
    auto glass = mat(c.name + "_glass", vec4(0.08f, 0.1f, 0.14f, 1));
    glass->setFloat("_Glossiness", 0.95f);
    auto head = mat(c.name + "_headlight", vec4(1.0f, 0.97f, 0.85f, 1));
    head->shader = engine::shaders::Unlit;
    // CarLights looks for "_taillight" in the material name, so the suffix must stay. The colour
    // starts as kTailOff to match its initial braking = false; otherwise the lamps would be wrong
    // until the first braking.
    auto tail = mat(c.name + "_taillight", CarLights::kTailOff);
    tail->shader = engine::shaders::Unlit;
    auto trim = mat(c.name + "_trim", vec4(0.06f, 0.06f, 0.07f, 1));
    // The order must follow CarBodyPart, because each sub-mesh of the body is drawn with the
    // material at its own index.
    br->materials = {paint, glass, head, tail, trim};
    // Belongs on the object with the body's renderer: CarLights reads the materials there and
    // climbs the parents to find the controller on the root.
    body->addComponent<CarLights>();

    // the collision hull: the same two boxes, few points; its floor sits a little above the
    // body's, so a landing that uses up the suspension lands on the wheels, not on the floor pan
    auto hull = std::make_shared<engine::Mesh>();
    hull->name = c.name + " Hull";
    const float floorLift = 0.1f;
    // Raising the centre by half the lift and cutting the height by the full lift moves only the
    // floor. With clearance 0.22 and height 0.6 the box runs from 0.32 to 0.82, and its top still
    // meets the body's.
    procedural::addBox(*hull, vec3(0, y0 + floorLift / 2, 0),
                       vec3(c.width, c.bodyHeight - floorLift, c.length), 0);
    procedural::addCabin(*hull, vec3(0, c.clearance + c.bodyHeight + c.cabinHeight / 2, -0.1f * c.length),
                         vec3(c.width * 0.9f, c.cabinHeight, c.length * 0.5f), 0.8f, -0.05f * c.length, 0);
    auto* colliderMesh = child("ColliderMesh", chassis);
    auto* bodyCollider = child("BodyCollider", colliderMesh);
    bodyCollider->tag = ai ? "AICarCollider" : "PlayerCarCollider";
    auto* mc = bodyCollider->addComponent<engine::MeshCollider>();
    mc->sharedMesh = hull;
    mc->convex = true;
    mc->friction = 0.3f;

    // A trigger box that reports overlaps without pushing anything. It reaches 0.1 beyond the body
    // on each side and at both ends, and runs from the clearance height to the roof.
    auto* bodyTrigger = child("BodyTrigger", chassis);
    bodyTrigger->tag = "BodyTrigger";
    auto* bt = bodyTrigger->addComponent<engine::BoxCollider>();
    bt->isTrigger = true;
    bt->size = vec3(c.width + 0.2f, c.bodyHeight + c.cabinHeight, c.length + 0.2f);
    bt->center = vec3(0, c.clearance + (c.bodyHeight + c.cabinHeight) / 2, 0);

    auto* vc = root->addComponent<engine::VehicleController>();
    // The design gives the speed as the player sees it, while the controller works in the real
    // speed, so it is converted here.
    vc->topSpeed = realSpeedFromShown(c.topSpeedShown);
    vc->engineTorque = c.engineTorque;
    vc->totalGears = c.gears;
    vc->gearShiftDelay = c.gearShiftDelay;
    vc->brakeTorque = c.brakeTorque;
    vc->ABSThreshold = c.absThreshold;
    vc->tyreGrip = c.tyreGrip;
    vc->maxSteerAngle = c.maxSteerAngle;
    vc->drive = c.drive == "front"  ? engine::VehicleController::Drive::Front
                : c.drive == "rear" ? engine::VehicleController::Drive::Rear
                                    : engine::VehicleController::Drive::All;
    vc->nitroTopSpeedMultiplier =
        ai ? 1.0f : c.nitroTopSpeedMultiplier;  // the top-speed lift is the player's
    vc->nitroHigherMultiplier = c.nitroHigherMultiplier;
    vc->nitroLowerMultiplier = c.nitroLowerMultiplier;

    // wheels: models to look at, colliders to drive on
    auto tyreMesh = buildCarWheelMesh(c);
    auto* wheels = child("Wheels", root);
    auto* colliders = child("WheelColliders", root);
    // The order fixes the wheel index everywhere below: 0 and 1 are the front wheels, 2 and 3 the
    // rear, even numbers left and odd right.
    const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    // the wheel hangs below its collider object; at rest the car's origin sits on the ground
    float top = c.wheelRadius + c.suspensionDistance * 0.75f;
    for (int i = 0; i < 4; ++i) {
        // For i = 2 this gives -0.5 * track and -0.5 * wheelBase, the rear left corner.
        vec3 at((i % 2 ? 0.5f : -0.5f) * c.track, top, (i < 2 ? 0.5f : -0.5f) * c.wheelBase);
        auto* wc = child(names[i], colliders);
        wc->transform().setLocalPosition(at);
        auto* w = wc->addComponent<engine::WheelCollider>();
        w->radius = c.wheelRadius;
        w->suspensionDistance = c.suspensionDistance;
        w->suspensionSpring = c.spring;
        w->suspensionDamper = c.damper;
        // Collider and model of a wheel go in at the same index, so that the controller's two
        // arrays describe the same wheel.
        vc->wheelColliders[i] = w;

        auto* model = child(names[i], wheels);
        // Lowers the model by the three quarters of the suspension travel that went into top,
        // which leaves its centre one wheel radius up. With radius 0.33 and travel 0.2, top is
        // 0.48 and the model sits at 0.33, touching the ground.
        model->transform().setLocalPosition(at - vec3(0, c.suspensionDistance * 0.75f, 0));
        auto* mr = model->addComponent<engine::MeshRenderer>();
        mr->mesh = tyreMesh;
        // The four wheels share one mesh but get materials of their own. The first covers tyre and
        // hub, the second rim and spokes, as the wheel mesh numbers its parts.
        mr->materials = {mat(c.name + "_wheeltyre", vec4(0.08f, 0.08f, 0.08f, 1)),
                         mat(c.name + "_rim", vec4(0.75f, 0.75f, 0.78f, 1))};
        vc->wheelModels[i] = &model->transform();
    }

    child("NitroBoost", root);
    auto* shadow = child("Blob Shadow", root);
    auto shadowMesh = std::make_shared<engine::Mesh>();
    shadowMesh->name = c.name + " Shadow";
    // Lifted 0.03 off the ground so the quad does not flicker against the road surface, and made a
    // little larger than the car so its soft edge shows around the body.
    procedural::addQuadXZ(*shadowMesh, vec3(0, 0.03f, 0), c.width * 1.2f, c.length * 1.1f);
    procedural::computeNormals(*shadowMesh);
    auto* sr = shadow->addComponent<engine::MeshRenderer>();
    sr->mesh = shadowMesh;
    auto blob = std::make_shared<engine::Material>("BlobShadow", engine::shaders::Transparent);
    blob->color = vec4(0, 0, 0, 0.6f);
    blob->mainTexture = engine::builtin::blobTexture();  // soft edges instead of a black slab
    sr->materials = {blob};
    // The quad is itself a painted shadow and must not throw another one.
    sr->castShadows = false;
    child("CarAudio", root);

    // Only the player's car raises nitro events, so an opponent's boost does not set off what
    // listens for the player's.
    root->addComponent<VehicleEventBinding>()->raiseNitroEvents = !ai;
    // A car gets exactly one source of driving input, since both kinds of driver are meant for the
    // same controller.
    if (ai)
        root->addComponent<engine::AIDriver>();
    else
        root->addComponent<engine::PlayerCarInput>();
    return root;
}

}  // namespace game::content
