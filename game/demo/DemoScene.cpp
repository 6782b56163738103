/*
 * Builds a self-running race scene in code: light and sky, a track, one to five cars, a chase
 * camera and a HUD. Registration only stores callbacks; the building happens when a scene is
 * loaded, and the shared options are read at that moment. Each car is copied from a template and
 * then dressed with its own paint, nitro flames and skid effects. Small components then carry
 * state from the vehicle to the particles, tyre marks and camera frame by frame, through plain
 * pointers to objects in the same scene.
 */
#include "game/demo/DemoScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"
#include "game/race/DashboardDisplay.h"
#include "game/race/ui/HudStyle.h"
#include "game/race/ui/SpeedometerPanel.h"

namespace game::demo {

using namespace engine;

// One instance for the whole program, handed out by reference. Changes take effect at the next
// scene build, because a scene that is already standing does not read the options again.
DemoOptions& demoOptions() {
    static DemoOptions o;
    return o;
}

namespace {

constexpr float kPi = 3.14159265f;

// Generated pictures for the car decals: a racing stripe with a number disc, and a bonnet badge.
void makeDecalTextures() {
    // Called for each car that is dressed, so the pictures are made once and later calls stop
    // here. The stripe's presence stands for both pictures.
    if (TextureStore::get("Demo/Decal")) return;
    auto stripe = std::make_shared<Image>();
    stripe->width = 128;
    stripe->height = 64;
    // Zero alpha everywhere to start with; pixels outside the stripe and disc stay transparent, so
    // they can let the paint show.
    stripe->rgba.assign(128 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            // Four bytes per pixel, row after row: pixel (10, 2) starts at byte (2 * 128 + 10) * 4
            // = 1064.
            std::uint8_t* p = &stripe->rgba[(y * 128 + x) * 4];
            // The strict comparisons give a broad band on rows 25 to 31 and a thin one on rows 36
            // to 38.
            bool band = (y > 24 && y < 32) || (y > 35 && y < 39);
            float dx = x - 64.0f, dy = y - 32.0f;
            // Squared distances avoid a root. The disc has radius 18 around the middle of the
            // picture, and its outer part, beyond radius 14, becomes the dark ring.
            bool disc = dx * dx + dy * dy < 18 * 18;
            bool ring = disc && dx * dx + dy * dy > 14 * 14;
            // The disc is tested before the band, so it covers the stripe where the two overlap.
            if (disc) {
                p[0] = ring ? 20 : 250;
                p[1] = ring ? 20 : 250;
                p[2] = ring ? 20 : 250;
                p[3] = 255;
            } else if (band) {
                p[0] = 250;
                p[1] = 250;
                p[2] = 250;
                p[3] = 255;
            }
        }
    TextureStore::put("Demo/Decal", stripe);
    auto badge = std::make_shared<Image>();
    badge->width = badge->height = 64;
    badge->rgba.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &badge->rgba[(y * 64 + x) * 4];
            // An upright bar 11 pixels wide, columns 27 to 37; the rest stays transparent.
            if (std::abs(x - 32) < 6) {
                p[0] = 255;
                p[1] = 210;
                p[2] = 0;
                p[3] = 255;
            }
        }
    TextureStore::put("Demo/Badge", badge);
}

// Lights the nitro flames while the car boosts.
class DemoNitro : public Component {
  public:
    VehicleController* vehicle = nullptr;
    std::vector<ParticleSystem*> flames;
    void update() override {
        bool on = vehicle && vehicle->isBoosting();
        for (auto* f : flames) on ? f->play() : f->stop();
    }
};

// Tyre marks and smoke where a wheel slides (the race's own cars will do this from their
// controller; the demo shows the renderer's side of it).
class DemoSkids : public Component {
  public:
    VehicleController* vehicle = nullptr;
    SkidMarks* marks = nullptr;
    ParticleSystem* smoke = nullptr;
    float slipThreshold = 0.3f;
    // Result of the latest addSkidMark call for each wheel, or -1 when the wheel has no running
    // trail.
    int last[4] = {-1, -1, -1, -1};
    void update() override {
        if (!vehicle) return;
        // All four wheels share one smoke emitter, so a single sliding wheel is enough to turn it
        // on.
        bool sliding = false;
        for (int i = 0; i < 4; ++i) {
            WheelCollider* w = vehicle->wheelColliders[i];
            if (w && w->isGrounded && w->slip > slipThreshold) {
                // Handing back the wheel's previous result ties this mark to the trail it belongs
                // to.
                if (marks) last[i] = marks->addSkidMark(w->hitPoint, w->hitNormal, w->slip, last[i]);
                sliding = true;
            } else {
                // Grip or lift-off ends the trail. Without this reset the next slide would be
                // joined to the place where the last one stopped.
                last[i] = -1;
            }
        }
        if (smoke) sliding ? smoke->play() : smoke->stop();
    }
};

// Third-person view behind the player's car.
class DemoCamera : public Component {
  public:
    Transform* target = nullptr;
    float distance = 8.5f, height = 3.4f;
    vec3 smoothed{0};
    bool first = true;
    void lateUpdate() override {
        if (!target) return;
        vec3 fwd = target->forward();
        // Only the heading counts, so the camera does not rise and dip as the car pitches on
        // slopes.
        fwd.y = 0;
        // A car pointing straight up or down has no heading left, and normalising a zero vector
        // would give invalid numbers, so a fixed direction steps in.
        if (glm::length(fwd) < 1e-3f) fwd = math::forward;
        vec3 goal = target->position() - glm::normalize(fwd) * distance + vec3(0, height, 0);
        // At 60 frames a second k is 12 / 60 = 0.2, a fifth of the remaining way per frame. The
        // clamp keeps a frame longer than 1/12 s from overshooting the goal. The first frame jumps
        // straight there instead of gliding in from the origin.
        float k = first ? 1.0f : math::clamp01(Time::deltaTime() * 12);
        smoothed = first ? goal : glm::mix(smoothed, goal, k);
        first = false;
        transform().setPosition(smoothed);
        transform().lookAt(target->position() + vec3(0, 1, 0));
    }
};

// The race HUD's clock, drawn from the demo's own time (the demo has no race clock).
class DemoClock : public Component {
  public:
    ui::Text* clock = nullptr;
    void update() override {
        if (!clock) return;
        // Whole hundredths of a second: 75.5 s gives 7550, which splits into 1 minute, 15 seconds
        // and 50 hundredths and shows as 01:15:50.
        int cs = static_cast<int>(Time::time() * 100);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", cs / 6000, (cs / 100) % 60, cs % 100);
        clock->text = buf;
    }
};

// The race screen's own pieces: the clock panel, the round speedometer, the mini-map picture and
// a nitro button.
void buildHud(VehicleController* player, const std::shared_ptr<Image>& miniMap) {
    namespace anchor = ui::anchor;
    auto* canvas = ui::makeCanvas("MenuCanvas");
    auto* panel =
        &ui::makePanel(canvas, "Timer", anchor::TopLeft, vec2(20, -20), vec2(300, 84), game::hud::Backing)
             ->gameObject();
    ui::makeLabel(panel, "Label", "TIME", anchor::Left, vec2(12, 0), vec2(80, 40), 22, game::hud::White,
                  game::hud::Outline);
    canvas->addComponent<DemoClock>()->clock =
        ui::makeLabel(panel, "Clock", "00:00:00", anchor::Right, vec2(-12, 0), vec2(200, 64), 44,
                      game::hud::White, game::hud::Outline);
    game::buildSpeedometer(canvas, anchor::BottomRight, vec2(-40, 40), 220)->controller = player;
    // A track without a mini-map picture gets no panel at all, rather than an empty frame.
    if (miniMap && miniMap->width > 0) {
        // The picture goes into the store first because the image below refers to it by name.
        TextureStore::put("Demo/MiniMap", miniMap);
        auto* back = ui::makePanel(canvas, "MiniMap", anchor::TopRight, vec2(-20, -20), vec2(200, 200),
                                   game::hud::Backing);
        auto* map = ui::makeImage(&back->gameObject(), "Track", vec2(0), vec2(190, 190), vec4(1, 1, 1, 0.9f),
                                  "Demo/MiniMap");
        map->preserveAspect = true;
    }
    auto* nitro =
        ui::makeButton(canvas, "Nitro Button", "NITRO", vec2(0), vec2(200, 96), vec4(1, 0.45f, 0.05f, 0.95f));
    auto* nr = nitro->getComponent<ui::RectTransform>();
    // Both anchors sit on the canvas's lower left corner, so the position that follows is measured
    // from there and the button keeps its size.
    nr->setAnchors(vec2(0, 0), vec2(0, 0));
    nr->anchoredPosition = vec2(140, 90);
}

// The look the render side gives a car built from the car templates: glossy body paint with a
// racing stripe and bonnet badge, a soft blob shadow, nitro flames at the exhausts.
void dressCar(GameObject* car, const vec4& colour, SkidMarks* marks) {
    makeDecalTextures();
    if (auto* body = car->transform().find("Chassis/Body"))
        if (auto* r = body->gameObject().getComponent<MeshRenderer>(); r && !r->materials.empty()) {
            // Copying the material before painting keeps the colour on this car even where
            // instances share the template's material.
            auto paint = std::make_shared<Material>(*r->materials[0]);  // this car's own paint
            paint->shader = shaders::CarBody;
            paint->color = colour;
            paint->setFloat("_Glossiness", 0.8f);
            paint->setTexture("_DecalTex", "Demo/Decal");
            r->materials[0] = paint;
            // Unlike the paint, this material is edited in place, so whatever shares it sees the
            // change; each dressed car writes the same value.
            if (r->materials.size() > 1) r->materials[1]->setFloat("_Glossiness", 0.9f);
        }
    if (auto* blob = car->transform().find("Blob Shadow"))
        if (auto* r = blob->gameObject().getComponent<MeshRenderer>(); r && !r->materials.empty()) {
            auto m = std::make_shared<Material>("BlobShadow", shaders::Transparent);
            m->color = vec4(0, 0, 0, 0.6f);
            m->mainTexture = builtin::blobTexture();
            r->materials = {m};
        }
    auto* nitroObj = car->transform().find("NitroBoost");
    auto* nitro = car->addComponent<DemoNitro>();
    nitro->vehicle = car->getComponent<VehicleController>();
    // The step of 2 skips the middle: one flame at x = -0.4 and one at 0.4. They get seeds 6 and
    // 8, so the two do not flicker alike yet repeat from run to run.
    for (int side = -1; side <= 1; side += 2) {
        // A car without a NitroBoost node carries the flames on its root instead.
        auto* ex = GameObject::create("Nitro Flame", nitroObj ? nitroObj : &car->transform());
        ex->transform().setLocalPosition(vec3(side * 0.4f, 0.45f, -2.2f));
        ex->transform().setLocalRotation(math::euler(0, 180, 0));
        auto* ps = ex->addComponent<ParticleSystem>();
        ParticleSystem::makeNitroFlame(*ps);
        ps->randomSeed = 7 + side;
        nitro->flames.push_back(ps);
    }
    auto* skids = car->addComponent<DemoSkids>();
    skids->vehicle = nitro->vehicle;
    skids->marks = marks;
    auto* smokeObj = GameObject::create("Tyre Smoke", &car->transform());
    smokeObj->transform().setLocalPosition(vec3(0, 0.3f, -1.4f));
    smokeObj->transform().setLocalRotation(math::euler(-60, 180, 0));
    skids->smoke = smokeObj->addComponent<ParticleSystem>();
    ParticleSystem::makeTyreSmoke(*skids->smoke);
}

// The order matters: the sky needs the sun's direction, the cars need the track's start places and
// the skid-mark object, and the camera and HUD need the player's car. The count includes the
// player, so 1 means no opponents.
void buildScene(int cars) {
    auto& env = RenderSettings::state();
    env.skyColor = vec4(0.46f, 0.66f, 0.9f, 1);
    env.ambientLight = vec4(0.45f, 0.47f, 0.52f, 1);
    // With these values fog is complete at 700, short of the camera's far plane at 1200, so
    // distant scenery fades before it is cut off.
    env.fog = true;
    env.fogColor = vec4(0.72f, 0.82f, 0.93f, 1);
    env.fogStartDistance = 150;
    env.fogEndDistance = 700;

    auto* sun = GameObject::create("Sun");
    // late-afternoon sun from ahead and to the side: shadows fall back towards the chase camera
    sun->transform().setRotation(math::euler(42, 155, 0));
    auto* light = sun->addComponent<Light>();
    light->type = Light::Type::Directional;
    light->shadows = Light::Shadows::Soft;
    light->intensity = 1.05f;
    GameObject::create("Reflection Probe")->addComponent<ReflectionProbe>();

    game::content::BuiltTrack track = game::content::buildTrack(demoOptions().track);
    game::content::applySky(track.look, sun->transform().forward());
    auto* marks = GameObject::create("SkidmarksManager")->addComponent<SkidMarks>();

    const vec4 colours[] = {{0.85f, 0.08f, 0.06f, 1},
                            {0.1f, 0.3f, 0.85f, 1},
                            {0.95f, 0.75f, 0.1f, 1},
                            {0.1f, 0.65f, 0.3f, 1},
                            {0.9f, 0.9f, 0.92f, 1}};
    auto& pt = track.playerCarPosition->transform();
    GameObject* player = instantiate(*game::content::buildCarTemplate(0, game::content::CarRole::Player),
                                     pt.position(), pt.rotation());
    player->name = "Player Car";
    player->tag = "Player";
    // The driver is added here for the player's car, while the opponents are expected to bring one
    // from their template.
    auto* autopilot = player->addComponent<AIDriver>();  // the demo drives itself
    // Fixed seeds, 1 here and 101 to 104 for the opponents, give each driver its own repeatable
    // random sequence.
    autopilot->setSeed(1);
    dressCar(player, colours[0], marks);
    std::vector<GameObject*> templates(3, nullptr);
    // The limit of 4 keeps the index inside the five colours, of which the first is the player's.
    // The track must supply a start place for each opponent made.
    for (int i = 1; i < cars && i <= 4; ++i) {
        // Opponents 1 to 4 use templates 1, 2, 0 and 1. Each template is built on first use, so
        // the fourth car reuses the first one's.
        int index = i % 3;
        if (!templates[index])
            templates[index] = game::content::buildCarTemplate(index, game::content::CarRole::AI);
        auto& at = track.aiCarPositions[i - 1]->transform();
        GameObject* ai = instantiate(*templates[index], at.position(), at.rotation());
        if (auto* d = ai->getComponent<AIDriver>()) d->setSeed(100 + i);
        dressCar(ai, colours[i], marks);
    }
    // Comes after the cars are made, because the search can only find drivers that already exist.
    // With them switched off the cars are not driven away from their start places.
    if (!demoOptions().animate)
        for (auto* d : GameObject::findObjectsOfType<AIDriver>()) d->setEnabled(false);

    auto* camGo = GameObject::create("RaceMainCamera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<Camera>();
    cam->fieldOfView = 62;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 1200;
    auto* follow = camGo->addComponent<DemoCamera>();
    follow->target = &player->transform();

    if (demoOptions().hud) buildHud(player->getComponent<VehicleController>(), track.miniMap);
}

}  // namespace

// Names already registered are left alone, so a repeated call adds nothing twice.
void registerDemoScenes() {
    if (!SceneManager::hasScene("Demo")) SceneManager::registerScene("Demo", [](Scene&) { buildScene(1); });
    if (!SceneManager::hasScene("DemoRace"))
        SceneManager::registerScene("DemoRace", [](Scene&) { buildScene(5); });
}

}  // namespace game::demo
