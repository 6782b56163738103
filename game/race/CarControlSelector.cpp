#include "game/race/CarControlSelector.h"

#include "engine/core/GameObject.h"
#include "engine/input/DrivingInput.h"
#include "game/data/SaveManager.h"

namespace game {

namespace {
engine::GameObject* child(engine::Transform& t, const char* path) {
    auto* c = t.find(path);
    return c ? &c->gameObject() : nullptr;
}
void setActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->setActive(on);
}
}  // namespace

void CarControlSelector::awake() {
    if (!tiltCarControl) tiltCarControl = child(transform(), "TiltCarControl");
    if (!arrowCarControl) arrowCarControl = child(transform(), "ArrowCarControl");
}

void CarControlSelector::start() {
    Show(SaveManager::GetCarControlSetting());
}

void CarControlSelector::update() {
    // the pause's settings can change it mid-race; the read is a look-up in memory
    const int type = SaveManager::GetCarControlSetting();
    if (type != shown_) Show(type);
}

void CarControlSelector::Show(int type) {
    shown_ = type;
    const bool tilt = type == 1;
    setActive(tiltCarControl, tilt);
    setActive(arrowCarControl, !tilt);
    if (arrowCarControl) {
        const bool wheel = type == 2;
        setActive(child(arrowCarControl->transform(), "SteeringWheel"), wheel);
        setActive(child(arrowCarControl->transform(), "Left"), !wheel);
        setActive(child(arrowCarControl->transform(), "Right"), !wheel);
    }
    // a finger on a control that just went away must not keep steering
    engine::DrivingControls::releaseAll();
}

}  // namespace game
