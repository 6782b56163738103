/*
 * Compares each checkpoint number with the one before it and drives the warning's alpha.
 * CheckForWrongWay first cancels a warning still running, then starts a new Fade routine if the
 * number went down.
 */
#include "game/race/WrongWayScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void WrongWayScript::awake() {
    if (!wrongWayCG)
        if (auto* go = engine::GameObject::find("Wrong Way"))
            wrongWayCG = go->getComponent<engine::ui::CanvasGroup>();
    setAlpha(0);
}

float WrongWayScript::alpha() const {
    return wrongWayCG ? wrongWayCG->alpha : 0.0f;
}
void WrongWayScript::setAlpha(float a) {
    if (wrongWayCG) wrongWayCG->alpha = a;
}

void WrongWayScript::CheckForWrongWay(int c) {
    previousCheckPointIndex = currentCheckPointIndex;
    currentCheckPointIndex = c;
    // The old routine has to stop before the alpha is reset, or it would go on beside a new one
    // and fade that warning early.
    if (isCouroutinePlaying) {
        stopRoutine(running_);
        setAlpha(0);
        isCouroutinePlaying = false;
    }
    // Entering 4 after 5 warns; entering 5 again does not.
    if (c < previousCheckPointIndex) {
        setAlpha(1);
        running_ = startRoutine(Fade());
    }
}

engine::Routine WrongWayScript::Fade() {
    isCouroutinePlaying = true;
    co_await engine::seconds(2);
    float elapsed = 0;
    while (elapsed < aTime) {
        setAlpha(alpha() + (aValue - alpha()) * aTime);
        elapsed += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    isCouroutinePlaying = false;
}

}  // namespace game
