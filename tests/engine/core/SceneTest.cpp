/*
 * Checks how objects, components and scenes are created, copied, found, replaced and destroyed,
 * plus the transform maths beneath them. Scene tests register builder functions by name, load them
 * at once, asynchronously or in stages, and then look objects up by name to see which scene is
 * alive. Loads asked for between frames act at once, while those asked for inside a frame wait for
 * its end, so many tests advance frames with step before they check. The Counter component records
 * what it saw on waking, which lets the copy and staging tests tell the order of events.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A probe for copying and waking: awakeSawValue stays -1 until awake runs and then holds what
// value was at that moment.
struct Counter : Component {
    int value = 0;
    GameObject* target = nullptr;  // points into its own tree; copies must re-point it
    int awakeSawValue = -1;
    void awake() override { awakeSawValue = value; }
    // Runs on the copy, where target still holds the template's pointer; the map turns it into the
    // matching object of the new tree.
    void onCloned(const CloneMap& m) override { target = m.mapAs(target); }
};

// Declaring the deleted copy constructor suppresses the implicit default one, so it is declared
// again; the component can be added but not duplicated.
struct NotCopyable : Component {
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

using Scenes = testsupport::EngineTest;

TEST_F(Scenes, InstantiateCopiesTreeComponentsAndReferences) {
    GameObject* tpl = GameObject::createTemplate("Car");
    tpl->tag = "Player";
    tpl->layer = 5;
    // Parenting under the template makes the wheel part of it, so it is copied along with the
    // root.
    GameObject* wheel = GameObject::create("Wheel", &tpl->transform());
    wheel->transform().setLocalPosition({1, 0, 2});
    GameObject* hidden = GameObject::create("Hidden", &tpl->transform());
    hidden->setActive(false);
    auto* c = tpl->addComponent<Counter>();
    c->value = 7;
    c->target = wheel;
    EXPECT_FALSE(c->awakened());  // templates never run

    loadScene("S", [](Scene&) {});
    GameObject* copy = instantiate(*tpl, vec3(10, 0, 0), quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name, "Car(Clone)");
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 5);
    Transform* w = copy->transform().find("Wheel");
    // Stops the test here on a miss, because the lines below dereference w.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject().name, "Wheel");  // only the root gets the suffix
    // The wheel's local x of 1 is added to the copy's x of 10, since the given rotation is the
    // identity.
    EXPECT_NEAR(w->position().x, 11.0f, 1e-5);
    EXPECT_FALSE(copy->transform().find("Hidden")->gameObject().activeSelf());
    auto* cc = copy->getComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->value, 7);
    EXPECT_EQ(cc->awakeSawValue, 7);  // fields are copied before awake
    // The reference must lead to the copy's own wheel; left as copied, it would still point into
    // the template.
    EXPECT_EQ(cc->target, &w->gameObject());
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(GameObject::find("Car(Clone)/Wheel"), &w->gameObject());
    EXPECT_EQ(GameObject::find("Car"), nullptr);  // templates are not in any scene
}

// One component that cannot be copied does not fail the whole copy: the object is still made, only
// without it, and the log says so.
TEST_F(Scenes, InstantiateSkipsUncopyableComponentsWithAWarning) {
    GameObject* tpl = GameObject::createTemplate("T");
    tpl->addComponent<NotCopyable>();
    loadScene("S", [](Scene&) {});
    GameObject* copy = instantiate(*tpl);
    EXPECT_EQ(copy->getComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(logged("cannot be copied"));
}

TEST_F(Scenes, LookUpsByNameTagAndPath) {
    loadScene("S", [](Scene&) {
        auto* canvas = GameObject::create("MenuCanvas");
        auto* top = GameObject::create("Top Menu", &canvas->transform());
        GameObject::create("TotalCoin", &top->transform());
        auto* off = GameObject::create("Off", &canvas->transform());
        off->setActive(false);
        // Tagged but inactive, so four objects carry the tag and the tag search below must return
        // only the three active ones.
        off->tag = "CheckPoint";
        for (int i = 0; i < 3; ++i) GameObject::create("cp" + std::to_string(i))->tag = "CheckPoint";
    });
    ASSERT_NE(GameObject::find("MenuCanvas/Top Menu/TotalCoin"), nullptr);
    EXPECT_EQ(GameObject::find("MenuCanvas/Top Menu/Nope"), nullptr);
    EXPECT_EQ(GameObject::find("Off"), nullptr);  // inactive objects are not found
    EXPECT_NE(GameObject::find("MenuCanvas")->transform().find("Off"), nullptr);  // child paths see them
    auto tagged = GameObject::findGameObjectsWithTag("CheckPoint");
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[0]->name, "cp0");
    EXPECT_EQ(GameObject::findWithTag("CheckPoint")->name, "cp0");
}

TEST_F(Scenes, LoadReplacesSceneButKeepsDontDestroyOnLoadObjects) {
    // The build index follows the order of registration: Startup gets 0 and MainMenu gets 1.
    SceneManager::registerScene("Startup", [](Scene&) {
        dontDestroyOnLoad(GameObject::create("GameManager"));
        GameObject::create("StartupOnly");
    });
    SceneManager::registerScene("MainMenu", [](Scene&) { GameObject::create("MenuCanvas"); });
    std::vector<std::string> loadedNames;
    auto sub = SceneManager::sceneLoaded().subscribe([&](Scene& s) { loadedNames.push_back(s.name()); });
    SceneManager::loadScene(0);
    EXPECT_EQ(SceneManager::activeScene().name(), "Startup");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);
    step(1);
    SceneManager::loadScene("MainMenu");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_NE(GameObject::find("GameManager"), nullptr);
    EXPECT_EQ(GameObject::find("StartupOnly"), nullptr);
    EXPECT_NE(GameObject::find("MenuCanvas"), nullptr);
    // The event is raised once for each load, in the order of the loads.
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"Startup", "MainMenu"}));
}

TEST_F(Scenes, LoadDuringAFrameTakesEffectAtItsEnd) {
    // Asks for the next scene from inside its own update. Swapping at once would destroy the
    // component while its method is still running, which is why the load has to wait for the end
    // of the frame.
    struct Loader : Component {
        bool sawOld = false;
        void update() override {
            SceneManager::loadScene("B");
            sawOld = GameObject::find("InA") != nullptr;
        }
    };
    SceneManager::registerScene("A", [](Scene&) { GameObject::create("InA")->addComponent<Loader>(); });
    SceneManager::registerScene("B", [](Scene&) { GameObject::create("InB"); });
    SceneManager::loadScene("A");
    auto* loader = GameObject::find("InA")->getComponent<Loader>();
    // Taken before the step, because the raw pointer dangles once the old scene is gone; the weak
    // reference can still be asked afterwards.
    WeakRef<Loader> ref(loader);
    step(1);
    EXPECT_FALSE(ref);  // the old scene's objects are gone and read as null
    EXPECT_NE(GameObject::find("InB"), nullptr);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    SceneManager::registerScene("Menu", [](Scene&) { GameObject::create("Old"); });
    SceneManager::registerScene("Track", [](Scene&) { GameObject::create("CheckPointList"); });
    SceneManager::loadScene("Menu");
    auto op = SceneManager::loadSceneAsync("Track");
    // Cleared before the first step, so that the load cannot activate before the test sees it
    // hold.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        step(1);
        progress.push_back(op->progress());
    }
    EXPECT_LT(progress[0], 0.9f);
    EXPECT_EQ(progress.back(), 0.9f);  // exactly 0.9: callers test for that value
    EXPECT_FALSE(op->isDone());
    // While an asynchronous load holds, the old scene stays whole; it is replaced only on
    // activation.
    EXPECT_NE(GameObject::find("Old"), nullptr);
    op->allowSceneActivation = true;
    step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene().name(), "Track");
    EXPECT_EQ(GameObject::find("Old"), nullptr);
}

// A staged load runs the builder and then one stage a frame; progress counts the stages, the new
// objects wake together only when activation is allowed, and a plain load or a sync load runs
// every stage at once.
TEST_F(Scenes, StagedLoadCountsItsStagesAndWakesTheSceneAtTheEnd) {
    SceneManager::registerScene("Menu", [](Scene&) { GameObject::create("Old"); });
    SceneManager::registerScene("Track", [](Scene& s) {
        GameObject::create("Ground")->addComponent<Counter>();
        // The index is captured by value, since the stages run in later frames, after this loop
        // has ended.
        for (int i = 0; i < 3; ++i)
            s.addLoadStage([i] { GameObject::create("Car" + std::to_string(i))->addComponent<Counter>(); });
    });
    SceneManager::loadScene("Menu");
    auto op = SceneManager::loadSceneInStages("Track");
    op->allowSceneActivation = false;
    int raised = 0;
    // Subscribed after Menu was loaded, so only the activation of Track is counted.
    auto sub = SceneManager::sceneLoaded().subscribe([&](Scene&) { ++raised; });
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        step(1);
        progress.push_back(op->progress());
    }
    // The builder and three stages make four parts that share 0.9 between them: 0.225, 0.45, 0.675
    // and 0.9 after frames one to four. The last two of the six frames stay at 0.9.
    EXPECT_FLOAT_EQ(progress[0], 0.9f / 4);  // the builder: one part of four
    EXPECT_FLOAT_EQ(progress[1], 0.9f / 2);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_EQ(progress.back(), 0.9f);
    EXPECT_EQ(GameObject::find("Old"), nullptr);  // the loading screen covers the gap
    ASSERT_NE(GameObject::find("Car2"), nullptr);
    // Ground has existed since the first frame, yet it sleeps until the whole scene is released;
    // otherwise it could wake before the cars it shares the scene with are built.
    EXPECT_FALSE(GameObject::find("Ground")->getComponent<Counter>()->awakened());
    EXPECT_EQ(raised, 0);
    op->allowSceneActivation = true;
    step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(GameObject::find("Ground")->getComponent<Counter>()->awakened());
    EXPECT_TRUE(GameObject::find("Car2")->getComponent<Counter>()->awakened());

    // a plain load runs the stages at once
    SceneManager::loadScene("Menu");
    SceneManager::loadScene("Track");
    EXPECT_NE(GameObject::find("Car2"), nullptr);
    EXPECT_TRUE(GameObject::find("Car2")->getComponent<Counter>()->awakened());

    // abandoned half-way by a plain load: the later scene is built and wakes as usual
    SceneManager::loadScene("Menu");
    auto half = SceneManager::loadSceneInStages("Track");
    // Enough for the builder and the first stage only, so Car0 exists and Car2 does not yet.
    step(2);
    SceneManager::loadScene("Menu");
    step(1);
    // An abandoned operation still reports that it is done, so code waiting on it does not wait
    // for ever.
    EXPECT_TRUE(half->isDone());
    EXPECT_EQ(GameObject::find("Car2"), nullptr);
    SceneManager::registerScene("Plain", [](Scene&) { GameObject::create("P")->addComponent<Counter>(); });
    SceneManager::loadScene("Plain");
    // The holding back of awake belongs to the staged load and must not linger after it is
    // abandoned, or objects of later scenes would never wake.
    EXPECT_TRUE(GameObject::find("P")->getComponent<Counter>()->awakened());
}

TEST_F(Scenes, UnknownSceneIsReportedAndNothingChanges) {
    loadScene("Here", [](Scene&) { GameObject::create("Stay"); });
    SceneManager::loadScene("Nowhere");
    // Even for an unknown name the caller gets an operation to ask, already finished, and the
    // current scene stays.
    auto op = SceneManager::loadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(logged("Scene 'Nowhere' is not registered"));
    EXPECT_NE(GameObject::find("Stay"), nullptr);
}

// Two types under one base, so that a search for the base has two candidates and the order of
// adding decides.
struct Base : Component {};
struct First : Base {};
struct Second : Base {};

TEST_F(Scenes, ComponentLookUpsFollowAddsAndDestroys) {
    loadScene("S", [](Scene&) {});
    GameObject* go = GameObject::create("Box");
    // Asked before anything is added, so the adds below must overturn a remembered miss.
    EXPECT_EQ(go->getComponent<Base>(), nullptr);  // a miss is remembered too
    auto* second = go->addComponent<Second>();
    EXPECT_EQ(go->getComponent<Base>(), second);
    auto* first = go->addComponent<First>();
    EXPECT_EQ(go->getComponent<Base>(), second);  // the first match in order
    EXPECT_EQ(go->getComponent<First>(), first);
    // a component marked for destruction is no longer found, even before it is freed
    destroy(second, 0.5f);
    // The delay has not run out, so the component still counts as present.
    EXPECT_EQ(go->getComponent<Base>(), second);
    // 30 frames make 0.6 s, past the delay of 0.5 s.
    step(30);
    EXPECT_EQ(go->getComponent<Base>(), first);
    EXPECT_EQ(go->getComponent<Second>(), nullptr);
    // more types asked than the cache keeps: every answer stays right
    struct T1 : Component {};
    struct T2 : Component {};
    struct T3 : Component {};
    // Eight types are asked in turn, three times over, so that answers pushed out of the cache are
    // asked for again.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(go->getComponent<T1>(), nullptr);
        EXPECT_EQ(go->getComponent<T2>(), nullptr);
        EXPECT_EQ(go->getComponent<T3>(), nullptr);
        EXPECT_EQ(go->getComponent<First>(), first);
        EXPECT_EQ(go->getComponent<Second>(), nullptr);
        EXPECT_EQ(go->getComponent<Component>(), first);
        EXPECT_EQ(go->getComponent<Base>(), first);
        EXPECT_EQ(go->getComponent<Counter>(), nullptr);
    }
    // The rounds above answered null for this type; adding one must replace that answer.
    auto* t3 = go->addComponent<T3>();
    EXPECT_EQ(go->getComponent<T3>(), t3);
}

// Compares with exact equality instead of a tolerance, so the yaw-only function has to agree with
// the full conversion on every sample.
TEST(TransformMaths, YawAloneIsTheFullEulerYawToTheBit) {
    // The hand-picked cases are the awkward ones: no rotation, pitch at and just below 90 degrees,
    // where yaw and roll merge, and a quaternion that is not of unit length.
    std::vector<quat> qs{quat(1, 0, 0, 0), math::euler(90, 30, 0), math::euler(-90, 200, 10),
                         math::euler(89.9999f, 45, 5), quat(0.3f, -0.2f, 0.9f, 0.1f)};
    // The multipliers scatter the samples over pitch -180 to 179, yaw -360 to 359 and roll 0 to
    // 359, the same on every run.
    for (int i = 0; i < 400; ++i)
        qs.push_back(math::euler(static_cast<float>(i * 37 % 360) - 180,
                                 static_cast<float>(i * 53 % 720) - 360, static_cast<float>(i * 11 % 360)));
    for (const quat& q : qs) EXPECT_EQ(math::yawOf(q), math::toEuler(q).y) << glm::to_string(q);
}

TEST(TransformMaths, HierarchyEulerAndLookAt) {
    // This test has no fixture, so it clears the engine's shared state itself, here and again at
    // the end.
    engine::Engine::reset();
    auto* parent = GameObject::create("p");
    auto* child = GameObject::create("c", &parent->transform());
    child->transform().setLocalPosition({0, 0, 1});
    parent->transform().setPosition({5, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 6.0f, 1e-5);  // +90 about Y turns forward (+Z) into right (+X)
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    vec3 e = math::toEuler(math::euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    // Yaw is read back as a positive angle, so -90 returns as 270.
    EXPECT_NEAR(math::toEuler(math::euler(0, -90, 0)).y, 270, 1e-3);
    // reparenting keeps the world pose
    child->transform().setParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 6.0f, 1e-5);
    // The child stands at x 6, so this target lies straight along +Z from it.
    child->transform().lookAt({6, 0, 10});
    EXPECT_NEAR(child->transform().forward().z, 1.0f, 1e-5);
    engine::Engine::reset();
}

}  // namespace

namespace {
TEST_F(Scenes, ASecondBuilderForOneNameIsAnErrorNamingBoth) {
    SceneManager::registerScene(
        "Track", [](Scene&) { GameObject::create("first"); }, "the track builder");
    // Caught by hand because the message matters too: it has to name both registrants, so that a
    // clash can be traced.
    try {
        SceneManager::registerScene(
            "Track", [](Scene&) { GameObject::create("second"); }, "the race builder");
        // Reached only if the second registration did not throw.
        FAIL() << "a second builder was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("the track builder"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("the race builder"), std::string::npos) << e.what();
    }
    // the first one stays
    SceneManager::loadScene("Track");
    EXPECT_NE(GameObject::find("first"), nullptr);
    EXPECT_EQ(GameObject::find("second"), nullptr);
    EXPECT_EQ(SceneManager::registeredBy("Track"), "the track builder");
}
}  // namespace

namespace {
using ScenesDeathTest = testsupport::EngineTest;

TEST_F(ScenesDeathTest, ChangingTheTreeDuringAVisitIsReported) {
    // In this style the death check starts the test program afresh for the child process instead
    // of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", &root->transform());
    GameObject* other = GameObject::create("Other");
    // collecting first, then changing, is the way
    std::vector<GameObject*> seen;
    root->visit(true, [&](GameObject& g) {
        seen.push_back(&g);
        return true;
    });
    // The visit has ended by now, so moving the child no longer disturbs a walk in progress.
    for (auto* g : seen)
        if (g == child) child->transform().setParent(&other->transform());
    EXPECT_EQ(child->transform().parent(), &other->transform());
    // The walk starts at other, which holds the child only because of the move above; without that
    // move the callback would never meet it and nothing would be reported. The statement runs in a
    // child process, so this process keeps its tree.
    EXPECT_DEATH(other->visit(true,
                              [&](GameObject& g) {
                                  if (&g == child) child->transform().setParent(&root->transform());
                                  return true;
                              }),
                 "the object tree changed while GameObject::visit walked it");
}
}  // namespace
