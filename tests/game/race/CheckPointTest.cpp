/*
 * Drives floating box cars through a straight road of checkpoint and gate triggers and checks what
 * the race makes of each crossing. The handlers registered in SetUp record the race events in
 * vectors and a counter, which the tests compare after moving the car. A test builds the track
 * first, then the car, then steps the engine so that the checkpoint controller can move from the
 * car's root to its body collider. After that, drive sets place and velocity and lets physics
 * produce the crossings. The later tests cover the wrong-way warning, the removal of cars at the
 * results and the recovery to a checkpoint.
 */
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManagerAnimations.h"
#include "game/core/TDebug.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CheckPointList.h"
#include "game/race/ResetCarOnDoubleTap.h"
#include "game/race/ScoreManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/Timer.h"
#include "game/race/WrongWayScript.h"
#include "game/race/standin/RaceSummary.h"
#include "tests/game/race/RaceTestScene.h"

using engine::GameObject;
using engine::vec3;
using game::EventManager;

namespace {

// Half extents go in, so the box is twice as large on each axis. Corner numbers are bit sets, 1
// for +x, 2 for +y and 4 for +z: corner 5 is (+x, -y, +z). The index list relies on this
// numbering, two triangles to a face.
std::shared_ptr<engine::Mesh> boxMesh(vec3 half) {
    auto m = std::make_shared<engine::Mesh>();
    for (int i = 0; i < 8; ++i)
        m->positions.push_back(
            {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    m->subMeshes.push_back({{0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                             2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7}});
    return m;
}

// A floating box "car": a body with its body collider at Chassis/ColliderMesh/BodyCollider.
GameObject* makeCar(const std::string& name, const char* colliderTag, vec3 at) {
    auto* car = GameObject::create(name);
    car->transform().setPosition(at);
    // Without gravity the car needs neither wheels nor road, and the velocity given by drive
    // carries it straight along z.
    auto* rb = car->addComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->mass = 1000;
    auto* chassis = GameObject::create("Chassis", &car->transform());
    auto* meshGO = GameObject::create("ColliderMesh", &chassis->transform());
    auto* body = GameObject::create("BodyCollider", &meshGO->transform());
    // The tag decides how the controller treats the car: PlayerCarCollider gives a player,
    // AICarCollider an AI car, and another tag gets the car reported instead of set up.
    body->tag = colliderTag;
    body->addComponent<engine::MeshCollider>()->sharedMesh = boxMesh({1, 0.6f, 2});
    // The controller starts on the root and reaches BodyCollider only once the engine has stepped,
    // so controllerOf finds nothing before that.
    car->addComponent<game::CarCheckPointController>();
    return car;
}

}  // namespace

class CheckPointScene : public racetest::RaceSceneTest {
  protected:
    // One entry per event, true for a finish and false for a failure, so comparing the whole
    // vector also catches an event raised twice.
    std::vector<bool> gameOvers;
    std::vector<std::pair<GameObject*, int>> entered;
    int aiFinished = 0;
    // Gate index and the float sent with it; the tests check only the index.
    std::vector<std::pair<int, float>> gatesEntered;
    GameObject* car = nullptr;

    // The base fixture comes first, then physics and the handlers, all before a test calls build,
    // so no event of the race is missed.
    void SetUp() override {
        RaceSceneTest::SetUp();
        engine::Physics::install();
        EventManager::OnGameOver.add(this,
                                     std::function<void(bool)>([this](bool ok) { gameOvers.push_back(ok); }));
        EventManager::OnCheckPointEntered.add(
            this, std::function<void(GameObject*, int)>(
                      [this](GameObject* c, int i) { entered.emplace_back(c, i); }));
        EventManager::OnAICarFinishedRace.add(this, [this] { ++aiFinished; });
        EventManager::OnTimeChallangeEntered.add(
            this,
            std::function<void(int, float)>([this](int i, float t) { gatesEntered.emplace_back(i, t); }));
    }
    void build(int checkpointCount = 4) {
        buildRace(game::Difficulty::Normal, racetest::defaultTables(), 3, checkpointCount);
        // triggers across the road: checkpoints every 50 m from z = 0, gates between them
        for (auto* cp : checkpoints) cp->addComponent<engine::BoxCollider>()->size = {30, 10, 1};
        for (std::size_t i = 0; i < gates.size(); ++i) {
            // Gates sit at z = 25, 75 and 125, halfway between checkpoints, so a forward run meets
            // them in turn and never touches a gate and a checkpoint at once.
            gates[i]->transform().setPosition({0, 0, 25.0f + 50.0f * static_cast<float>(i)});
            gates[i]->addComponent<engine::BoxCollider>()->size = {30, 10, 1};
            gates[i]->getComponent<engine::BoxCollider>()->isTrigger = true;
        }
        for (auto* cp : checkpoints) cp->getComponent<engine::BoxCollider>()->isTrigger = true;
    }
    // Looks at the place where the controller ends up, not where makeCar put it. The result is
    // null if the path is absent or the controller has not moved there.
    game::CarCheckPointController* controllerOf(GameObject* c) {
        auto* body = c->transform().find("Chassis/ColliderMesh/BodyCollider");
        return body ? body->gameObject().getComponent<game::CarCheckPointController>() : nullptr;
    }
    // Teleports to x = 0 whatever lane the car was in, then covers about speed times seconds: from
    // -10 at 40 m/s for 5 s it ends near z = 190. Triggers between the old place and fromZ are
    // skipped, which the tests use to miss checkpoints.
    void drive(GameObject* c, float fromZ, float speed, float seconds) {
        c->transform().setPosition({0, 0, fromZ});
        c->getComponent<engine::Rigidbody>()->setVelocity({0, 0, speed});
        run(seconds);
    }
};

TEST_F(CheckPointScene, BodyColliderIsSplitIntoASolidHullAndATriggerBox) {
    build();
    car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
    step(2);
    EXPECT_FALSE(car->getComponent<game::CarCheckPointController>());
    auto* ctl = controllerOf(car);
    ASSERT_TRUE(ctl);
    auto* body = car->transform().find("Chassis/ColliderMesh/BodyCollider");
    EXPECT_FALSE(body->gameObject().getComponent<engine::MeshCollider>()->enabled());
    auto* box = body->gameObject().getComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    // Twice the half extents {1, 0.6, 2} given to boxMesh: the trigger box takes its size from the
    // mesh it replaces.
    EXPECT_EQ(box->size, vec3(2, 1.2f, 4));
    auto* solid = car->transform().find("Chassis/ColliderMesh/NonTrigger GO");
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->gameObject().getComponent<engine::MeshCollider>()->convex);
    EXPECT_FALSE(ctl->isCarAI);
    EXPECT_EQ(ctl->totalCheckPoints, 4);
    EXPECT_EQ(ctl->thisCarGO, car);
}

TEST_F(CheckPointScene, CarWithoutATaggedMeshColliderIsReported) {
    build();
    // The body does have a mesh collider, so the tag alone causes the report here.
    car = makeCar("Untagged", "Untagged", {0, 0, -10});
    step(1);
    EXPECT_TRUE(
        logged("Untagged  arabasının colliderı'nın tagi yok VEYA collider'i mesh collider değil!!! Ekle!"));
    EXPECT_FALSE(controllerOf(car));
}

TEST_F(CheckPointScene, DrivingThroughReportsCheckpointsGatesAndTheFinishOnce) {
    build();
    car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
    step(1);
    race.timer->setCurrentTime(9.0f);
    drive(car, -10, 40, 5.0f);  // through z = 0..150
    std::vector<int> order;
    for (auto& [c, i] : entered) {
        EXPECT_EQ(c, car);
        order.push_back(i);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(gatesEntered.size(), 3u);
    EXPECT_EQ(gatesEntered[0].first, 0);
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
    EXPECT_TRUE(controllerOf(car)->isRaceFinished);
    // The player's checkpoint index 3 less 0 for the missing rival.
    EXPECT_EQ(race.scoreManager->gateDifferenceOfPlayerToSecondOpponent, 3);  // no other cars
    // the lead's log lines are the developer's: not in a normal run
    EXPECT_FALSE(logged("secondBestGate0"));
    EXPECT_FALSE(logged("currentCheckPointIndex3"));
    // a second finish crossing raises nothing
    drive(car, 140, 40, 1.0f);
    EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(CheckPointScene, WithTheDeveloperSwitchTheFinishLogsTheLead) {
    // Set before the drive, since the lines are logged as the car crosses the finish.
    game::TDebug::isEnabled = true;
    build();
    car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
    step(1);
    race.timer->setCurrentTime(9.0f);
    drive(car, -10, 40, 5.0f);
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
    EXPECT_TRUE(logged("currentCheckPointIndex3"));
    EXPECT_TRUE(logged("secondBestGate0"));
}

TEST_F(CheckPointScene, ClockRunningOutThenCrossingTheFinishRaisesOnlyTheFailure) {
    build();
    car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
    step(1);
    race.timer->isTimerEnabled = true;
    race.timer->setCurrentTime(0.5f);
    // Twice the half second left on the clock, so it has surely run out and must stop at zero, not
    // go below.
    run(1.0f);
    ASSERT_EQ(gameOvers, std::vector<bool>{false});
    EXPECT_EQ(race.timer->getTimer(), "00:00:00");
    EXPECT_EQ(race.timer->getCurrentTime(), 0.0f);
    drive(car, 140, 40, 1.0f);  // over the finish line after the end
    EXPECT_EQ(gameOvers, std::vector<bool>{false});
    // Gives the result screen time to appear before its text is read.
    run(2.0f);
    EXPECT_EQ(race.screens->raceCompleteText->text, "RACE FAILED");
    EXPECT_FALSE(race.summary->success);
    EXPECT_EQ(race.timer->getTimer(), "00:00:00");
}

TEST_F(CheckPointScene, AICarsFinishWithoutEndingTheRaceAndCountForTheLead) {
    build();
    // The cars start 10 m apart. The AI car is then driven at x = 0 and is 2 m wide, so it passes
    // the standing player, whose body spans x = 4 to 6, without contact.
    car = makeCar("Player", "PlayerCarCollider", {5, 0, -10});
    auto* ai = makeCar("AI", "AICarCollider", {-5, 0, -10});
    step(1);
    EXPECT_TRUE(controllerOf(ai)->isCarAI);
    drive(ai, -10, 40, 5.0f);
    EXPECT_EQ(aiFinished, 1);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_TRUE(gatesEntered.empty());  // AI cars report gates only in a calibration run
    EXPECT_FALSE(controllerOf(ai)->isRaceFinished);
    drive(ai, 140, 40, 1.0f);
    EXPECT_EQ(aiFinished, 2);  // AI cars are never marked finished
    // Sets the progress by hand to get a known lead: 3 for the player less 1 for the AI car gives
    // 2.
    controllerOf(ai)->currentCheckPointIndex = 1;
    controllerOf(car)->currentCheckPointIndex = 3;
    EXPECT_EQ(controllerOf(car)->GetSecondBestGateDifference(), 2);
}

// The finish counts only for a car that came round the track forwards. Checkpoints at z = 0, 50,
// 100 and 150 (the finish); each leg teleports the car to `from` and moves it at `speed` (m/s
// along +z) for `seconds`.
TEST_F(CheckPointScene, OnlyACarThatCameRoundForwardsFinishes) {
    struct Leg {
        float from, speed, seconds;
    };
    struct Case {
        const char* name;
        std::vector<Leg> legs;
        bool finishes;
    };
    // One missed checkpoint is forgiven, two are not. A leg from -10 lasting 0.5 s ends at 10,
    // past checkpoint 0 only. Going on from 60 skips just the one at 50, while going on from 120
    // skips those at 50 and 100.
    const Case cases[] = {
        {"all checkpoints in order", {{-10, 40, 5}}, true},
        {"one checkpoint missed", {{-10, 40, 0.5f}, {60, 40, 3}}, true},
        {"reversing over the finish from beyond it", {{160, -40, 1}}, false},
        {"reversing past the last checkpoint, then turning round", {{160, -40, 2}, {80, 40, 2}}, false},
        {"two checkpoints missed", {{-10, 40, 0.5f}, {120, 40, 1.5f}}, false},
        {"the last checkpoint crossed backwards, then the finish",
         {{-10, 40, 3}, {120, -40, 0.5f}, {120, 40, 1.5f}},
         true},
        {"backwards through the finish after the last checkpoint", {{-10, 40, 3}, {160, -40, 0.5f}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh race inside one test. The fixture is already set up on entry, so
        // it is torn down first, and the last SetUp is left for the framework's own TearDown. The
        // recorded events are members and outlive this, hence the clear.
        TearDown();
        gameOvers.clear();
        SetUp();
        build();
        car = makeCar("Player", "PlayerCarCollider", {0, 0, -30});
        step(1);
        race.timer->setCurrentTime(60.0f);
        // Legs share one race, so progress carries over. In the turning-round case the car backs
        // from 160 to 80 over 150 and 100, then crosses both forwards, yet it never met 0 or 50
        // and so does not finish.
        for (const auto& leg : c.legs) drive(car, leg.from, leg.speed, leg.seconds);
        EXPECT_EQ(gameOvers, c.finishes ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(controllerOf(car)->isRaceFinished, c.finishes);
    }
}

TEST_F(CheckPointScene, WrongOrderShowsTheWarning) {
    build();
    car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
    step(1);
    // Ends near z = 102, so the car's front has reached the checkpoint at 100 but not the finish.
    drive(car, -10, 40, 2.8f);  // checkpoints 0, 1, 2
    EXPECT_EQ(race.wrongWay->alpha(), 0.0f);
    drive(car, 60, -40, 0.5f);  // back over checkpoint 1
    EXPECT_EQ(race.wrongWay->alpha(), 1.0f);
    drive(car, 90, 40, 0.5f);  // 2 again: hidden at once
    EXPECT_EQ(race.wrongWay->alpha(), 0.0f);
}

TEST_F(CheckPointScene, ResultsRemoveEveryCar) {
    build();
    car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
    step(1);
    game::EventManagerAnimations::BonusScoreContentAnimationStarted(0);
    step(1);
    // Searched by name because the car pointer must not be used once the car is destroyed.
    EXPECT_FALSE(GameObject::find("Player"));
}

class RecoverScene : public CheckPointScene {
  protected:
    game::ResetCarOnDoubleTap* reset = nullptr;
    GameObject* button = nullptr;
    void buildRecover() {
        build();
        engine::BuildScope scope;
        auto* overlay = GameObject::create("Black");
        overlay->addComponent<engine::ui::Image>();
        button = GameObject::create("RecoverButton");
        reset = overlay->addComponent<game::ResetCarOnDoubleTap>();
        reset->recoverButton = button;
    }
    void loadCar() {
        car = makeCar("Player", "PlayerCarCollider", {0, 0, -10});
        step(1);
        // Sent after the step, when the controller already sits on the body collider.
        EventManager::CarLoaded(car);
    }
};

TEST_F(RecoverScene, ResetBeforeTheFirstCheckpointPutsTheCarOnCheckpointZeroFacingOne) {
    buildRecover();
    loadCar();
    // Moved off the straight so the expected heading differs from the car's own: from the origin
    // to (50, 0, 50) the unit direction is about 0.707 in both x and z, the square root of 0.5
    // checked below.
    checkpoints[1]->transform().setPosition({50, 0, 50});
    EXPECT_FALSE(button->activeSelf());
    EventManager::Crash(car);
    step(1);
    EXPECT_TRUE(button->activeSelf());  // the floating car is slow
    reset->ResetCar();
    EXPECT_FALSE(button->activeSelf());
    // The car is set down slightly above the checkpoint's height of 0.
    EXPECT_NEAR(car->transform().position().y, 0.1f, 1e-4f);
    vec3 f = car->transform().forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-3f);
    EXPECT_TRUE(reset->fadeFromBlack);
    run(5.0f);
    EXPECT_FALSE(reset->fadeFromBlack);
}

TEST_F(RecoverScene, ResetOnTheFinalCheckpointDoesNothing) {
    buildRecover();
    loadCar();
    // Index 3 is the last of four checkpoints, so no next one exists to face. The odd position
    // makes any move by ResetCar show up.
    controllerOf(car)->currentCheckPointIndex = 3;  // the finish
    car->transform().setPosition({7, 0, 300});
    reset->ResetCar();
    EXPECT_EQ(car->transform().position(), vec3(7, 0, 300));
    EXPECT_FALSE(reset->fadeFromBlack);
}
