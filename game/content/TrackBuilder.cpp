#include "game/content/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/RacingLine.h"
#include "game/content/CheckPointListCorrector.h"
#include "game/content/ProceduralMesh.h"
#include "game/content/TrackFurniture.h"
#include "game/content/TrackLook.h"
#include "game/content/TrackScenery.h"
#include "game/core/DebugModeControl.h"
#include "game/core/DesignData.h"
#include "game/core/ErrorChecker.h"

namespace game::content {

using engine::GameObject;
using engine::Mesh;
using engine::vec2;
using engine::vec3;
using engine::vec4;

namespace {

// How high the walls stop cars, whatever their drawn height (a car thrown off a wall at top
// speed rises about ten metres), and how thick they are.
constexpr float BarrierHeight = 15.0f;
constexpr float BarrierThickness = 2.5f;

std::shared_ptr<engine::Material> material(const std::string& name, vec4 color) {
    auto m = std::make_shared<engine::Material>(name);
    m->color = color;
    return m;
}
std::shared_ptr<engine::Material> textured(const std::string& name, const std::string& texture) {
    auto m = material(name, vec4(1));
    m->setTexture("_MainTex", texture);
    return m;
}

// Red and white kerbs on both edges where the road turns hard enough for a car to use them, laid
// just above the shoulder so they never flicker against it.
std::shared_ptr<Mesh> cornerKerbs(const TrackGeometry& g, const std::string& name, float width) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->subMeshes.resize(1);
    const int n = static_cast<int>(g.samples.size());
    auto heading = [&](int i) {
        const vec3& f = g.samples[((i % n) + n) % n].forward;
        return std::atan2(f.x, f.z);
    };
    const int reach = std::max(1, static_cast<int>(std::round(12.0f / std::max(0.5f, g.length / n))));
    std::vector<bool> corner(n);
    for (int i = 0; i < n; ++i) {
        float turn = std::remainder(heading(i + reach) - heading(i - reach), 6.2831853f);
        corner[i] = std::abs(turn) > 0.22f;  // about 13 degrees over 24 m
    }
    for (int i = 0; i < n; ++i) {
        if (!corner[i] && !corner[(i + 1) % n]) continue;
        const TrackSample& a = g.samples[i];
        const TrackSample& b = g.samples[(i + 1) % n];
        float va = a.distance / 10.0f, vb = (i + 1 == n ? g.length : b.distance) / 10.0f;
        for (float side : {-1.0f, 1.0f}) {
            auto edge = [&](const TrackSample& s, float out) {
                return s.center + s.right * side * (s.halfWidth + out) + vec3(0, 0.03f, 0);
            };
            auto base = static_cast<std::uint32_t>(m->positions.size());
            m->positions.insert(m->positions.end(),
                                {edge(a, -0.2f), edge(a, width), edge(b, -0.2f), edge(b, width)});
            m->uvs.insert(m->uvs.end(), {vec2(0, va), vec2(1, va), vec2(0, vb), vec2(1, vb)});
            auto& idx = m->subMeshes[0].indices;
            if (side > 0)
                idx.insert(idx.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
            else
                idx.insert(idx.end(), {base + 1, base + 3, base, base, base + 3, base + 2});
        }
    }
    procedural::computeNormals(*m);
    return m;
}

// A static surface: drawn, and collided with unless the track's segment colliders cover it.
GameObject* surface(const std::string& name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<engine::Material> mat, engine::Transform* parent, bool collide) {
    auto* g = GameObject::create(name, parent);
    auto* r = g->addComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->materials = {std::move(mat)};
    r->castShadows = false;
    if (collide) g->addComponent<engine::MeshCollider>()->sharedMesh = std::move(mesh);
    return g;
}

std::shared_ptr<Mesh> segmentMesh(const std::string& name, const std::vector<std::shared_ptr<Mesh>>& strips,
                                  int n, int start, int end) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->subMeshes.resize(1);
    for (const auto& strip : strips) {
        const auto& idx = strip->subMeshes[0].indices;
        // a strip holds 6 indices per span; a combined strip (both shoulders) repeats that
        for (std::size_t base = 0; base + 6 * n <= idx.size(); base += 6 * n)
            for (int span = start; span < end; ++span)
                for (int k6 = 0; k6 < 6; ++k6) {
                    m->subMeshes[0].indices.push_back(static_cast<std::uint32_t>(m->positions.size()));
                    m->positions.push_back(strip->positions[idx[base + 6 * (span % n) + k6]]);
                }
    }
    return m;
}

// The road, shoulders and walls collide as short segments, not as loop-long meshes: a wheel ray
// or a car then only meets the segments near it instead of walking every surface's whole tree.
void segmentColliders(const TrackGeometry& g, const std::vector<std::shared_ptr<Mesh>>& strips,
                      engine::Transform* root, int spansPerSegment, const std::string& name,
                      bool smoothEdges) {
    int n = static_cast<int>(g.samples.size());
    for (int start = 0, k = 0; start < n; start += spansPerSegment, ++k) {
        // a driven surface reaches one span into the next segment: a wheel ray exactly on the
        // seam between two meshes can miss both of them
        const int end = std::min(n, start + spansPerSegment) + (smoothEdges ? 1 : 0);
        auto m = segmentMesh(name + " " + std::to_string(k), strips, n, start, end);
        auto* seg = GameObject::create(m->name, root);
        auto* mc = seg->addComponent<engine::MeshCollider>();
        mc->sharedMesh = m;
        mc->smoothEdges = smoothEdges;
    }
}

// Strips along the loop between two edge offsets (in metres right of the centre) at two heights.
std::shared_ptr<Mesh> strip(const TrackGeometry& g, const std::string& name,
                            const std::function<void(const TrackSample&, vec3&, vec3&)>& edges) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    int n = static_cast<int>(g.samples.size());
    for (int i = 0; i < n; ++i) {
        vec3 a, b;
        edges(g.samples[i], a, b);
        m->positions.push_back(a);
        m->positions.push_back(b);
        float v = g.samples[i].distance / 10.0f;
        m->uvs.push_back(vec2(0, v));
        m->uvs.push_back(vec2(1, v));
    }
    // one extra pair closes the loop without a seam in the texture
    m->positions.push_back(m->positions[0]);
    m->positions.push_back(m->positions[1]);
    m->uvs.push_back(vec2(0, g.length / 10.0f));
    m->uvs.push_back(vec2(1, g.length / 10.0f));
    m->subMeshes.resize(1);
    auto& idx = m->subMeshes[0].indices;
    for (int i = 0; i < n; ++i) {
        std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, c, b, b, c, d});
    }
    procedural::computeNormals(*m);
    return m;
}

// The faces of one side's wall as a solid block: the face towards the road, the top and the far
// face (side -1 left, +1 right), each a strip along the loop.
std::vector<std::shared_ptr<Mesh>> wallBlock(const TrackGeometry& g, float shoulder, float side,
                                             const std::function<float(float)>& height) {
    auto edge = [=](const TrackSample& s, float out) {
        vec3 across = glm::normalize(vec3(s.right.x, 0, s.right.z)) * side;
        return s.center + s.right * side * (s.halfWidth + shoulder) + across * out + vec3(0, 0.05f, 0);
    };
    auto face = [&](float out0, bool top0, float out1, bool top1) {
        return strip(g, "", [=, &height](const TrackSample& s, vec3& a, vec3& b) {
            float h = height(s.distance);
            a = edge(s, out0) + vec3(0, top0 ? h : -1.0f, 0);
            b = edge(s, out1) + vec3(0, top1 ? h : -1.0f, 0);
        });
    };
    return {face(0, false, 0, true), face(0, true, BarrierThickness, true),
            face(BarrierThickness, true, BarrierThickness, false)};
}

// Behind each wall's face, inside its block, a row of solid boxes: a car forced
// through the face at speed (the face is one sided) is stopped there and not let fall inside.
void wallBackstops(const TrackGeometry& g, float shoulder, engine::Transform* parent,
                   const std::function<float(float)>& height) {
    auto* root = GameObject::create("Wall Backstops", parent);
    const int n = static_cast<int>(g.samples.size());
    // two spans (6 m) to a box: at the tightest radius (30 m) its chord is 0.15 m off the face
    const int spans = 2;
    const float behind = 0.1f, thick = BarrierThickness - behind - 0.1f;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < n; i += spans) {
            const TrackSample& a = g.samples[static_cast<std::size_t>(i)];
            const TrackSample& b = g.samples[static_cast<std::size_t>(std::min(i + spans, n) % n)];
            auto face = [&](const TrackSample& s) {
                return s.center + s.right * side * (s.halfWidth + shoulder);
            };
            vec3 fa = face(a), fb = face(b);
            vec3 along = fb - fa;
            along.y = 0;
            if (glm::dot(along, along) < 1e-4f) continue;
            const float len = glm::length(along);
            along /= len;
            vec3 out = glm::normalize(glm::cross(engine::math::up, along)) * side;
            if (glm::dot(out, vec3(a.right.x, 0, a.right.z) * side) < 0) out = -out;
            const float h = std::min(height(a.distance), height(b.distance));
            const float bottom = std::min(fa.y, fb.y) - 1.0f, top = std::max(fa.y, fb.y) + h;
            auto* o = GameObject::create("Backstop", &root->transform());
            vec3 mid = (fa + fb) * 0.5f + out * (behind + thick / 2);
            mid.y = (bottom + top) / 2;
            o->transform().setPositionAndRotation(mid, engine::math::lookRotation(along));
            o->addComponent<engine::BoxCollider>()->size = vec3(thick, top - bottom, len + 0.6f);
        }
}

// A trigger box across the road at a distance, on the layer ray casts ignore.
GameObject* trigger(const TrackData& d, const TrackGeometry& g, float at, const std::string& name,
                    const std::string& tag, engine::Transform* parent, float depth) {
    const TrackSample& s = g.at(at);
    auto* o = GameObject::create(name, parent);
    o->tag = tag;
    o->layer = GameObject::IgnoreRaycastLayer;
    vec3 flat = glm::normalize(vec3(s.forward.x, 0, s.forward.z));
    o->transform().setPositionAndRotation(s.center + vec3(0, 0.8f, 0), engine::math::lookRotation(flat));
    auto* box = o->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = vec3(2 * (s.halfWidth + d.shoulder) + 2, 8, depth);
    return o;
}

GameObject* prop(const TrackData::Prop& p, const TrackGeometry& g, int index, engine::Transform* parent) {
    const TrackSample& s = g.at(p.at);
    std::string type = p.type;
    std::string title = type == "cone" ? "Cone" : type == "barrel" ? "Barrel" : "Crate";
    auto* o = GameObject::create(title + " " + std::to_string(index), parent);
    if (type == "barrel") o->tag = "Barrel";
    vec3 flat = glm::normalize(vec3(s.forward.x, 0, s.forward.z));
    o->transform().setPositionAndRotation(s.center + s.right * p.offset, engine::math::lookRotation(flat));
    vec3 size = type == "cone"     ? vec3(0.5f, 0.8f, 0.5f)
                : type == "barrel" ? vec3(0.7f, 1.0f, 0.7f)
                                   : vec3(1.0f);
    vec4 color = type == "cone"     ? vec4(1, 0.45f, 0, 1)
                 : type == "barrel" ? vec4(0.8f, 0.1f, 0.1f, 1)
                                    : vec4(0.6f, 0.45f, 0.25f, 1);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = vec3(0, size.y / 2, 0);
    auto mat = material(title, color);

    auto* whole = GameObject::create("Whole", &o->transform());
    auto* wr = whole->addComponent<engine::MeshRenderer>();
    auto wm = std::make_shared<Mesh>();
    wm->name = title;
    if (type == "cone")
        procedural::addCabin(*wm, vec3(0, size.y / 2, 0), size, 0.3f, 0.0f);
    else
        procedural::addBox(*wm, vec3(0, size.y / 2, 0), size);
    procedural::computeNormals(*wm);
    wr->mesh = wm;
    wr->materials = {mat};

    // the pieces a breakable prop falls apart into; asleep until it breaks
    auto* parts = GameObject::create("Parts", &o->transform());
    auto piece = procedural::box(title + " Piece", size * 0.5f);
    for (int k = 0; k < 4; ++k) {
        auto* pc = GameObject::create("Piece " + std::to_string(k), &parts->transform());
        pc->transform().setLocalPosition(vec3((k & 1 ? 0.25f : -0.25f) * size.x,
                                              size.y * (k < 2 ? 0.25f : 0.75f),
                                              (k & 2 ? 0.25f : -0.25f) * size.z));
        auto* pr = pc->addComponent<engine::MeshRenderer>();
        pr->mesh = piece;
        pr->materials = {mat};
        pc->addComponent<engine::BoxCollider>()->size = size * 0.5f;
        pc->addComponent<engine::Rigidbody>()->mass = 5;
    }
    parts->setActive(false);
    return o;
}

// Top-down picture: the road in light grey on transparent, north (+z) up.
void drawMiniMap(BuiltTrack& t) {
    vec3 mn(1e9f), mx(-1e9f);
    for (auto& s : t.geometry.samples) {
        mn = glm::min(mn, s.center - vec3(s.halfWidth + t.data.shoulder));
        mx = glm::max(mx, s.center + vec3(s.halfWidth + t.data.shoulder));
    }
    float margin = 20;
    mn -= vec3(margin);
    mx += vec3(margin);
    const int size = 256;
    float extent = std::max(mx.x - mn.x, mx.z - mn.z);
    float scale = size / extent;
    auto img = std::make_shared<engine::Image>();
    img->width = img->height = size;
    img->rgba.assign(size * size * 4, 0);
    float cx = (mn.x + mx.x) / 2, cz = (mn.z + mx.z) / 2;
    auto stamp = [&](vec3 p, float r, std::uint8_t shade) {
        float px = (p.x - cx) * scale + size / 2.0f, py = size / 2.0f - (p.z - cz) * scale;
        int rr = std::max(1, static_cast<int>(std::ceil(r * scale)));
        for (int y = int(py) - rr; y <= int(py) + rr; ++y)
            for (int x = int(px) - rr; x <= int(px) + rr; ++x) {
                if (x < 0 || y < 0 || x >= size || y >= size) continue;
                if ((x - px) * (x - px) + (y - py) * (y - py) > rr * rr) continue;
                std::uint8_t* c = &img->rgba[(y * size + x) * 4];
                c[0] = c[1] = c[2] = shade;
                c[3] = 255;
            }
    };
    for (auto& s : t.geometry.samples) stamp(s.center, s.halfWidth + 1.5f, 60);
    for (auto& s : t.geometry.samples) stamp(s.center, s.halfWidth, 200);
    t.miniMap = img;
    t.miniMapPlacement = {cx, cz, 0, extent, extent};
}

}  // namespace

namespace {
// Every track scene carries the developer switches (content/developer.json; all off when the file
// is absent) and the scene checks. A scene that brings its own switches keeps them.
void developerObjects() {
    if (!GameObject::findObjectOfType<DebugModeControl>()) {
        auto* d = GameObject::create("DebugModeControl")->addComponent<DebugModeControl>();
        if (std::filesystem::exists(design::contentPath("developer.json"))) {
            design::ContentFile f("developer.json");
            JsonReader r = f.reader();
            d->debugModeOn = r.flag("debugModeOn", false);
            d->learnTimeChallangeTimes = r.flag("learnTimeChallangeTimes", false);
            d->disableAiCarLimiter = r.flag("disableAiCarLimiter", false);
            d->unlockAllCars = r.flag("unlockAllCars", false);
            d->unlockAllGameTypes = r.flag("unlockAllGameTypes", false);
            d->unlockAllMaps = r.flag("unlockAllMaps", false);
            d->overrideUserLevel = r.flag("overrideUserLevel", false);
            d->pilotLevel = r.integer("pilotLevel", 1, 20);
        }
    }
}
}  // namespace

BuiltTrack buildTrack(const std::string& trackName) {
    engine::Physics::install();
    BuiltTrack t;
    t.data = TrackData::load(trackName);
    developerObjects();
    t.geometry = TrackGeometry::sample(t.data);
    const TrackData& d = t.data;
    const TrackGeometry& g = t.geometry;

    t.root = GameObject::create("Track");
    auto* root = &t.root->transform();

    auto road = strip(g, d.name + " Road", [](const TrackSample& s, vec3& a, vec3& b) {
        a = s.center - s.right * s.halfWidth;
        b = s.center + s.right * s.halfWidth;
    });
    const WorldLook look = worldLookForTrack(trackName);
    t.look = look;
    surface("Road", road, textured("Road", asphaltTexture()), root, false);
    // shoulders fall away slightly, so rain of cars at the edge rolls back towards the road
    float sh = d.shoulder;
    auto shoulders = std::make_shared<Mesh>();
    {
        auto left = strip(g, "", [sh](const TrackSample& s, vec3& a, vec3& b) {
            a = s.center - s.right * (s.halfWidth + sh) + vec3(0, 0.05f, 0);
            b = s.center - s.right * s.halfWidth;
        });
        auto right = strip(g, "", [sh](const TrackSample& s, vec3& a, vec3& b) {
            a = s.center + s.right * s.halfWidth;
            b = s.center + s.right * (s.halfWidth + sh) + vec3(0, 0.05f, 0);
        });
        *shoulders = *left;
        auto base = static_cast<std::uint32_t>(shoulders->positions.size());
        shoulders->positions.insert(shoulders->positions.end(), right->positions.begin(),
                                    right->positions.end());
        shoulders->uvs.insert(shoulders->uvs.end(), right->uvs.begin(), right->uvs.end());
        for (auto i : right->subMeshes[0].indices) shoulders->subMeshes[0].indices.push_back(base + i);
        shoulders->name = d.name + " Shoulders";
        procedural::computeNormals(*shoulders);
    }
    surface("Shoulders", shoulders, textured("Shoulder", runOffTexture()), root, false);
    if (auto kerbs = cornerKerbs(g, d.name + " Kerbs", std::min(1.2f, sh)); !kerbs->positions.empty())
        surface("Kerbs", kerbs, textured("Kerb", kerbTexture()), root, false);

    // walls stand taller around jumps, where a car in the air would clear a normal one
    auto wallHeight = [&d](float at) {
        float h = d.wallHeight;
        for (auto& j : d.jumps)
            if (at > j.at - j.rampLength - 30 && at < j.at + j.landingLength + 80)
                h = std::max(h, d.wallHeight + j.height + 3);
        return h;
    };
    auto wallMat = textured("Wall", barrierTexture());
    auto wallLeft = strip(g, d.name + " Wall Left", [sh, wallHeight](const TrackSample& s, vec3& a, vec3& b) {
        vec3 e = s.center - s.right * (s.halfWidth + sh) + vec3(0, 0.05f, 0);
        a = e + vec3(0, wallHeight(s.distance), 0);
        b = e - vec3(0, 0.6f, 0);
    });
    auto wallRight =
        strip(g, d.name + " Wall Right", [sh, wallHeight](const TrackSample& s, vec3& a, vec3& b) {
            vec3 e = s.center + s.right * (s.halfWidth + sh) + vec3(0, 0.05f, 0);
            a = e - vec3(0, 0.6f, 0);
            b = e + vec3(0, wallHeight(s.distance), 0);
        });
    surface("Wall Left", wallLeft, wallMat, root, false);
    surface("Wall Right", wallRight, wallMat, root, false);
    // Where the road passes under another stretch of itself, the room up to that road's underside.
    std::vector<float> headroom(g.samples.size(), 1e9f);
    {
        const float reach = 2 * (d.width / 2 + sh + BarrierThickness) + 2;
        const int n = static_cast<int>(g.samples.size());
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) {
                const auto& a = g.samples[i].center;
                const auto& b = g.samples[k].center;
                float dy = b.y - a.y;
                if (dy < 3.0f) continue;
                vec3 flat = b - a;
                flat.y = 0;
                if (glm::dot(flat, flat) < reach * reach) headroom[i] = std::min(headroom[i], dy - 1.5f);
            }
    }
    // The walls collide as solid blocks much taller than they look: a car sliding into a thin
    // knee-high face at speed climbed it or was pushed through it, and left the world.
    std::vector<std::shared_ptr<Mesh>> walls;
    for (float side : {-1.0f, 1.0f})
        for (auto& face : wallBlock(g, sh, side, [&](float at) {
                 // under a bridge the barrier stops short of the road passing over it
                 return std::min(std::max(wallHeight(at), BarrierHeight), headroom[g.indexAt(at)]);
             }))
            walls.push_back(face);
    // the road and shoulders are driven over, their triangle edges smoothed; the walls are hit
    // from the side and keep their faces as they are
    auto* collisionRoot = GameObject::create("Collision", root);
    segmentColliders(g, {road, shoulders}, &collisionRoot->transform(), 12, "Road Segment", true);
    segmentColliders(g, walls, &collisionRoot->transform(), 12, "Wall Segment", false);
    wallBackstops(g, sh, &collisionRoot->transform(), [&](float at) {
        return std::min(std::max(wallHeight(at), BarrierHeight), headroom[g.indexAt(at)]);
    });

    // ground under everything; flat, just below the lowest road point
    vec3 mn(1e9f), mx(-1e9f);
    for (auto& s : g.samples) {
        mn = glm::min(mn, s.center);
        mx = glm::max(mx, s.center);
    }
    auto ground = std::make_shared<Mesh>();
    ground->name = d.name + " Ground";
    procedural::addQuadXZ(*ground, vec3((mn.x + mx.x) / 2, mn.y - 0.4f, (mn.z + mx.z) / 2), mx.x - mn.x + 600,
                          mx.z - mn.z + 600);
    procedural::computeNormals(*ground);
    auto groundMat = textured("Ground", groundTexture(look.ground));
    // drawn after the road, walls and scenery on it: most of the sheet is hidden under them
    groundMat->renderQueue = engine::Material::QueueGeometry + 1;
    groundMat->setTextureScale("_MainTex", vec2(mx.x - mn.x + 600, mx.z - mn.z + 600) / 16.0f);
    auto* groundObj = surface("Ground", ground, groundMat, root, true);
    // a thick slab under the ground sheet catches what falls hard enough to pass a thin sheet
    auto* slab = groundObj->addComponent<engine::BoxCollider>();
    slab->size = vec3(mx.x - mn.x + 600, 20, mx.z - mn.z + 600);
    slab->center = vec3((mn.x + mx.x) / 2, mn.y - 0.4f - 10.5f, (mn.z + mx.z) / 2);
    // the world ends in walls at the ground's edges: nothing drives off into the void
    {
        auto* edges = GameObject::create("World Edge", root);
        const float w = mx.x - mn.x + 600, dz = mx.z - mn.z + 600, h = mx.y - mn.y + 60;
        const vec3 c((mn.x + mx.x) / 2, mn.y - 0.4f + h / 2 - 20, (mn.z + mx.z) / 2);
        for (int k = 0; k < 4; ++k) {
            auto* box = edges->addComponent<engine::BoxCollider>();
            bool alongX = k < 2;
            float sign = k % 2 ? 1.0f : -1.0f;
            box->size = alongX ? vec3(w + 20, h, 10) : vec3(10, h, dz + 20);
            box->center = c + (alongX ? vec3(0, 0, sign * (dz / 2 + 5)) : vec3(sign * (w / 2 + 5), 0, 0));
        }
    }

    // checkpoints in driving order; the last is the finish line
    t.checkPointList = GameObject::create("CheckPointList");
    t.checkPointList->tag = "CheckPointList";
    for (std::size_t i = 0; i < d.checkpoints.size(); ++i)
        trigger(d, g, d.checkpoints[i], "CheckPoint " + std::to_string(i), "CheckPoint",
                &t.checkPointList->transform(), 1.5f);
    t.checkPointList->addComponent<CheckPointListCorrector>();

    t.timeChallangeGates = GameObject::create("Time Challange Gates");
    for (std::size_t i = 0; i < d.gates.size(); ++i) {
        auto* gate = trigger(d, g, d.gates[i], "TimeChallangeGate " + std::to_string(i), "TimeChallangeGate",
                             &t.timeChallangeGates->transform(), 1.5f);
        addArch(gate, g.at(d.gates[i]).halfWidth + d.shoulder, ArchStyle::Gate);
    }
    t.speedTraps = GameObject::create("Speed Traps");
    for (std::size_t i = 0; i < d.speedTraps.size(); ++i) {
        auto* trap = trigger(d, g, d.speedTraps[i], "SpeedTrap " + std::to_string(i), "SpeedTrap",
                             &t.speedTraps->transform(), 1.5f);
        addArch(trap, g.at(d.speedTraps[i]).halfWidth + d.shoulder, ArchStyle::SpeedTrap);
    }

    auto place = [&](const std::string& name, const TrackData::GridSlot& slot) {
        const TrackSample& s = g.at(slot.at);
        auto* o = GameObject::create(name);
        vec3 flat = glm::normalize(vec3(s.forward.x, 0, s.forward.z));
        o->transform().setPositionAndRotation(s.center + s.right * slot.offset + vec3(0, 0.15f, 0),
                                              engine::math::lookRotation(flat));
        return o;
    };
    t.playerCarPosition = place("Player Car Position", d.grid[0]);
    for (int i = 0; i < 4; ++i)
        t.aiCarPositions[i] = place("AI Car Position " + std::to_string(i), d.grid[i + 1]);
    t.finishMiniMap = place("Finish MiniMap", {d.checkpoints.back(), 0});

    auto* lineObj = GameObject::create("AI Racing Line");
    t.racingLine = lineObj->addComponent<engine::RacingLine>();
    for (auto& s : g.samples) {
        t.racingLine->points.push_back(s.center);
        t.racingLine->halfWidths.push_back(s.halfWidth);
    }
    // from a jump's lip until the car is back on its wheels it cannot brake
    for (auto& s : g.samples) {
        bool flying = false;
        for (auto& j : d.jumps) flying = flying || (s.distance >= j.at && s.distance <= j.at + 45.0f);
        t.racingLine->noBraking.push_back(flying);
    }
    t.racingLine->closed = true;
    t.racingLine->rebuild();

    auto* props = GameObject::create("Props");
    for (std::size_t i = 0; i < d.props.size(); ++i)
        t.props.push_back(prop(d.props[i], g, static_cast<int>(i), &props->transform()));

    addStartAndCheckpoints(d, g, root);
    addSceneryWhenDrawn(d, g, look, mn.y - 0.4f, root);

    float startAt = d.grid[0].at;
    t.lengthKm = (d.checkpoints.back() - startAt) / 1000.0f;
    drawMiniMap(t);
    // last, so the checks see the whole track
    if (!GameObject::findObjectOfType<ErrorChecker>())
        GameObject::create("ErrorChecker")->addComponent<ErrorChecker>();
    return t;
}

}  // namespace game::content
