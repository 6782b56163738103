/*
 * Keeps two counts for a car: currentCheckPointIndex is the checkpoint last touched, in whatever
 * direction, and checkPointsInOrder is one past the last that counted. Added to a car's root, the
 * component replaces itself in awake() with one on the body collider, whose setUpOnCollider()
 * finds the timer, the track's helpers and the car. From then on onTriggerEnter() tells triggers
 * apart by tag and hands checkpoints to CheckPointEntered(), which may lead to RaceFinished(). The
 * player's race ends with GameOver, an AI car's with AICarFinishedRace.
 */
#include "game/race/CarCheckPointController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/core/EventManagerAnimations.h"
#include "game/core/TDebug.h"
#include "game/race/CheckPointList.h"
#include "game/race/PlayerController.h"
#include "game/race/ScoreManager.h"
#include "game/race/Timer.h"
#include "game/race/WrongWayScript.h"

namespace game {

void CarCheckPointController::awake() {
    // No parent means the car's root. On a child the component is taken to be on the body collider
    // already, so a car must be a scene root when this runs.
    if (!transform().parent()) {
        moveToBodyCollider();
        return;
    }
    setUpOnCollider();
}

void CarCheckPointController::moveToBodyCollider() {
    auto* pc = gameObject().getComponent<PlayerController>();
    if (!pc) pc = gameObject().addComponent<PlayerController>();
    engine::Transform* body = pc->CheckIfCarHasPlayerTag();
    if (!body) {
        engine::Log::error(
            gameObject().name +
            "  arabasının colliderı'nın tagi yok VEYA collider'i mesh collider değil!!! Ekle!");
        setEnabled(false);
        return;
    }
    auto* mesh = body->gameObject().getComponent<engine::MeshCollider>();
    // the car collides through a convex copy and reports contacts through a trigger box
    auto* solid = engine::GameObject::create("NonTrigger GO", body->parent());
    solid->transform().setLocalPosition(body->localPosition());
    solid->transform().setLocalRotation(body->localRotation());
    solid->transform().setLocalScale(body->localScale());
    auto* hull = solid->addComponent<engine::MeshCollider>();
    hull->sharedMesh = mesh->sharedMesh;
    hull->convex = true;
    auto* box = body->gameObject().addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    if (mesh->sharedMesh && !mesh->sharedMesh->positions.empty()) {
        // Both corners start inverted so that the first vertex replaces them. Corners (-1, 0, -2)
        // and (1, 1.2, 2.4) give the centre (0, 0.6, 0.2) and the size (2, 1.2, 4.4), in the
        // mesh's own space.
        engine::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (auto& p : mesh->sharedMesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        box->center = (lo + hi) * 0.5f;
        box->size = (hi - lo);  // twice the extents
    }
    mesh->setEnabled(false);
    // This object has a parent, so the new component's awake() does the set-up instead of moving
    // again. The old one never gets a timer and so ignores contacts.
    auto* moved = body->gameObject().addComponent<CarCheckPointController>();
    moved->playerColliderTransform = body;
    engine::destroy(this);
}

void CarCheckPointController::setUpOnCollider() {
    isCarAI = gameObject().compareTag("AICarCollider");
    auto* timerGO = engine::GameObject::findWithTag("Timer");
    if (!timerGO) {  // a garage scene
        setEnabled(false);
        return;
    }
    timer = timerGO->getComponent<Timer>();
    if (auto* l = engine::GameObject::findWithTag("CheckPointList"))
        checkPointListComp = l->getComponent<CheckPointList>();
    if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
        wrongWayScript = rm->getComponent<WrongWayScript>();
    thisCarGO = &transform().root()->gameObject();
    controller = thisCarGO->getComponent<engine::VehicleController>();
    if (gameObject().compareTag("PlayerCarCollider"))
        if (auto* rm = engine::GameObject::find("RaceManager"))
            scoreManager = rm->getComponent<ScoreManager>();
}

void CarCheckPointController::start() {
    // Without a list the total stays 0, which no index + 1 can equal, so the car cannot finish.
    if (checkPointListComp) checkPointList = checkPointListComp->CheckPointArray();
    totalCheckPoints = static_cast<int>(checkPointList.size());
}

void CarCheckPointController::onEnable() {
    EventManagerAnimations::OnBonusScoreContentAnimationStarted.add(this,
                                                                    &CarCheckPointController::DestroyCar);
    EventManager::OnGameOver.add(this, &CarCheckPointController::GameOver);
}
void CarCheckPointController::onDisable() {
    EventManagerAnimations::OnBonusScoreContentAnimationStarted.remove(this,
                                                                       &CarCheckPointController::DestroyCar);
    EventManager::OnGameOver.remove(this, &CarCheckPointController::GameOver);
}

// Once the race has ended (also by the clock running out) the player's car cannot finish it
// again: a later crossing of the finish would announce a success after a failure.
void CarCheckPointController::GameOver(bool) {
    if (!isCarAI) isRaceFinished = true;
}

void CarCheckPointController::onTriggerEnter(engine::Collider& other) {
    if (!timer) return;  // not set up (moved away, or a garage scene)
    // Checkpoints, speed traps and gates are numbered by their place among their siblings;
    // reordering them in the scene renumbers them.
    const int index = other.transform().siblingIndex();
    if (other.compareTag("CheckPoint")) {
        currentCheckPointIndex = index;
        // checkPointsInOrder is also the index expected next. With 10 checkpoints and the value at
        // 3, checkpoint 3 makes it 4, checkpoint 4 makes it 5 with 3 forgiven, and checkpoint 5 or
        // 2 leaves it at 3.
        const bool inOrder = index == checkPointsInOrder || index == checkPointsInOrder + 1;
        // a car that has come round once stays round: an AI car stopping in the finish
        // trigger reports its finish again, as before
        const bool counted = (inOrder && movingForwardsThrough(other.transform())) ||
                             (checkPointsInOrder == totalCheckPoints && index + 1 == totalCheckPoints);
        if (counted) checkPointsInOrder = index + 1;
        CheckPointEntered(counted);
    } else if (other.compareTag("SpeedTrap")) {
        // Rounded up below: 99.2 is reported as 100. Without a controller the speed is 0.
        float shown = controller ? controller->displayedSpeed() : 0.0f;
        EventManager::SpeedTrapEntered(thisCarGO, index, static_cast<int>(std::ceil(shown)));
    } else if (other.compareTag("TimeChallangeGate") && (!isCarAI || isTestRun)) {
        EventManager::TimeChallangeEntered(index, timer->getCurrentTime());
    }
}

// A checkpoint faces the driving direction; a car standing still counts as going forwards.
bool CarCheckPointController::movingForwardsThrough(const engine::Transform& trigger) const {
    auto* body = thisCarGO ? thisCarGO->getComponent<engine::Rigidbody>() : nullptr;
    // With forward (0, 0, 1), a velocity of (3, 0, 10) gives 10 and passes, while (3, 0, -10)
    // gives -10 and fails. A car without a rigidbody passes.
    return !body || glm::dot(body->velocity(), trigger.forward()) >= 0.0f;
}

// Announces the touch whether it counted or not; counted matters for the finish alone, as the
// wrong-way check needs the other touches too.
void CarCheckPointController::CheckPointEntered(bool counted) {
    EventManager::CheckPointEntered(thisCarGO, currentCheckPointIndex);
    // the finish is the checkpoint with the highest number, reached driving forwards after the
    // ones before it (one of them may have been missed)
    if (currentCheckPointIndex + 1 == totalCheckPoints && counted && !isRaceFinished) RaceFinished();
    if (!isCarAI && wrongWayScript) wrongWayScript->CheckForWrongWay(currentCheckPointIndex);
}

void CarCheckPointController::RaceFinished() {
    if (controller) controller->canControl = false;
    // isRaceFinished stays false for an AI car, so a later counted crossing of the finish comes
    // through here again.
    if (isCarAI) {
        if (thisCarGO)
            if (auto* ai = thisCarGO->getComponent<engine::AIDriver>()) ai->setEnabled(false);
        if (controller) {
            controller->input.throttle = 0;
            controller->input.brake = 1;
            controller->input.boost = false;
            controller->input.handbrake = true;
        }
        EventManager::AICarFinishedRace();
        return;
    }
    // Stored before GameOver goes out, so the score manager has it by the time the end is
    // announced.
    if (scoreManager) scoreManager->gateDifferenceOfPlayerToSecondOpponent = GetSecondBestGateDifference();
    isRaceFinished = true;
    EventManager::GameOver(true);
}

// Compares the last touched checkpoints: the player at 9 with rivals at 7 and 5 gets 2. With no
// other active car the best is 0 and the result is the player's own index.
int CarCheckPointController::GetSecondBestGateDifference() const {
    int best = 0;
    for (auto* other : engine::GameObject::findObjectsOfType<CarCheckPointController>())
        if (other != this && other->isActiveAndEnabled())
            best = std::max(best, other->currentCheckPointIndex);
    TDebug::Log("currentCheckPointIndex" + std::to_string(currentCheckPointIndex));
    TDebug::Log("secondBestGate" + std::to_string(best));
    return currentCheckPointIndex - best;
}

// Removes the whole car, not just this collider, and does so for AI cars as well as the player's.
void CarCheckPointController::DestroyCar(int) {
    if (thisCarGO) engine::destroy(thisCarGO);
}

}  // namespace game
