/*
 * Pins down when the engine calls lifecycle methods, by letting small components record or throw
 * and then comparing the result with an exact expectation. Probe writes its calls through the
 * global journal into the fixture's `calls`, and take() hands them over and empties the list, so
 * each comparison covers what happened since the last one. The Thrower and Stopper tests check how
 * exceptions leave a call, and the last two tests look at which per-frame methods are called at
 * all and at engine hooks added or removed while they run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/StopError.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Points at the running fixture's `calls` and is null outside a Lifecycle test; Probe checks for
// that before writing.
std::vector<std::string>* journal = nullptr;

// Writes every lifecycle call it receives to the journal, prefixed with its label.
struct Probe : Component {
    std::string label;
    // Lets one test act from inside the update phase without a component type of its own; empty
    // means nothing extra happens.
    std::function<void(Probe&)> onUpdate;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

class Lifecycle : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &calls;
    }
    void TearDown() override {
        // The base goes first while the journal is still set, so calls made during teardown land
        // in a vector that still exists. Clearing the pointer afterwards keeps it from dangling
        // once the fixture is gone.
        EngineTest::TearDown();
        journal = nullptr;
    }
    std::vector<std::string> calls;
    // The label is set after addComponent, so an awake that ran at once would be recorded without
    // it. Tests therefore call this from a scene builder or inside a BuildScope, which hold awake
    // back.
    Probe* make(const std::string& label, Transform* parent = nullptr) {
        auto* g = GameObject::create(label, parent);
        auto* p = g->addComponent<Probe>();
        p->label = label;
        return p;
    }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

TEST_F(Lifecycle, FrameOrderFromCreationToDestroy) {
    loadScene("S", [&](Scene&) { make("a"); });
    // built inside the scene: awake waits until the builder is done, so the label is set
    EXPECT_EQ(take(), (std::vector<std::string>{"a:awake", "a:onEnable"}));
    step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:fixedUpdate", "a:update", "a:lateUpdate"}));
    // Called between frames, destroy takes effect at once: both calls are in the journal without
    // another step.
    destroy(GameObject::find("a"));
    EXPECT_EQ(take(), (std::vector<std::string>{"a:onDisable", "a:onDestroy"}));
    EXPECT_EQ(GameObject::find("a"), nullptr);
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    loadScene("S", [&](Scene&) {
        auto* a = make("a");
        a->onUpdate = [this](Probe& self) {
            // Limits the creation to the first frame; otherwise every update would make another
            // "b".
            if (Time::frameCount() == 1) {
                BuildScope scope;
                make("b");
            }
        };
    });
    take();
    step(1);
    // When the scope closes, in the middle of a's update, b wakes and is enabled, but it gets no
    // lateUpdate in this frame because it has not started.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:fixedUpdate", "a:update", "b:awake",
                                                "b:onEnable", "a:lateUpdate"}));
    step(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"b:start", "a:fixedUpdate", "b:fixedUpdate", "a:update",
                                                "b:update", "a:lateUpdate", "b:lateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndDelayUsesScaledTime) {
    loadScene("S", [&](Scene&) {
        auto* a = make("a");
        a->onUpdate = [](Probe& self) {
            // Destroying itself from its own update: the object must outlast the call and is
            // removed when the frame ends.
            if (Time::frameCount() == 2) destroy(&self.gameObject());
        };
        make("b");
    });
    step(2);
    take();
    // destroyed at the end of frame 2: gone in frame 3
    EXPECT_EQ(GameObject::find("a"), nullptr);
    destroy(GameObject::find("b"), 1.0f);
    // 0.9 s is short of the 1 s delay and 1.1 s is past it, so the removal is pinned between the
    // two.
    run(0.9f);
    EXPECT_NE(GameObject::find("b"), nullptr);
    run(0.2f);
    EXPECT_EQ(GameObject::find("b"), nullptr);
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    Probe* parent = nullptr;
    loadScene("S", [&](Scene&) {
        parent = make("p");
        make("c", &parent->transform());
    });
    step(1);
    take();
    parent->gameObject().setActive(false);
    // The parent is told before its child, both when going off and when coming back; awake and
    // start are not repeated.
    EXPECT_EQ(take(), (std::vector<std::string>{"p:onDisable", "c:onDisable"}));
    step(1);
    EXPECT_TRUE(take().empty());  // inactive objects get no calls
    parent->gameObject().setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:onEnable", "c:onEnable"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    GameObject* g = nullptr;
    loadScene("S", [&](Scene&) {
        g = GameObject::create("hidden");
        g->setActive(false);
        // Adding to an inactive object wakes nothing, so even the label can be set in time,
        // although awake comes much later.
        g->addComponent<Probe>()->label = "h";
    });
    step(1);
    EXPECT_TRUE(take().empty());
    g->setActive(true);
    step(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"h:awake", "h:onEnable", "h:start", "h:fixedUpdate",
                                                "h:update", "h:lateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    Probe* p = nullptr;
    loadScene("S", [&](Scene&) {
        p = make("a");
        p->setEnabled(false);
    });
    // Awake depends on the object being active, not on the component being enabled; onEnable and
    // start wait for setEnabled(true).
    EXPECT_EQ(take(), (std::vector<std::string>{"a:awake"}));
    step(2);
    EXPECT_TRUE(take().empty());
    p->setEnabled(true);
    step(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:onEnable", "a:start", "a:fixedUpdate", "a:update",
                                                "a:lateUpdate"}));
}

TEST_F(Lifecycle, ParkedStartsRunInQueueOrderWhenEnabledLater) {
    Probe *a = nullptr, *b = nullptr;
    loadScene("S", [&](Scene&) {
        a = make("a");
        b = make("b");
        a->setEnabled(false);
        b->setEnabled(false);
    });
    step(3);
    take();
    // enabled the other way round, in another frame's update: they still start in their order
    b->setEnabled(true);
    a->setEnabled(true);
    step(1);
    auto got = take();
    // Gives the position of an entry, or the size of the list when it is missing. The two asserts
    // below rule out the missing case first, since an absent "b:start" would otherwise count as
    // coming after "a:start".
    auto at = [&](const std::string& s) { return std::find(got.begin(), got.end(), s) - got.begin(); };
    ASSERT_LT(at("a:start"), static_cast<long>(got.size()));
    ASSERT_LT(at("b:start"), static_cast<long>(got.size()));
    EXPECT_LT(at("a:start"), at("b:start"));
    // All waiting starts are finished before the first fixedUpdate of the frame.
    EXPECT_LT(at("b:start"), at("a:fixedUpdate"));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeWithCatchUpLimit) {
    Probe* p = nullptr;
    loadScene("S", [&](Scene&) { p = make("a"); });
    // Counts the fixed steps since the last count, because take() empties the journal as it goes.
    auto count = [&] {
        int n = 0;
        for (auto& c : take()) n += c == "a:fixedUpdate";
        return n;
    };
    take();
    step(1, 0.1f);  // 0.1 s: five 0.02 s steps
    EXPECT_EQ(count(), 5);
    // 0.3333 / 0.02 is 16.67, so 16 whole steps fit.
    step(1, 5.0f);  // a hitch is clamped to the catch-up limit (1/3 s): 16 steps, not 250
    EXPECT_EQ(count(), 16);
    Time::setTimeScale(0.5f);
    // Each frame adds 0.01 s, so ten make five steps. Even with the 0.0133 s left over from the
    // hitch, the total of 0.1133 s does not reach a sixth.
    step(10, 0.02f);  // 0.1 s scaled
    EXPECT_EQ(count(), 5);
    Time::setTimeScale(0.00001f);
    // Adds up to 0.00002 s of scaled time, far below one step.
    step(100, 0.02f);
    EXPECT_EQ(count(), 0);
}

}  // namespace

namespace {
// Throws from the lifecycle call named in `throwIn`.
struct Thrower : Component {
    std::string throwIn;
    void check(const char* what) {
        // Compares the text, not the pointers. The message names the call, so the test can tell
        // which one was reported.
        if (throwIn == what) throw std::runtime_error(std::string("broken ") + what);
    }
    void awake() override { check("awake"); }
    void onEnable() override { check("onEnable"); }
    void start() override { check("start"); }
    void update() override { check("update"); }
    void lateUpdate() override { check("lateUpdate"); }
    void onDisable() override { check("onDisable"); }
    void onDestroy() override { check("onDestroy"); }
};
struct Stopper : Component {
    // StopError is the one exception meant to end the run: it passes out of step, whereas the
    // runtime_error from Thrower is logged and the frame carries on.
    void update() override { throw engine::StopError("the data folder is gone"); }
};
}  // namespace

TEST_F(Lifecycle, AThrowingLifecycleCallIsReportedWithItsObjectAndTheRestGoesOn) {
    for (const char* what :
         {"awake", "onEnable", "start", "update", "lateUpdate", "onDisable", "onDestroy"}) {
        SCOPED_TRACE(what);
        // Cleared in each round so that the counts below belong to the one call under test.
        logLines.clear();
        loadScene("S", [&](Scene&) {
            auto* bad = GameObject::create("Broken");
            bad->addComponent<Thrower>()->throwIn = what;
            make("after");
        });
        step(2, 0.02f);
        destroy(GameObject::find("Broken"));
        step(1, 0.02f);
        // For awake this reads "'Broken' (anonymous namespace)::Thrower::awake threw: broken
        // awake": object, type, call and the exception's own text.
        const std::string line =
            std::string("'Broken' (anonymous namespace)::Thrower::") + what + " threw: broken " + what;
        // Broken lives through two frames and is then destroyed, so a per-frame call throws twice
        // and the others once.
        const bool perFrame = std::string(what) == "update" || std::string(what) == "lateUpdate";
        EXPECT_EQ(countLog(LogLevel::Error, line), perFrame ? 2 : 1);
        // the object beside it lived its whole frame
        auto c = take();
        EXPECT_NE(std::find(c.begin(), c.end(), "after:awake"), c.end());
        // Two frames before the destroy and one after it: the neighbour missed none of them.
        EXPECT_EQ(std::count(c.begin(), c.end(), "after:update"), 3);
        EXPECT_EQ(std::count(c.begin(), c.end(), "after:lateUpdate"), 3);
    }
}

TEST_F(Lifecycle, AStopErrorIsReportedAndLeavesTheFrame) {
    loadScene("S", [&](Scene&) { GameObject::create("Store")->addComponent<Stopper>(); });
    // The exception must reach the caller of step, and the line below shows that it was logged on
    // the way out.
    EXPECT_THROW(step(1, 0.02f), engine::StopError);
    EXPECT_TRUE(logged("'Store' (anonymous namespace)::Stopper::update threw: the data folder is gone"));
}

namespace {
// A per-frame hook overridden in a base between the component and Component still runs, in
// copies too; a component with no per-frame hook is not walked each frame at all.
struct LateOnly : Component {
    int late = 0;
    void lateUpdate() override { ++late; }
};
// Does not override lateUpdate itself, so the engine has to find the override in LateOnly.
struct Inherits : LateOnly {
    void start() override {}
};
struct Quiet : Component {
    void start() override {}
};
}  // namespace

TEST_F(Lifecycle, OnlyTheHooksATypeOverridesAreCalledEachFrame) {
    auto* g = GameObject::create("Hooks");
    auto* inherits = g->addComponent<Inherits>();
    auto* quiet = g->addComponent<Quiet>();
    // An exact match: no other per-frame method may be marked for this type.
    EXPECT_EQ(inherits->ticks(), Component::TickLate);
    EXPECT_EQ(quiet->ticks(), 0);
    const auto before = Runtime::get().updateList.size();
    for (int i = 0; i < 50; ++i) GameObject::create("Static")->addComponent<Quiet>();
    // Fifty objects with nothing to do each frame leave the update list as long as it was.
    EXPECT_EQ(Runtime::get().updateList.size(), before);

    auto* copy = instantiate(*g)->getComponent<Inherits>();
    step(3);
    EXPECT_EQ(inherits->late, 3);
    EXPECT_EQ(copy->late, 3);
    // Having no per-frame method does not keep a component from getting its start.
    EXPECT_TRUE(quiet->started());
}

namespace {
// A hook may add or remove hooks while its phase runs: the pass goes on over the hooks it began
// with (a removed one still runs this once, a new one waits for the next pass), in their order.
TEST_F(Lifecycle, HooksChangedDuringTheirPhaseTakeEffectOnTheNextPass) {
    std::vector<std::string> ran;
    // 0 stands for "no hook" here: `first` uses it to add and to remove just once. The ids are
    // captured by reference because they are assigned after the lambda is registered.
    Engine::HookId second = 0, added = 0;
    Engine::HookId first = Engine::addHook(Engine::Phase::AfterUpdate, [&] {
        ran.push_back("first");
        if (!added)
            added = Engine::addHook(
                Engine::Phase::AfterUpdate, [&] { ran.push_back("added"); }, 5);
        if (second) {
            Engine::removeHook(second);
            second = 0;
        }
    });
    second = Engine::addHook(
        Engine::Phase::AfterUpdate, [&] { ran.push_back("second"); }, 10);
    step(1);
    // In this pass `first` has removed "second", which still runs, and added "added", which does
    // not run yet.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    ran.clear();
    step(1);
    // From here on the order value decides: "added" has 5 and comes after `first`, which was
    // registered without one.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
    // a hook that removes itself finishes its call
    Engine::HookId self = 0;
    // The text is held inside the lambda and read after the hook has removed itself, so the
    // callable must stay alive until its call returns.
    self = Engine::addHook(Engine::Phase::AfterUpdate, [&, text = std::string("self")] {
        Engine::removeHook(self);
        ran.push_back(text);
    });
    ran.clear();
    step(2);
    // "self" was registered without an order value, as `first` was, and runs between it and
    // "added" in the first pass; in the second it is gone.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self", "added", "first", "added"}));
    // The remaining lambdas refer to locals of this test, so they must be removed before it
    // returns.
    Engine::removeHook(first);
    Engine::removeHook(added);
}
}  // namespace
