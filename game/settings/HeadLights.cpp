/*
 * Finds or builds a car's headlight group and switches it by scene and setting. attachTo locates
 * or creates the group, adds beams if asked and none exist, and hands the component its lens
 * material; enabling the component then applies the saved setting. Later changes of the setting go
 * through the same ChangeHeadLightState, which matches the active scene by its own name or by a
 * level name derived from the track order in worlds.json.
 */
#include "game/settings/HeadLights.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DesignData.h"
#include "game/data/SaveManager.h"

namespace game {

// Starts from an empty list because attachTo calls this again on a group that already has the
// component.
void HeadLights::awake() {
    headLights.clear();
    for (engine::Transform* c : transform().children()) headLights.push_back(&c->gameObject());
}

void HeadLights::onEnable() {
    ChangeHeadLightState(SaveManager::GetHeadlightSetting());
}

bool HeadLights::inList(const std::string& scene) const {
    const std::string level = levelNameOf(scene);
    for (const auto& l : levelsWithHeadLights)
        if (l == scene || (!level.empty() && l == level)) return true;
    return false;
}

void HeadLights::ChangeHeadLightState(bool value) {
    const std::string& scene = engine::SceneManager::activeScene().name();
    if (scene == "MainMenu") {
        gameObject().setActive(true);
        return;  // the lens keeps its look too
    }
    const bool on = inList(scene) && value;
    if (inList(scene)) {
        for (auto* l : headLights)
            if (l) l->setActive(value);
    } else {
        gameObject().setActive(false);
    }
    // Also runs when the group was just hidden: the lens is a material of the car's body and stays
    // in view, so it needs its unlit colour.
    if (lensMaterial) lensMaterial->setColor("_Color", on ? lensOn : lensOff);
}

bool HeadLights::lit() const {
    // An empty list needs its own test, since all_of is true for no elements and would report a
    // group without lights as lit.
    if (!gameObject().activeInHierarchy() || headLights.empty()) return false;
    return std::all_of(headLights.begin(), headLights.end(), [](auto* l) { return l && l->activeSelf(); });
}

std::string HeadLights::levelNameOf(const std::string& sceneName) {
    // the worlds list is small and read once per race start
    try {
        design::ContentFile worlds("worlds.json");
        int n = 0;
        for (const auto& w : worlds.root.value("worlds", design::json::array()))
            for (const auto& t : w.value("tracks", design::json::array())) {
                // The count runs on across worlds: after a first world of three tracks, the next
                // world opens with Level04. A track without a scene name still takes a number.
                ++n;
                if (t.value("sceneNameToLoad", std::string()) == sceneName) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "Level%02d", n);
                    return buf;
                }
            }
    } catch (const std::exception&) {
        // a broken worlds list is reported where it is loaded; no level here
    }
    return {};
}

namespace {
// The front of the car's body, from the body mesh (the car points along +Z).
void bodyFront(engine::GameObject* car, float& z, float& halfWidth, float& y) {
    // Fallback for a car without a usable body mesh, so the beams still get a position near the
    // front.
    z = 2.0f, halfWidth = 0.8f, y = 0.7f;
    auto* body = car->transform().find("Chassis/Body");
    auto* r = body ? body->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
    if (!r || !r->mesh || r->mesh->positions.empty()) return;
    float maxZ = -1e9f, maxX = 0, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : r->mesh->positions) {
        maxZ = std::max(maxZ, p.z);
        maxX = std::max(maxX, std::abs(p.x));
    }
    // Only points within 0.3 of the nose count, which keeps the roof out of the height. It needs
    // the final maxZ, hence the second pass.
    for (const auto& p : r->mesh->positions)
        if (p.z > maxZ - 0.3f) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    z = maxZ;
    halfWidth = maxX;
    // Slightly above the middle of the nose: a front from 0.2 to 1.0 gives 0.2 + 0.8 * 0.55 =
    // 0.64.
    y = minY + (maxY - minY) * 0.55f;
}

engine::GameObject* findGroup(engine::GameObject* car) {
    // The first path that exists wins.
    for (const char* n : {"HeadLights", "Chassis/HeadLights", "Chassis/Body/HeadLights"})
        if (auto* t = car->transform().find(n)) return &t->gameObject();
    return nullptr;
}
}  // namespace

HeadLights* HeadLights::attachTo(engine::GameObject* car, bool withBeams) {
    if (!car) return nullptr;
    engine::GameObject* group = findGroup(car);
    std::shared_ptr<engine::Material> lens;
    if (auto* body = car->transform().find("Chassis/Body"))
        if (auto* r = body->gameObject().getComponent<engine::MeshRenderer>())
            for (auto& m : r->materials)
                if (m && m->name.find("headlight") != std::string::npos) lens = m;
    // A car that needs no beams and has neither group nor lens gets no component. A lens alone is
    // enough to go on, and a group is then created to carry the component.
    if (!group && !withBeams && !lens) return nullptr;
    if (!group) group = engine::GameObject::create("HeadLights", &car->transform());
    // Any light already in the group rules out new beams, so attaching again does not double them.
    if (withBeams && group->getComponentsInChildren<engine::Light>(true).empty()) {
        // the template's lenses (if any) glow; these light the road ahead
        float z, hw, y;
        bodyFront(car, z, hw, y);
        for (int side : {-1, 1}) {
            auto* beam = engine::GameObject::create(side < 0 ? "Beam L" : "Beam R", &group->transform());
            // Each beam sits at 70% of the half width, just ahead of the nose: a half width of 0.8
            // puts them at x -0.56 and 0.56.
            beam->transform().setLocalPosition({side * hw * 0.7f, y, z + 0.05f});
            beam->transform().setLocalRotation(engine::math::euler(8, 0, 0));
            auto* l = beam->addComponent<engine::Light>();
            l->type = engine::Light::Type::Spot;
            l->color = {1, 0.95f, 0.82f, 1};
            l->intensity = 2.5f;
            l->range = 45;
            l->spotAngle = 48;
        }
    }
    auto* h = group->getComponent<HeadLights>();
    if (!h) {
        // the lens is known before the component applies the setting on being added
        group->setActive(false);
        h = group->addComponent<HeadLights>();
        h->lensMaterial = lens;
        group->setActive(true);
    } else {
        // This component may be enabled already, in which case nothing would refresh it, so the
        // light list and the setting are renewed by hand.
        h->lensMaterial = lens;
        h->awake();  // lights added since
        h->onEnable();
    }
    return h;
}

}  // namespace game
