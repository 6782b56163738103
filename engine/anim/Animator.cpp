/*
 * Plays a controller's states on an object. Enabled animators sit in a shared list that a hook
 * after the update phase walks; each tick takes at most one transition, advances the time, fires
 * the events passed and only then writes the pose. Triggers and flags set by game code are read at
 * the next tick. Events can call back into the animator or switch it off, so the code checks its
 * state again after firing them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::anim {

namespace {
struct Registry {
    std::vector<Animator*> active;
};
Registry& reg() {
    // never destroyed: components reach it from their destructors during static teardown
    static Registry& r = *new Registry;
    return r;
}
}  // namespace

// Initialised at program start, which registers the install and reset functions with the engine.
const bool defined = Engine::defineSubsystem(SubsystemId::Anim, {&Animator::install, &Animator::reset});

void Animator::install() {
    Engine::addHook(Engine::Phase::AfterUpdate, [] { Animator::tickAll(); });
}

void Animator::tickAll() {
    auto list = reg().active;  // an event may enable or disable animators
    for (Animator* a : list) {
        // An event of an animator earlier in the copy may have disabled or destroyed this one, so
        // the pointer is looked up in the live list before it is used. Animators enabled during
        // the pass wait for the next one.
        if (std::find(reg().active.begin(), reg().active.end(), a) == reg().active.end()) continue;
        if (!a->isActiveAndEnabled()) continue;
        a->tick(a->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

void Animator::reset() {
    reg().active.clear();
}

// Enabling starts over: triggers and flags set before are forgotten and the initial state is
// entered. Without a controller nothing is entered here; tick does it once a controller is there.
void Animator::onEnable() {
    reg().active.push_back(this);
    triggers_.clear();
    bools_.clear();
    current_.clear();
    if (controller)
        if (const State* s = controller->initialState()) enter(s->name, 0);
}

void Animator::onDisable() {
    std::erase(reg().active, this);
}

void Animator::setTrigger(const std::string& name) {
    triggers_.insert(name);
}
void Animator::resetTrigger(const std::string& name) {
    triggers_.erase(name);
}
void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
}
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const State* Animator::currentStateData() const {
    return controller && !current_.empty() ? controller->state(current_) : nullptr;
}

// Not wrapped for looping clips: 5 s into a 2 s loop gives 2.5, so an exit time above 1 can wait
// for several rounds. A state without a clip or with zero duration counts as finished, at 1.
float Animator::normalizedTime() const {
    const State* s = currentStateData();
    if (!s || !s->clip) return 1.0f;
    float d = s->clip->duration();
    return d > 0 ? time_ / d : 1.0f;
}

void Animator::play(const std::string& state, float normalizedTime) {
    if (!controller || !controller->state(state)) {
        Log::warning("Animator on '" + gameObject().name + "': no state '" + state + "'");
        return;
    }
    const State* s = controller->state(state);
    float d = s->clip ? s->clip->duration() : 0;
    enter(state, normalizedTime * d);
    // enter marks the state as fresh, which lets events at the exact start time fire. A start
    // partway in clears the mark, so an event at that very moment is skipped.
    fresh_ = normalizedTime <= 0;
}

// Samples at once, so the object shows the new state's pose without waiting for the next tick.
void Animator::enter(const std::string& state, float time) {
    current_ = state;
    time_ = time;
    fresh_ = true;
    if (const State* s = currentStateData(); s && s->clip) s->clip->sample(gameObject(), time_);
}

bool Animator::conditionsHold(const Transition& t) const {
    for (auto& c : t.conditions) {
        switch (c.kind) {
            case Condition::Kind::Trigger:
                if (!triggers_.count(c.parameter)) return false;
                break;
            case Condition::Kind::If:
                if (!getBool(c.parameter)) return false;
                break;
            case Condition::Kind::IfNot:
                if (getBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::fireEvents(const AnimationClip& clip, float from, float to) {
    // (from, to], and [0, to] on the tick a state was entered
    for (const AnimationEvent& e : clip.events) {
        // The open start stops an event from firing twice: one at 0.5 fires in the step from 0.4
        // to 0.5 and not in the one from 0.5 to 0.6. A fresh state includes its start, or events
        // at 0 would be lost.
        bool due = (fresh_ ? e.time >= from : e.time > from) && e.time <= to;
        if (!due) continue;
        AnimationEvents::dispatch(gameObject(), e);
        if (!isActiveAndEnabled()) return;  // an event turned us off
    }
}

void Animator::tick(float dt) {
    if (!controller) return;
    if (current_.empty())
        if (const State* s = controller->initialState()) enter(s->name, 0);

    // one transition per tick, the first whose conditions hold
    for (const Transition& t : controller->transitions) {
        bool fromAny = t.from.empty();
        if (!fromAny && t.from != current_) continue;
        bool usesTrigger = std::any_of(t.conditions.begin(), t.conditions.end(),
                                       [](const Condition& c) { return c.kind == Condition::Kind::Trigger; });
        // an any-state transition on flags alone would restart its target every frame
        if (fromAny && t.to == current_ && !usesTrigger) continue;
        // A transition with neither an exit time nor a condition is never taken.
        if (!t.hasExitTime && t.conditions.empty()) continue;
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        if (!controller->state(t.to)) {
            Log::warning("Animator on '" + gameObject().name + "': no state '" + t.to + "'");
            continue;
        }
        // Triggers are used up only when the transition is really taken; until then they stay set.
        // Flags keep their value.
        for (auto& c : t.conditions)
            if (c.kind == Condition::Kind::Trigger) triggers_.erase(c.parameter);
        enter(t.to, 0);
        break;
    }

    const State* s = currentStateData();
    if (!s || !s->clip) {
        fresh_ = false;
        return;
    }
    const AnimationClip& clip = *s->clip;
    float d = clip.duration();
    float prev = time_;
    time_ += dt * speed * s->speed;
    // A clip without length fires its events on the tick after entry only, while the state is
    // fresh.
    if (d <= 0) {
        fireEvents(clip, 0, 0);
    } else if (!clip.loop) {
        // Both ends are held to the duration. With a 1 s clip, a step from 0.9 to 1.2 fires the
        // events up to 1; after that a equals b and nothing fires again.
        float a = std::min(prev, d), b = std::min(time_, d);
        if (fresh_ || b > a) fireEvents(clip, a, b);
    } else {
        // walk the cycles passed this tick (bounded: a huge dt does not loop forever)
        float a = prev;
        int cycles = 0;
        // For a 1 s clip and a step from 0.8 to 2.3 the windows are 0.8 to 1, 0 to 1 and 0 to 0.3.
        // After eight cycles the events of the remaining ones are skipped, though the time still
        // moves the full step.
        while (cycles++ < 8 && isActiveAndEnabled()) {
            float cycleStart = std::floor(a / d) * d;
            float end = std::min(time_, cycleStart + d);
            fireEvents(clip, a - cycleStart, end - cycleStart);
            fresh_ = false;
            if (time_ <= cycleStart + d) break;
            a = cycleStart + d;
            fresh_ = true;  // events at 0 of the next cycle
        }
    }
    fresh_ = false;
    // An event may have started another state, whose pose enter has already written; sampling the
    // old clip now would overwrite it.
    if (!isActiveAndEnabled() || currentStateData() != s) return;
    // A looping clip wraps, so 2.3 s in a 1 s clip samples at 0.3; others hold their last pose.
    float t = clip.loop && d > 0 ? std::fmod(time_, d) : std::min(time_, d);
    clip.sample(gameObject(), t);
}

}  // namespace engine::anim
