#include "game/demo/DemoScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Texture.h"

namespace game::demo {

using namespace engine;

DemoOptions& demoOptions() {
    static DemoOptions o;
    return o;
}

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRoadHalfWidth = 7.0f;

// Centre line of the demo track, a closed loop; t in [0, 1).
vec3 trackPoint(float t) {
    float a = t * 2 * kPi;
    return vec3(95 * std::cos(a) + 10 * std::cos(3 * a), 0, 60 * std::sin(a) + 14 * std::sin(2 * a));
}
vec3 trackTangent(float t) {
    vec3 d = trackPoint(t + 0.0005f) - trackPoint(t - 0.0005f);
    return glm::normalize(d);
}

// Mesh building: triangles are turned to face `outward` (clockwise seen from there).
struct MeshBuilder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    explicit MeshBuilder(const std::string& name, int subMeshes = 1) {
        mesh->name = name;
        mesh->subMeshes.resize(subMeshes);
    }
    std::uint32_t vertex(const vec3& p, const vec2& uv, const vec4& c) {
        mesh->positions.push_back(p);
        mesh->uvs.push_back(uv);
        mesh->colors.push_back(c);
        return static_cast<std::uint32_t>(mesh->positions.size() - 1);
    }
    void tri(int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c, const vec3& outward) {
        auto& P = mesh->positions;
        if (glm::dot(glm::cross(P[b] - P[a], P[c] - P[a]), outward) < 0) std::swap(b, c);
        mesh->subMeshes[sub].indices.insert(mesh->subMeshes[sub].indices.end(), {a, b, c});
    }
    // A quad from four corners going round its edge.
    void quad(int sub, const vec3 (&p)[4], const vec3& outward, const vec4& c, vec2 uv0 = vec2(0), vec2 uv1 = vec2(1)) {
        std::uint32_t i0 = vertex(p[0], {uv0.x, uv1.y}, c), i1 = vertex(p[1], {uv0.x, uv0.y}, c);
        std::uint32_t i2 = vertex(p[2], {uv1.x, uv0.y}, c), i3 = vertex(p[3], {uv1.x, uv1.y}, c);
        tri(sub, i0, i1, i2, outward);
        tri(sub, i0, i2, i3, outward);
    }
    // uvShift moves a face's 0..1 square elsewhere, so a decal placed for one face misses the others
    // (order: -x, +x, -y, +y, -z, +z).
    void box(int sub, const vec3& centre, const vec3& half, const vec4& c, const vec2* uvShift = nullptr) {
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2) {
                vec3 n(0);
                n[axis] = float(sign);
                vec3 u(0), v(0);
                u[(axis + 1) % 3] = half[(axis + 1) % 3];
                v[(axis + 2) % 3] = half[(axis + 2) % 3];
                vec3 f = centre + n * half[axis];
                // uv runs along the longer in-face axis so side decals lie along the car
                // on the sides (axis x) the first corner is rear-bottom, so u runs rear to front
                vec3 p[4] = {f - u - v, f + u - v, f + u + v, f - u + v};
                vec2 shift = uvShift ? uvShift[axis * 2 + (sign > 0)] : vec2(0);
                quad(sub, p, n, c, shift, shift + vec2(1));
            }
    }
    void cylinderX(int sub, const vec3& centre, float radius, float halfWidth, const vec4& c, int segments = 14) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
            vec3 r0(0, std::cos(a0) * radius, std::sin(a0) * radius), r1(0, std::cos(a1) * radius, std::sin(a1) * radius);
            vec3 hl(-halfWidth, 0, 0), hr(halfWidth, 0, 0);
            vec3 p[4] = {centre + hl + r0, centre + hr + r0, centre + hr + r1, centre + hl + r1};
            quad(sub, p, glm::normalize(r0 + r1), c);
            for (int side = -1; side <= 1; side += 2) {
                vec3 o = centre + vec3(side * halfWidth, 0, 0);
                auto a = vertex(o, {0.5f, 0.5f}, c), b = vertex(o + r0, {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)}, c),
                     d = vertex(o + r1, {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}, c);
                tri(sub, a, b, d, vec3(side, 0, 0));
            }
        }
    }
};

std::shared_ptr<Material> material(const std::string& name, const vec4& color, const char* shader = shaders::Standard,
                                   float gloss = 0) {
    auto m = std::make_shared<Material>(name, shader);
    m->color = color;
    if (gloss > 0) m->setFloat("_Glossiness", gloss);
    return m;
}

GameObject* meshObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> mats, bool castShadows = true) {
    auto* go = GameObject::create(name, parent);
    auto* r = go->addComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = std::move(mats);
    r->castShadows = castShadows;
    return go;
}

// Generated pictures for the car decals: a racing stripe with a number disc, and a bonnet badge.
void makeDecalTextures() {
    if (TextureStore::get("Demo/Decal")) return;
    auto stripe = std::make_shared<Image>();
    stripe->width = 128;
    stripe->height = 64;
    stripe->rgba.assign(128 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* p = &stripe->rgba[(y * 128 + x) * 4];
            bool band = (y > 24 && y < 32) || (y > 35 && y < 39);
            float dx = x - 64.0f, dy = y - 32.0f;
            bool disc = dx * dx + dy * dy < 18 * 18;
            bool ring = disc && dx * dx + dy * dy > 14 * 14;
            if (disc) {
                p[0] = ring ? 20 : 250; p[1] = ring ? 20 : 250; p[2] = ring ? 20 : 250; p[3] = 255;
            } else if (band) {
                p[0] = 250; p[1] = 250; p[2] = 250; p[3] = 255;
            }
        }
    TextureStore::put("Demo/Decal", stripe);
    auto badge = std::make_shared<Image>();
    badge->width = badge->height = 64;
    badge->rgba.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &badge->rgba[(y * 64 + x) * 4];
            if (std::abs(x - 32) < 6) { p[0] = 255; p[1] = 210; p[2] = 0; p[3] = 255; }
        }
    TextureStore::put("Demo/Badge", badge);
}

// Drives a car round the track centre line at a steady pace and shows nitro on the straights.
class DemoDriver : public Component {
public:
    float t = 0;          // position on the loop, 0..1
    float lane = 0;       // metres off the centre line, positive right
    float speed = 30;     // m/s
    float displayedSpeed = 0;
    std::vector<Transform*> wheels;
    std::vector<ParticleSystem*> flames;
    ParticleSystem* smoke = nullptr;

    void update() override {
        if (!demoOptions().animate) return;
        float dt = Time::deltaTime();
        t = std::fmod(t + speed * dt / 520.0f, 1.0f);
        place();
        for (auto* w : wheels) w->rotate(vec3(speed * dt / 0.35f * math::Rad2Deg, 0, 0));
        bool boost = std::fmod(Time::time(), 6.0f) < 2.5f;
        for (auto* f : flames) boost ? f->play() : f->stop();
        displayedSpeed = speed * 3.6f * (boost ? 1.2f : 1.0f);
    }
    void place() {
        vec3 fwd = trackTangent(t);
        vec3 right = glm::cross(math::up, fwd);
        transform().setPositionAndRotation(trackPoint(t) + right * lane, math::lookRotation(fwd));
    }
};

// Third-person view behind the player's car.
class DemoCamera : public Component {
public:
    Transform* target = nullptr;
    float distance = 7.5f, height = 2.6f;
    void lateUpdate() override {
        if (!target) return;
        vec3 fwd = target->forward();
        transform().setPosition(target->position() - fwd * distance + vec3(0, height, 0));
        transform().lookAt(target->position() + vec3(0, 1, 0));
    }
};

// The race HUD: a time panel, the speed ring (a radial fill) and a nitro button.
class DemoHud : public Component {
public:
    DemoDriver* player = nullptr;
    std::uint64_t source = 0;
    void onEnable() override {
        source = ScreenDraw::addSource([this](ui::DrawList& l) { draw(l); }, 10);
    }
    void onDisable() override { ScreenDraw::removeSource(source); }

    static void ring(ui::DrawList& l, vec2 c, float r0, float r1, float fill, const vec4& col) {
        const int segs = 48;
        int n = std::max(1, int(std::round(segs * math::clamp01(fill))));
        auto base = static_cast<std::uint32_t>(l.vertices.size());
        auto first = static_cast<std::uint32_t>(l.indices.size());
        for (int i = 0; i <= n; ++i) {
            // clockwise from the top, as a radial fill runs
            float a = -kPi / 2 + 2 * kPi * math::clamp01(fill) * i / n;
            vec2 d(std::cos(a), std::sin(a));
            l.vertices.push_back({c + d * r0, {0.5f, 0.5f}, col});
            l.vertices.push_back({c + d * r1, {0.5f, 0.5f}, col});
        }
        for (int i = 0; i < n; ++i) {
            std::uint32_t k = base + i * 2;
            l.indices.insert(l.indices.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
        }
        ui::DrawCommand cmd;
        cmd.firstIndex = first;
        cmd.indexCount = static_cast<std::uint32_t>(l.indices.size()) - first;
        l.commands.push_back(cmd);
    }

    void draw(ui::DrawList& l) {
        if (!demoOptions().hud) return;
        const float W = float(Screen::width()), H = float(Screen::height());
        const float s = std::min(W, H) / 720.0f;  // phone-like screens keep the same proportions
        // time panel, top left
        addScreenQuad(l, 20 * s, 20 * s, 320 * s, 84 * s, vec4(0, 0, 0, 0.55f));
        addScreenQuad(l, 20 * s, 100 * s, 320 * s, 4 * s, vec4(0, 0.92f, 1, 1));
        // speed ring, bottom right
        float speed = player ? player->displayedSpeed : 0;
        vec2 c(W - 150 * s, H - 150 * s);
        ring(l, c, 84 * s, 104 * s, 1.0f, vec4(0, 0, 0, 0.5f));
        ring(l, c, 86 * s, 102 * s, speed / 200.0f, vec4(0, 0.92f, 1, 1));
        // nitro button, bottom left
        addScreenQuad(l, 36 * s, H - 136 * s, 200 * s, 96 * s, vec4(1, 1, 1, 0.85f));
        addScreenQuad(l, 42 * s, H - 130 * s, 188 * s, 84 * s, vec4(1, 0.45f, 0.05f, 0.95f));
    }
};

GameObject* buildCar(const std::string& name, const vec4& bodyColour, bool player) {
    makeDecalTextures();
    auto* car = GameObject::create(name);
    auto* chassis = GameObject::create("Chassis", &car->transform());

    MeshBuilder body("CarBody");
    // sides share the 0..1 square (the side decals), the bonnet top sits at u 2..3 (the front decal)
    const vec2 bodyUv[6] = {{0, 0}, {0, 0}, {6, 0}, {2, 0}, {4, 0}, {4, 0}};
    body.box(0, vec3(0, 0.62f, 0), vec3(0.95f, 0.32f, 2.2f), vec4(1), bodyUv);
    auto bodyMat = material("bodycolor", bodyColour, shaders::CarBody, 0.8f);
    bodyMat->setTexture("_DecalTex", "Demo/Decal");
    bodyMat->setTextureScale("_DecalTex", vec2(1, 1));
    bodyMat->setTexture("_DecalTex2", "Demo/Decal");
    bodyMat->setTextureScale("_DecalTex2", vec2(-1, 1));
    bodyMat->setTextureOffset("_DecalTex2", vec2(1, 0));
    bodyMat->setTexture("_DecalFront", "Demo/Badge");
    bodyMat->setTextureOffset("_DecalFront", vec2(-2, 0));
    meshObject("Body", &chassis->transform(), body.mesh, {bodyMat});

    MeshBuilder cabin("Cabin");
    cabin.box(0, vec3(0, 1.18f, -0.25f), vec3(0.8f, 0.26f, 1.05f), vec4(1));
    meshObject("Cabin", &chassis->transform(), cabin.mesh, {material("glass", vec4(0.1f, 0.14f, 0.2f, 1), shaders::Standard, 0.9f)});

    auto* driver = car->addComponent<DemoDriver>();
    auto tyre = material("tyre", vec4(0.08f, 0.08f, 0.08f, 1));
    MeshBuilder wheel("Wheel");
    wheel.cylinderX(0, vec3(0), 0.36f, 0.14f, vec4(1));
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 1 : -1) * 0.92f, z = (i < 2 ? 1 : -1) * 1.35f;
        auto* w = meshObject("Wheel " + std::to_string(i), &car->transform(), wheel.mesh, {tyre});
        w->transform().setLocalPosition(vec3(x, 0.36f, z));
        driver->wheels.push_back(&w->transform());
    }
    auto* blob = GameObject::create("Blob Shadow", &car->transform());
    blob->addComponent<BlobShadow>();
    // AI cars keep their blob shadow; the player's one shows only where real shadows are off
    blob->setActive(!player || !QualitySettings::current().shadows);

    for (int side = -1; side <= 1; side += 2) {
        auto* ex = GameObject::create("Nitro Flame", &car->transform());
        ex->transform().setLocalPosition(vec3(side * 0.45f, 0.42f, -2.25f));
        ex->transform().setLocalRotation(math::euler(0, 180, 0));
        auto* ps = ex->addComponent<ParticleSystem>();
        ParticleSystem::makeNitroFlame(*ps);
        ps->randomSeed = 7 + side;
        driver->flames.push_back(ps);
    }
    return car;
}

void buildTrack() {
    const int N = 240;
    MeshBuilder road("Road", 3);  // 0 asphalt, 1 kerbs, 2 walls
    vec4 asphalt(1), red(0.85f, 0.1f, 0.08f, 1), white(0.95f, 0.95f, 0.95f, 1), wall(0.72f, 0.74f, 0.78f, 1);
    for (int i = 0; i < N; ++i) {
        float t0 = float(i) / N, t1 = float(i + 1) / N;
        vec3 p0 = trackPoint(t0), p1 = trackPoint(t1);
        vec3 r0 = glm::cross(math::up, trackTangent(t0)), r1 = glm::cross(math::up, trackTangent(t1));
        float v0 = i * 0.9f, v1 = (i + 1) * 0.9f;
        {
            vec3 q[4] = {p0 - r0 * kRoadHalfWidth, p1 - r1 * kRoadHalfWidth, p1 + r1 * kRoadHalfWidth, p0 + r0 * kRoadHalfWidth};
            road.quad(0, q, math::up, asphalt, vec2(0, v0), vec2(1, v1));
        }
        vec4 kc = (i % 2) ? red : white;
        for (int side = -1; side <= 1; side += 2) {
            float a = side * kRoadHalfWidth, b = side * (kRoadHalfWidth + 1.4f);
            vec3 q[4] = {p0 + r0 * a + vec3(0, 0.02f, 0), p1 + r1 * a + vec3(0, 0.02f, 0), p1 + r1 * b + vec3(0, 0.02f, 0),
                         p0 + r0 * b + vec3(0, 0.02f, 0)};
            road.quad(1, q, math::up, kc);
            float c = side * (kRoadHalfWidth + 4.0f);
            vec3 w[4] = {p0 + r0 * c, p0 + r0 * c + vec3(0, 1.1f, 0), p1 + r1 * c + vec3(0, 1.1f, 0), p1 + r1 * c};
            road.quad(2, w, -r0 * float(side), wall);
        }
    }
    // asphalt picture: grey with a little grain and the centre line
    if (!TextureStore::get("Demo/Asphalt")) {
        auto img = std::make_shared<Image>();
        img->width = 64;
        img->height = 64;
        img->rgba.resize(64 * 64 * 4);
        std::uint32_t seed = 12345;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                seed = seed * 1664525u + 1013904223u;
                int g = 70 + int((seed >> 24) % 14);
                bool line = std::abs(x - 32) < 1 && (y % 32) < 18;
                std::uint8_t* p = &img->rgba[(y * 64 + x) * 4];
                p[0] = p[1] = p[2] = std::uint8_t(line ? 230 : g);
                p[3] = 255;
            }
        TextureStore::put("Demo/Asphalt", img);
    }
    auto asphaltMat = material("asphalt", vec4(1));
    asphaltMat->mainTexture = "Demo/Asphalt";
    auto kerbMat = material("kerb", vec4(1));
    auto wallMat = material("wall", vec4(1));
    wallMat->doubleSided = true;
    auto* track = meshObject("Track", nullptr, road.mesh, {asphaltMat, kerbMat, wallMat});
    track->transform().setPosition(vec3(0, 0.01f, 0));

    MeshBuilder ground("Ground");
    vec3 g[4] = {{-400, 0, -400}, {-400, 0, 400}, {400, 0, 400}, {400, 0, -400}};
    ground.quad(0, g, math::up, vec4(0.36f, 0.55f, 0.25f, 1));
    meshObject("Ground", nullptr, ground.mesh, {material("grass", vec4(1))}, false);

    // a few trackside blocks to give the eye some depth
    MeshBuilder props("Props");
    for (int i = 0; i < 24; ++i) {
        float t = (i + 0.5f) / 24;
        vec3 out = glm::cross(math::up, trackTangent(t)) * (i % 2 ? 1.0f : -1.0f);
        vec3 c = trackPoint(t) + out * (kRoadHalfWidth + 12 + (i % 3) * 6);
        float h = 2 + (i % 4) * 1.5f;
        props.box(0, c + vec3(0, h / 2, 0), vec3(2.5f, h / 2, 2.5f), vec4(0.8f - 0.05f * (i % 5), 0.75f, 0.65f, 1));
    }
    meshObject("Props", nullptr, props.mesh, {material("prop", vec4(1))});

    auto* skids = GameObject::create("SkidmarksManager");
    skids->addComponent<SkidMarks>();
}

void buildScene(int cars) {
    auto& env = RenderSettings::state();
    env.skyColor = vec4(0.46f, 0.66f, 0.9f, 1);
    env.ambientLight = vec4(0.45f, 0.47f, 0.52f, 1);
    env.fog = true;
    env.fogColor = vec4(0.72f, 0.82f, 0.93f, 1);
    env.fogStartDistance = 120;
    env.fogEndDistance = 520;

    auto* sun = GameObject::create("Sun");
    // late-afternoon sun from ahead and to the left: shadows fall back towards the chase camera
    sun->transform().setRotation(math::euler(42, 155, 0));
    auto* light = sun->addComponent<Light>();
    light->type = Light::Type::Directional;
    light->shadows = Light::Shadows::Soft;
    light->intensity = 1.05f;
    GameObject::create("Reflection Probe")->addComponent<ReflectionProbe>();

    buildTrack();

    const vec4 colours[] = {{0.85f, 0.08f, 0.06f, 1}, {0.1f, 0.3f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1},
                            {0.1f, 0.65f, 0.3f, 1}, {0.9f, 0.9f, 0.92f, 1}};
    DemoDriver* player = nullptr;
    for (int i = 0; i < cars; ++i) {
        bool isPlayer = i == 0;
        auto* car = buildCar(isPlayer ? "Player Car" : "AI Car " + std::to_string(i), colours[i % 5], isPlayer);
        if (isPlayer) car->tag = "Player";
        auto* d = car->getComponent<DemoDriver>();
        d->t = 0.02f + 0.012f * i;
        d->lane = (i % 2 ? 3.0f : -3.0f) * (isPlayer ? 0.0f : 1.0f);
        d->speed = 31.0f - 0.6f * i;
        d->place();
        if (isPlayer) player = d;
    }

    auto* camGo = GameObject::create("RaceMainCamera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<Camera>();
    cam->fieldOfView = 62;
    cam->farClipPlane = 900;
    auto* follow = camGo->addComponent<DemoCamera>();
    follow->target = &player->transform();
    follow->lateUpdate();

    auto* hud = GameObject::create("MenuCanvas");
    hud->addComponent<DemoHud>()->player = player;
}

}  // namespace

void registerDemoScenes() {
    if (!SceneManager::hasScene("Demo")) SceneManager::registerScene("Demo", [](Scene&) { buildScene(1); });
    if (!SceneManager::hasScene("DemoRace")) SceneManager::registerScene("DemoRace", [](Scene&) { buildScene(5); });
}

}  // namespace game::demo
