/*
 * Builds race furniture as meshes through kit::Builder: the arch over a gate or speed trap, and a
 * track's chequered lines, start gantry and flag posts. Both builders fill one mesh and hand it to
 * meshObject, which hangs it on a new object with the scenery atlas as its picture. The builder's
 * frame carries the state between calls: it decides where the pieces that follow land, so it must
 * be set before them and reset whenever the next group stands elsewhere.
 */
#include "game/content/TrackFurniture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/content/SceneryKit.h"

namespace game::content {

using engine::vec3;
using engine::vec4;

namespace {

std::shared_ptr<engine::Material> atlasMaterial() {
    auto m = std::make_shared<engine::Material>("Race Furniture");
    m->setTexture("_MainTex", kit::atlasTexture());
    return m;
}

engine::GameObject* meshObject(const std::string& name, engine::Transform* parent,
                               std::shared_ptr<engine::Mesh> mesh) {
    auto* g = engine::GameObject::create(name, parent);
    auto* r = g->addComponent<engine::MeshRenderer>();
    // The version is raised before the move below, because mesh is null afterwards.
    ++mesh->version;
    r->mesh = std::move(mesh);
    r->materials = {atlasMaterial()};
    return g;
}

}  // namespace

void addArch(engine::GameObject* parent, float halfWidth, ArchStyle style) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = parent->name + " Arch";
    kit::Builder b(*m);
    // The trigger's origin floats 0.8 m above the road, so the frame is lowered by that much and
    // the heights below count from the road surface.
    b.frame(vec3(0, -0.8f, 0), 0);
    const bool trap = style == ArchStyle::SpeedTrap;
    const vec4 colour = trap ? vec4(1.0f, 0.78f, 0.1f, 1) : vec4(0.1f, 0.55f, 1.0f, 1);
    const vec4 dark(0.12f, 0.13f, 0.15f, 1);
    // The posts are centred at halfWidth + 0.1 and are 0.5 m wide, so their outer faces stand at
    // halfWidth + 0.35; the banner's half span of halfWidth + 0.4 covers them with 5 cm to spare.
    const float h = 5.6f, span = 2 * halfWidth + 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (halfWidth + 0.1f);
        b.box(vec3(x, 0, 0), vec3(0.9f, 0.3f, 0.9f), dark);  // foot
        b.box(vec3(x, 0.3f, 0), vec3(0.5f, h - 0.3f, 0.5f), colour, kit::Stripes);
    }
    // the banner: coloured, with a chequered band along its top and bottom on both faces
    b.box(vec3(0, h, 0), vec3(span, 1.6f, 0.35f), colour);
    for (float face : {-1.0f, 1.0f}) {
        // Whole tiles fill the span exactly: a half width of 7 gives a span of 14.8 m and 9 tiles
        // of about 1.64 m.
        const int tiles = std::max(1, static_cast<int>(span / 1.6f));
        const float tw = span / tiles;
        for (int k = 0; k < tiles; ++k) {
            const float x0 = -span / 2 + k * tw, x1 = x0 + tw;
            for (float y : {h + 0.05f, h + 1.35f}) {
                // The banner's face is at 0.175, so the chequers sit 5 mm in front of it and do
                // not flicker against it.
                const float z = face * 0.18f;
                // The two faces look opposite ways, so left and right swap with the face to keep
                // the quad's corners in the same winding as seen from outside.
                vec3 a(face > 0 ? x0 : x1, y, z), c(face > 0 ? x1 : x0, y, z);
                b.quad(a, c, c + vec3(0, 0.2f, 0), a + vec3(0, 0.2f, 0), vec4(1), kit::Chequer);
            }
            // the middle of the banner: chevrons of the boards, pointing on
            const float z = face * 0.181f;
            vec3 a(face > 0 ? x0 : x1, h + 0.3f, z), c(face > 0 ? x1 : x0, h + 0.3f, z);
            if (k % 2 == 0) b.quad(a, c, c + vec3(0, 1.0f, 0), a + vec3(0, 1.0f, 0), vec4(1), kit::AdTwo);
        }
    }
    if (trap) {  // the camera that takes the speed
        b.box(vec3(0, h + 1.6f, 0), vec3(1.2f, 0.8f, 1.0f), dark);
        b.box(vec3(0, h + 1.75f, -0.55f), vec3(0.5f, 0.5f, 0.2f), vec4(0.3f, 0.5f, 0.9f, 1), kit::Plain);
    }
    meshObject("Arch", &parent->transform(), m);
}

void addStartAndCheckpoints(const TrackData& d, const TrackGeometry& g, engine::Transform* parent) {
    if (g.samples.empty()) return;
    auto m = std::make_shared<engine::Mesh>();
    m->name = d.name + " Start And Checkpoints";
    kit::Builder b(*m);
    b.frame(vec3(0), 0);
    // a chequered band across the road, lying on it (banking and all)
    auto line = [&](float at) {
        const TrackSample& s = g.at(at);
        const float half = s.halfWidth, depth = 1.6f;
        const vec3 fwd = glm::normalize(s.forward), up(0, 0.035f, 0);
        // Rounded to the nearest count so that tiles stay close to square: a half width of 7 gives
        // 14 / 1.6 = 8.75, so 9 tiles 1.56 m wide.
        const int tiles = std::max(1, static_cast<int>(std::round(2 * half / depth)));
        const float tw = 2 * half / tiles;
        for (int k = 0; k < tiles; ++k) {
            vec3 p0 = s.center + s.right * (-half + k * tw) + up - fwd * (depth / 2);
            vec3 p1 = p0 + s.right * tw;
            // face up: cross(b - a, c - a) points up when the corners run right, then forward
            b.quad(p1, p0, p0 + fwd * depth, p1 + fwd * depth, vec4(1), kit::Chequer);
        }
    };
    // The line lies 6 m ahead of the first grid slot, or at distance 0 when the track has no grid.
    const float startAt = d.grid.empty() ? 0 : d.grid[0].at + 6.0f;
    line(startAt);
    // The last checkpoint is the finish. Within 10 m of the start line it gets no line of its own,
    // so two bands do not overlap.
    if (!d.checkpoints.empty() && std::abs(d.checkpoints.back() - startAt) > 10) line(d.checkpoints.back());
    // the gantry over the start, its lights towards the grid
    {
        const TrackSample& s = g.at(startAt);
        const vec3 flat = glm::normalize(vec3(s.forward.x, 0, s.forward.z));
        b.frame(s.center, std::atan2(flat.x, flat.z) * 57.29578f);
        const float half = s.halfWidth + d.shoulder + 0.6f;
        const vec4 grey(0.3f, 0.32f, 0.35f, 1);
        for (float side : {-1.0f, 1.0f}) b.box(vec3(side * half, 0, 0), vec3(0.6f, 7.5f, 0.6f), grey);
        b.box(vec3(0, 7.5f, 0), vec3(2 * half + 0.6f, 1.2f, 0.6f), grey);
        for (float x : {-2.2f, 2.2f})
            b.panel(vec3(x, 7.0f, -0.32f), 3.6f, 0.75f, vec4(1), kit::Lights, false);
        // the face towards the grid is -z of this frame: turn the panels round
        b.frame(s.center, std::atan2(flat.x, flat.z) * 57.29578f + 180);
        // In the turned frame z = 0.32 falls on the plane of the first pair's -0.32, so the two
        // pairs hang back to back and the lights show from both directions.
        for (float x : {-2.2f, 2.2f}) b.panel(vec3(x, 7.0f, 0.32f), 3.6f, 0.75f, vec4(1), kit::Lights, false);
        b.frame(s.center, std::atan2(flat.x, flat.z) * 57.29578f);
        b.panel(vec3(0, 8.1f, 0.31f), 2 * half, 1.0f, vec4(1), kit::Chequer, false);
    }
    // flag posts at the checkpoints before the finish
    for (std::size_t i = 0; i + 1 < d.checkpoints.size(); ++i) {
        const TrackSample& s = g.at(d.checkpoints[i]);
        const vec3 flat = glm::normalize(vec3(s.forward.x, 0, s.forward.z));
        b.frame(s.center, std::atan2(flat.x, flat.z) * 57.29578f);
        const float half = s.halfWidth + d.shoulder * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            b.box(vec3(side * half, 0, 0), vec3(0.2f, 3.6f, 0.2f), vec4(0.9f, 0.9f, 0.92f, 1));
            // a flag on each face, flying outwards
            const float x0 = side * half, x1 = side * (half + 1.4f);
            // On the left side x1 is smaller than x0, so min and max keep the winding the same on
            // both sides; the second quad runs the other way to show the flag from behind.
            b.quad(vec3(std::min(x0, x1), 2.4f, 0), vec3(std::max(x0, x1), 2.4f, 0),
                   vec3(std::max(x0, x1), 3.4f, 0), vec3(std::min(x0, x1), 3.4f, 0), vec4(1), kit::Chequer);
            b.quad(vec3(std::max(x0, x1), 2.4f, 0), vec3(std::min(x0, x1), 2.4f, 0),
                   vec3(std::min(x0, x1), 3.4f, 0), vec3(std::max(x0, x1), 3.4f, 0), vec4(1), kit::Chequer);
        }
    }
    auto* o = meshObject("Start And Checkpoints", parent, m);
    o->getComponent<engine::MeshRenderer>()->castShadows = false;
}

}  // namespace game::content
