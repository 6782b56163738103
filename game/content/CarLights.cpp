#include "game/content/CarLights.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"

namespace game::content {

void CarLights::find() {
    found_ = true;
    for (auto* t = &transform(); t && !controller_; t = t->parent())
        controller_ = t->gameObject().getComponent<engine::VehicleController>();
    if (auto* r = getComponent<engine::MeshRenderer>())
        for (auto& m : r->materials)
            if (m && m->name.find("_taillight") != std::string::npos) tail_ = m;
}

void CarLights::update() {
    // the copy's materials are its own only once it is cloned: look them up on the first frame
    if (!found_) find();
    if (!controller_ || !tail_) return;
    const bool on = controller_->input.brake > 0.05f || controller_->input.handbrake;
    if (on == braking) return;  // the material is rebuilt only when the lamps change
    braking = on;
    tail_->setColor("_Color", on ? kTailOn : kTailOff);
}

}  // namespace game::content
