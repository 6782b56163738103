/*
 * Drives animator states, animation events and tweens frame by frame, with frame times chosen so
 * that expected values can be worked out by hand. makePanel builds the object, clip and controller
 * for the first two tests and leaves pointers to the observed components in the fixture; the other
 * two tests build their own objects. A trigger or flag set on the Animator takes effect in a
 * following step, where the clip writes into the UI components and calls the probe's methods by
 * name.
 */
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace engine::anim;

namespace {

// Stands in for a game component with animation-event methods.
struct LevelUpProbe : Component {
    // -1 means that no star event has arrived, so a delivered 0 could still be told apart.
    int finished = 0, sounds = 0, lastStar = -1;
    void LevelUpTextAnimationFinished() { ++finished; }
    void PlayLevelUpEffect() { ++sounds; }
    void PlayStar(int n) { lastStar = n; }
};

struct Receiver : Component, AnimationEventReceiver {
    std::vector<std::string> got;
    bool onAnimationEvent(const AnimationEvent& e) override {
        // Returning false tells the dispatcher that the event was not handled; with no other taker
        // it ends up in the "has no receiver" log line.
        if (e.function != "Custom") return false;
        got.push_back(e.stringParameter);
        return true;
    }
};

class AnimatorTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs before each test, but the event names are registered through static calls, so
        // the local static keeps this to once per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            AnimationEvents::add("LevelUpTextAnimationFinished", &LevelUpProbe::LevelUpTextAnimationFinished);
            AnimationEvents::add("PlayLevelUpEffect", &LevelUpProbe::PlayLevelUpEffect);
            AnimationEvents::add("PlayStar", &LevelUpProbe::PlayStar);
        }
    }

    // Panel with a child "Ring" (image) and a canvas group; an Idle state and a one-second
    // "LevelUp" clip that moves, fades, fills and calls events, then goes back to Idle.
    Animator* makePanel() {
        auto* panel = GameObject::create("Panel");
        panel->addComponent<ui::RectTransform>();
        panel->addComponent<ui::CanvasGroup>();
        probe = panel->addComponent<LevelUpProbe>();
        auto* ring = GameObject::create("Ring", &panel->transform());
        ring->addComponent<ui::RectTransform>();
        image = ring->addComponent<ui::Image>();

        auto clip = std::make_shared<AnimationClip>("LevelUp");
        // Alpha reaches its last key at 0.5 s while the other curves run to 1 s, so at 0.25 s
        // alpha is at 0.5 and the others are a quarter of the way.
        clip->curve("", Property::Position, {{0, {0, 0, 0, 0}}, {1, {100, 50, 0, 0}}})
            .curve("", Property::Alpha, {{0, vec4(0)}, {0.5f, vec4(1)}})
            .curve("Ring", Property::Fill, {{0, vec4(0)}, {1, vec4(1)}})
            .curve("Ring", Property::Color, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}})
            .event(0.0f, "PlayLevelUpEffect")
            .event(1.0f, "LevelUpTextAnimationFinished");
        // Built by hand because it carries an int parameter. It is added after the event at 1.0
        // although it is due at 0.5: events need not be added in time order.
        AnimationEvent star;
        star.time = 0.5f;
        star.function = "PlayStar";
        star.intParameter = 2;
        clip->event(star);
        auto ctl = std::make_shared<AnimatorController>();
        // No call names a default state; the tests expect to begin in Idle, the first one added.
        ctl->addState("Idle", nullptr);
        ctl->addState("LevelUp", clip);
        ctl->addState("Shown", nullptr);
        // This transition leaves from Idle, which is why a LevelUp trigger set while in Shown
        // stays pending.
        ctl->onTrigger("Idle", "LevelUp", "LevelUp");
        ctl->afterEnd("LevelUp", "Idle");
        ctl->onFlag("", "Shown", "Visible", true);
        ctl->onFlag("Shown", "Idle", "Visible", false);
        auto* a = panel->addComponent<Animator>();
        a->controller = ctl;
        return a;
    }
    // Both pointers are filled by makePanel and stay null in tests that do not call it.
    LevelUpProbe* probe = nullptr;
    ui::Image* image = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysClipWithPropertiesAndEvents) {
    Animator* a = makePanel();
    auto* rt = a->getComponent<ui::RectTransform>();
    auto* group = a->getComponent<ui::CanvasGroup>();
    step(3, 0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->setTrigger("LevelUp");
    step(1, 0.25f);
    EXPECT_EQ(a->currentState(), "LevelUp");
    EXPECT_FALSE(a->isTriggerSet("LevelUp"));  // used up by the transition
    EXPECT_EQ(probe->sounds, 1);               // the event at 0 fires on entry
    // The frame that takes the transition also advances the clip by its whole 0.25 s: x is 100 *
    // 0.25 = 25, and red has fallen from 1 to 0.75.
    EXPECT_NEAR(rt->anchoredPosition.x, 25, 1e-3);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    EXPECT_NEAR(image->fillAmount, 0.25f, 1e-3);
    EXPECT_NEAR(image->color.r, 0.75f, 1e-3);
    EXPECT_EQ(probe->lastStar, -1);
    step(1, 0.25f);
    EXPECT_EQ(probe->lastStar, 2);  // int parameter passed
    EXPECT_EQ(probe->finished, 0);
    // Two more quarters bring the clip to exactly 1.0 s, where the end event must still fire
    // before the state goes back to Idle.
    step(2, 0.25f);
    EXPECT_EQ(probe->finished, 1);
    EXPECT_NEAR(rt->anchoredPosition.y, 50, 1e-3);
    step(3, 0.25f);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(probe->finished, 1);  // events fire once per play
    EXPECT_EQ(probe->sounds, 1);
}

TEST_F(AnimatorTest, FlagsSwitchStatesAndDisableResets) {
    Animator* a = makePanel();
    step();
    a->setBool("Visible", true);
    step();
    EXPECT_EQ(a->currentState(), "Shown");
    step(5);
    EXPECT_EQ(a->currentState(), "Shown");  // a flag does not restart its state each frame
    a->setBool("Visible", false);
    step();
    EXPECT_EQ(a->currentState(), "Idle");
    // a trigger waits until a transition can use it
    a->setBool("Visible", true);
    step();
    a->setTrigger("LevelUp");
    step(3);
    EXPECT_EQ(a->currentState(), "Shown");
    EXPECT_TRUE(a->isTriggerSet("LevelUp"));
    // stopping and starting the animator starts over from the default state, parameters cleared
    a->setEnabled(false);
    step();
    a->setEnabled(true);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FALSE(a->isTriggerSet("LevelUp"));
    EXPECT_FALSE(a->getBool("Visible"));
    // a disabled animator does not run
    a->setEnabled(false);
    a->setTrigger("LevelUp");
    step(5);
    // The clip's event at 0 fires on entry, so a count of 0 shows that LevelUp was not entered
    // anywhere in this test.
    EXPECT_EQ(probe->sounds, 0);
}

TEST_F(AnimatorTest, EventsReachReceiversAndLoopsRepeatThem) {
    auto* go = GameObject::create("Looper");
    auto* r = go->addComponent<Receiver>();
    auto clip = std::make_shared<AnimationClip>("Loop", true);
    AnimationEvent e;
    e.time = 0.25f;
    e.function = "Custom";
    e.stringParameter = "tick";
    // The clip has no curves to span the second, so its length is set explicitly; this is the loop
    // period.
    clip->event(e).length = 1.0f;
    clip->event(0.5f, "Nobody");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->addState("Loop", clip);
    auto* a = go->addComponent<Animator>();
    a->controller = ctl;
    step(10, 0.1f);  // one second: one tick
    EXPECT_EQ(r->got.size(), 1u);
    // The clock goes from 1 s to 3 s and crosses 1.25 and 2.25, so one tick call has to deliver
    // the event once for each loop it passes.
    a->tick(2.0f);  // a long frame passes two more
    EXPECT_EQ(r->got.size(), 3u);
    EXPECT_TRUE(logged("AnimationEvent 'Nobody' on 'Looper' has no receiver"));
    // scaled time: a paused game stops it, unscaled animators keep going
    Time::setTimeScale(0.00001f);
    step(10, 0.1f);
    EXPECT_EQ(r->got.size(), 3u);
    a->unscaledTime = true;
    // Another real second moves the clock past 3.25, giving the fourth tick; the scaled second
    // before it added just 0.00001 s.
    step(10, 0.1f);
    EXPECT_EQ(r->got.size(), 4u);
}

TEST_F(AnimatorTest, TweensEaseFinishAndDieWithTheirOwner) {
    auto* go = GameObject::create("Pop");
    auto* rt = go->addComponent<ui::RectTransform>();
    auto* group = go->addComponent<ui::CanvasGroup>();
    bool done = false;
    Tween::anchoredPosition(rt, {100, 0}, 1.0f, {Ease::Linear, 0, false, [&] { done = true; }});
    auto fade = Tween::fade(group, 0, 0.5f, {Ease::OutQuad, 0, false, nullptr});
    step(1, 0.25f);
    EXPECT_NEAR(rt->anchoredPosition.x, 25, 1e-3);
    // The fade lasts 0.5 s, so 0.25 s is half its progress, and the eased amount is taken off the
    // starting alpha of 1.
    EXPECT_NEAR(group->alpha, 1 - ease(Ease::OutQuad, 0.5f), 1e-4);
    // With true the killed tween jumps to its end value instead of staying where it was.
    Tween::kill(fade, true);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    step(3, 0.25f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tween::count(), 0);

    float v = 0;
    // Owned by rt, with a delay of 0.5 s before the one-second run from 0 to 10.
    Tween::value(rt, 0, 10, 1.0f, [&](float x) { v = x; }, {Ease::Linear, 0.5f, false, nullptr});
    step(1, 0.25f);
    EXPECT_EQ(v, 0);  // still in its delay
    destroy(go);
    // 0.25 + 1.25 s equals the delay plus the duration, so a tween that outlived its owner would
    // have brought v to 10 by now.
    step(5, 0.25f);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Tween::count(), 0);
    // Whatever a curve does in between, it has to start at 0 and end at 1, or tweens would jump at
    // their ends.
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack}) {
        EXPECT_NEAR(ease(e, 0), 0, 1e-6);
        EXPECT_NEAR(ease(e, 1), 1, 1e-6);
    }
}

}  // namespace
