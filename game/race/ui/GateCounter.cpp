#include "game/race/ui/GateCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/TimeChallangeManager.h"

namespace game {

void GateCounter::update() {
    if (!recorder)
        if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
            recorder = rm->getComponent<RaceOutcomeRecorder>();
    // a race without gates has the object inactive: a scene-wide search every frame is most of
    // this panel's cost, twice a second is soon enough
    if (!gates && --lookAgainIn_ <= 0) {
        lookAgainIn_ = 30;
        if (auto* go = engine::GameObject::find("Time Challange Gates"))
            gates = go->getComponent<TimeChallangeManager>();
    }
    const int total = gates ? static_cast<int>(gates->TimeChallangesCollidersArray().size()) : 0;
    if (backing) backing->setEnabled(total > 0);
    if (!label || !recorder) return;
    // no gates (another game type, or the gates object inactive): the counter says nothing
    label->text =
        total > 0 ? "GATE " + std::to_string(recorder->outcome().gatesPassed) + "/" + std::to_string(total)
                  : std::string();
}

}  // namespace game
