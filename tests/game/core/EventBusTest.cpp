/*
 * Pins down the rules of the event bus: the order of listeners, the copying of arguments, changes
 * to the list during a raise, and removal. Listeners subscribe to the static events of
 * EventManager and EventManagerAnimations and write a short text when called, mostly into the
 * shared calls list, which is then compared as a whole. Because the events are static, a
 * subscription lasts until it is removed, its component is freed or the engine is reset.
 */
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/EventManagerAnimations.h"
#include "tests/support/EngineFixture.h"

using game::EventManager;
using game::EventManagerAnimations;

namespace {

// Shared by the handlers below, and cleared before each test because it outlives them.
std::vector<std::string> calls;

// Each handler writes its id, and where there is a payload that too, so one comparison checks who
// ran, in what order and with what.
struct Listener {
    std::string id;
    void HandleGameOver(bool ok) { calls.push_back(id + (ok ? ":ok" : ":fail")); }
    void HandleRaceStarted() { calls.push_back(id); }
    // one-shot: unsubscribes itself inside the raise
    void HandleRaceStartedOnce() {
        calls.push_back(id + ":once");
        EventManager::OnRaceStarted.remove(this, &Listener::HandleRaceStartedOnce);
    }
    // A null car is written as "null" instead of being dereferenced.
    void HandleCarLoaded(engine::GameObject* car) { calls.push_back(id + ":" + (car ? car->name : "null")); }
};

// Adds a handler of its own to the inherited ones, for subscribing one object through both its own
// class and its base.
struct DerivedListener : Listener {
    void HandleKmhOrMph() { calls.push_back(id + ":unit"); }
};

class EventBusTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

TEST_F(EventBusTest, RaiseWithoutListenersDoesNothing) {
    EventManager::RaceStarted();
    EventManager::GameOver(true);
    EventManagerAnimations::XPCircleAnimationsEnded();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(EventBusTest, ListenersRunInSubscriptionOrderWithThePayload) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // Subscribed as b, a, c, so that neither the names nor the order of declaration can give the
    // expected result by chance.
    EventManager::OnGameOver.add(&b, &Listener::HandleGameOver);
    EventManager::OnGameOver.add(&a, &Listener::HandleGameOver);
    EventManager::OnGameOver.add(&c, &Listener::HandleGameOver);
    EventManager::GameOver(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:fail", "a:fail", "c:fail"}));
}

// A listener that works on its argument (here, one taking it by reference and changing it)
// changes what it got, not what the listeners after it get.
struct GreedyListener {
    std::vector<std::string>* seen;
    // Takes references on purpose, so that the writes below would reach later listeners if the
    // arguments were shared.
    void HandleGate(int& index, float& time) {
        seen->push_back(std::to_string(index) + "@" + std::to_string(static_cast<int>(time)));
        index = 99;
        time = -1;
    }
};

TEST_F(EventBusTest, EveryListenerGetsItsOwnCopyOfTheArguments) {
    std::vector<std::string> seen;
    GreedyListener a{&seen}, b{&seen}, c{&seen};
    for (auto* l : {&a, &b, &c}) EventManager::OnTimeChallangeEntered.add(l, &GreedyListener::HandleGate);
    EventManager::TimeChallangeEntered(2, 7.0f);
    // With shared arguments the second entry would read "99@-1".
    EXPECT_EQ(seen, (std::vector<std::string>{"2@7", "2@7", "2@7"}));
}

TEST_F(EventBusTest, OneShotRemovalDuringRaiseLetsTheRestRunAndIsNotCalledAgain) {
    Listener a{"a"}, once{"x"}, c{"c"};
    EventManager::OnRaceStarted.add(&a, &Listener::HandleRaceStarted);
    EventManager::OnRaceStarted.add(&once, &Listener::HandleRaceStartedOnce);
    EventManager::OnRaceStarted.add(&c, &Listener::HandleRaceStarted);
    EventManager::RaceStarted();
    EventManager::RaceStarted();
    // In the first raise c still runs although the listener before it has just left the list; the
    // second raise has only a and c.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "x:once", "c", "a", "c"}));
}

TEST_F(EventBusTest, RemovingOthersOrAddingDuringRaiseAffectsOnlyLaterRaises) {
    Listener a{"a"}, b{"b"}, late{"late"};
    // a removes b and adds late while the raise runs: b still runs this time, late does not
    EventManager::OnRaceStarted.add(&a, std::function<void()>([&] {
        calls.push_back("a");
        EventManager::OnRaceStarted.remove(&b, &Listener::HandleRaceStarted);
        EventManager::OnRaceStarted.add(&late, &Listener::HandleRaceStarted);
    }));
    EventManager::OnRaceStarted.add(&b, &Listener::HandleRaceStarted);
    EventManager::RaceStarted();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    // A lambda has no member function to name, so it is removed by owner alone. It has to go
    // before the next raise, or it would add late a second time.
    EventManager::OnRaceStarted.remove(&a);
    EventManager::RaceStarted();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, DoubleAddRunsTwiceAndOneRemoveLeavesOneCopy) {
    Listener a{"a"}, b{"b"};
    EventManager::OnRaceStarted.add(&a, &Listener::HandleRaceStarted);
    EventManager::OnRaceStarted.add(&b, &Listener::HandleRaceStarted);
    EventManager::OnRaceStarted.add(&a, &Listener::HandleRaceStarted);
    EventManager::RaceStarted();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    calls.clear();
    // the most recently added copy goes
    EventManager::OnRaceStarted.remove(&a, &Listener::HandleRaceStarted);
    EventManager::RaceStarted();
    // Had the oldest copy gone instead, the result would be b, a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBusTest, RemovingAnAbsentListenerChangesNothing) {
    Listener a{"a"}, stranger{"s"};
    EventManager::OnRaceStarted.add(&a, &Listener::HandleRaceStarted);
    // The cases run one after another against the same subscription of a, so each removal must
    // leave it in place for the next.
    struct Case {
        const char* what;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"other object, same function",
         [&] { EventManager::OnRaceStarted.remove(&stranger, &Listener::HandleRaceStarted); }},
        {"same object, other function",
         [&] { EventManager::OnRaceStarted.remove(&a, &Listener::HandleRaceStartedOnce); }},
        {"owner without callbacks", [&] { EventManager::OnRaceStarted.remove(&a); }},
        {"on an empty event", [&] { EventManager::OnCrash.remove(&a, &Listener::HandleCarLoaded); }},
    };
    for (const auto& c : cases) {
        c.remove();
        calls.clear();
        EventManager::RaceStarted();
        EXPECT_EQ(calls, std::vector<std::string>{"a"}) << c.what;
        // The size is checked as well as the call, so the list itself must be untouched.
        EXPECT_EQ(EventManager::OnRaceStarted.size(), 1u) << c.what;
    }
}

TEST_F(EventBusTest, RaiseDuringRaiseRunsTheInnerRaiseCompletelyFirst) {
    Listener inner{"inner"};
    // HandleRaceStarted fits this event too, since neither passes an argument.
    EventManager::OnKmhOrMph.add(&inner, &Listener::HandleRaceStarted);
    // These lambdas are added without an owner, as nothing in the test removes them one by one.
    EventManager::OnRaceStarted.add(nullptr, std::function<void()>([] {
                                        calls.push_back("outer1");
                                        EventManager::KmhOrMph();
                                    }));
    EventManager::OnRaceStarted.add(nullptr, std::function<void()>([] { calls.push_back("outer2"); }));
    EventManager::RaceStarted();
    // The inner raise starts in the middle of outer1 and ends before outer2 gets its turn; a
    // queued raise would give outer1, outer2, inner.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

TEST_F(EventBusTest, BaseClassHandlersAndPayloadsArriveIntact) {
    DerivedListener d;
    d.id = "d";
    EventManager::OnKmhOrMph.add(&d, &DerivedListener::HandleKmhOrMph);
    // The object is a DerivedListener but the handler is named through its base class; the remove
    // below uses the same pair and must find it.
    EventManager::OnCarLoaded.add(&d, &Listener::HandleCarLoaded);
    auto* car = engine::GameObject::create("PlayerCar");
    EventManager::KmhOrMph();
    EventManager::CarLoaded(car);
    EXPECT_EQ(calls, (std::vector<std::string>{"d:unit", "d:PlayerCar"}));
    EventManager::OnCarLoaded.remove(&d, &Listener::HandleCarLoaded);
    EXPECT_TRUE(EventManager::OnCarLoaded.empty());

    // the map payload keeps insertion order
    auto* ai1 = engine::GameObject::create("AI 1");
    auto* ai0 = engine::GameObject::create("AI 0");
    game::CarOrderMap grid;
    // Both cars get the same value and "AI 1" goes in first, so sorting by name or by value could
    // not be relied on to give the expected order.
    grid[ai1] = 0;
    grid[ai0] = 0;
    std::vector<std::string> seen;
    EventManager::OnAICarsCreated.add(nullptr,
                                      std::function<void(engine::GameObject*, const game::CarOrderMap&)>(
                                          [&](engine::GameObject* player, const game::CarOrderMap& m) {
                                              seen.push_back(player->name);
                                              for (auto& [go, order] : m) seen.push_back(go->name);
                                          }));
    EventManager::AICarsCreated(car, grid);
    EXPECT_EQ(seen, (std::vector<std::string>{"PlayerCar", "AI 1", "AI 0"}));
}

void freeFlyTime(float t) {
    calls.push_back("free:" + std::to_string(static_cast<int>(t)));
}

// The handler is const and the test's object is const too, so add and remove have to accept a
// pointer to a const object.
struct ConstListener {
    std::string id;
    void HandleFlyTime(float t) const { calls.push_back(id + ":" + std::to_string(static_cast<int>(t))); }
};

TEST_F(EventBusTest, FreeFunctionsAndConstMembersAreListenersToo) {
    const ConstListener c{"const"};
    EventManager::OnFlyTime_Quest.add(&freeFlyTime);
    EventManager::OnFlyTime_Quest.add(&c, &ConstListener::HandleFlyTime);
    EventManager::FlyTime_Quest(6.0f);
    EventManager::OnFlyTime_Quest.remove(&freeFlyTime);
    EventManager::FlyTime_Quest(2.0f);
    EventManager::OnFlyTime_Quest.remove(&c, &ConstListener::HandleFlyTime);
    EventManager::FlyTime_Quest(1.0f);
    // The value shows which raise a call came from: 6 reaches both, 2 only the member that is
    // left, and 1 nobody.
    EXPECT_EQ(calls, (std::vector<std::string>{"free:6", "const:6", "const:2"}));
}

// Leaves a subscription behind that refers to the component itself, which the bus must not call
// once the component is gone.
struct ForgetfulComponent : engine::Component {
    void HandleRaceStarted() { calls.push_back("forgetful"); }
    // subscribes but never unsubscribes
    void awake() override { EventManager::OnRaceStarted.add(this, &ForgetfulComponent::HandleRaceStarted); }
};

TEST_F(EventBusTest, ListenerOfAFreedComponentIsSkipped) {
    auto* go = engine::GameObject::create("Forgetful");
    go->addComponent<ForgetfulComponent>();
    Listener after{"after"};
    EventManager::OnRaceStarted.add(&after, &Listener::HandleRaceStarted);
    EventManager::RaceStarted();
    // No frame runs between this and the next raise, so the listener has to be skipped straight
    // away, while the one after it is still called.
    engine::destroy(go);
    EventManager::RaceStarted();
    EXPECT_EQ(calls, (std::vector<std::string>{"forgetful", "after", "after"}));
}

TEST_F(EventBusTest, EngineResetDropsEveryListener) {
    Listener a{"a"};
    EventManager::OnRaceStarted.add(&a, &Listener::HandleRaceStarted);
    EventManagerAnimations::OnXPCircleAnimationsEnded.add(&a, &Listener::HandleRaceStarted);
    // The listener object is still alive here, so the silence that follows comes from the reset,
    // and it covers both groups of events.
    engine::Engine::reset();
    EventManager::RaceStarted();
    EventManagerAnimations::XPCircleAnimationsEnded();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
