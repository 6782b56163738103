/*
 * Keeps running tweens in one global list and drives them from an AfterUpdate hook. The typed
 * helpers capture a start value and wrap it in a callback for run(), which appends an item;
 * tickAll() then advances each item, passes eased progress to its callback and finishes it when
 * its time is up. Callbacks may start or kill tweens, so stopping only marks an item dead, and the
 * sweep at the end of tickAll() removes it.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::anim {

// Input is clamped to 0..1, and each curve gives 0 at 0 and 1 at 1. OutBack rises above 1 on the
// way: at t = 0.5, u is -0.5 and the result is about 1.088.
float ease(Ease e, float t) {
    t = math::clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {

struct Item {
    Tween::Id id;
    // Tells whether the owner still lives; null for a tween without an owner, which then runs
    // until it ends or is killed.
    std::shared_ptr<LifeToken> owner;
    // Only compared in killAll, not dereferenced, so it may outlive the component.
    const Component* ownerPtr;
    float seconds, elapsed = 0;
    std::function<void(float)> apply;
    TweenOptions options;
    bool dead = false;
};

struct Registry {
    std::vector<Item> items;
    Tween::Id next = 1;
};
Registry& reg() {
    // never destroyed: components reach it from their destructors during static teardown
    static Registry& r = *new Registry;
    return r;
}

// Dead items count as gone even before the sweep. The pointer holds only until the list grows or
// is swept.
Item* find(Tween::Id id) {
    for (auto& i : reg().items)
        if (i.id == id && !i.dead) return &i;
    return nullptr;
}

// Expects an item already moved out of the list, because both callbacks may add tweens and
// reallocate it. The last apply comes before onComplete, so the completion code sees the end
// value.
void finish(Item& it) {
    it.dead = true;
    it.apply(ease(it.options.ease, 1.0f));
    if (it.options.onComplete) {
        auto done = std::move(it.options.onComplete);
        done();
    }
}

}  // namespace

// Initialising this constant registers the subsystem before any code here is called by name.
const bool defined = Engine::defineSubsystem(SubsystemId::Anim, {&Tween::install, &Tween::reset});

void Tween::install() {
    Engine::addHook(
        Engine::Phase::AfterUpdate, [] { Tween::tickAll(); }, 10);
}

Tween::Id Tween::run(Component* owner, float seconds, std::function<void(float)> apply,
                     TweenOptions options) {
    Item it;
    // Ids start at 1, so callers can use 0 for "no tween".
    it.id = reg().next++;
    it.owner = owner ? owner->lifeToken() : nullptr;
    it.ownerPtr = owner;
    // A negative duration becomes 0; such a tween jumps to its end on the first tick after its
    // delay, not inside run().
    it.seconds = std::max(0.0f, seconds);
    it.apply = std::move(apply);
    it.options = std::move(options);
    reg().items.push_back(std::move(it));
    return reg().items.back().id;
}

void Tween::tickAll() {
    auto& items = reg().items;
    // by index: callbacks may start new tweens, which wait for the next frame
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (items[i].dead) continue;
        // Checked before any callback runs, since the callbacks hold raw pointers to what they
        // change.
        if (items[i].owner && !items[i].owner->alive) {
            items[i].dead = true;
            continue;
        }
        float dt = items[i].options.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        items[i].elapsed += dt;
        // Elapsed time includes the delay: with a delay of 0.5 and a duration of 2, 1.5 elapsed
        // seconds give t = 1, which is progress 0.5.
        float t = items[i].elapsed - items[i].options.delay;
        if (t < 0) continue;
        if (t >= items[i].seconds) {
            // Moved out and marked dead before the callbacks, so isRunning() is already false for
            // this id inside onComplete.
            Item copy = std::move(items[i]);
            items[i].dead = true;
            finish(copy);
        } else {
            auto apply = items[i].apply;  // the vector may grow inside
            // No division by zero: here t is at least 0 and below seconds.
            float p = ease(items[i].options.ease, t / items[i].seconds);
            apply(p);
        }
    }
    // Erasing waits until after the loop so that the indices stay valid.
    std::erase_if(items, [](const Item& it) { return it.dead; });
}

void Tween::kill(Id id, bool complete) {
    Item* it = find(id);
    if (!it) return;
    if (complete) {
        // The callbacks may reallocate the list, so the item is moved out and `it` is not touched
        // after finish() starts.
        Item copy = std::move(*it);
        it->dead = true;
        finish(copy);
    } else {
        it->dead = true;
    }
}

// Neither the end value nor onComplete is applied. A null owner matches the tweens made without
// one.
void Tween::killAll(Component* owner) {
    for (auto& i : reg().items)
        if (i.ownerPtr == owner) i.dead = true;
}

bool Tween::isRunning(Id id) {
    return find(id) != nullptr;
}

int Tween::count() {
    return static_cast<int>(
        std::count_if(reg().items.begin(), reg().items.end(), [](auto& i) { return !i.dead; }));
}

void Tween::reset() {
    reg().items.clear();
}

Tween::Id Tween::value(Component* owner, float from, float to, float seconds, std::function<void(float)> set,
                       TweenOptions options) {
    // Progress is not clamped here, so with OutBack a tween from 0 to 10 passes through about
    // 10.88 before settling on 10.
    return run(
        owner, seconds, [=](float p) { set(from + (to - from) * p); }, std::move(options));
}

// The start value is read when the tween is made; later changes by others are overwritten.
Tween::Id Tween::anchoredPosition(ui::RectTransform* rt, vec2 to, float seconds, TweenOptions options) {
    vec2 from = rt->anchoredPosition;
    return run(
        rt, seconds, [=](float p) { rt->anchoredPosition = from + (to - from) * p; }, std::move(options));
}

Tween::Id Tween::localScale(Component* owner, Transform& t, vec3 to, float seconds, TweenOptions options) {
    vec3 from = t.localScale();
    // Only the owner's life is watched, so the Transform must live at least as long as the owner.
    Transform* tp = &t;
    return run(
        owner, seconds, [=](float p) { tp->setLocalScale(from + (to - from) * p); }, std::move(options));
}

Tween::Id Tween::fade(ui::CanvasGroup* g, float to, float seconds, TweenOptions options) {
    float from = g->alpha;
    return run(
        g, seconds, [=](float p) { g->alpha = from + (to - from) * p; }, std::move(options));
}

// All four components move together; to keep one unchanged, pass its current value in the target.
Tween::Id Tween::color(ui::Graphic* gr, vec4 to, float seconds, TweenOptions options) {
    vec4 from = gr->color;
    return run(
        gr, seconds, [=](float p) { gr->color = from + (to - from) * p; }, std::move(options));
}

Tween::Id Tween::fill(ui::Image* im, float to, float seconds, TweenOptions options) {
    float from = im->fillAmount;
    return run(
        im, seconds, [=](float p) { im->fillAmount = from + (to - from) * p; }, std::move(options));
}

}  // namespace engine::anim
