#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine::anim {

// Runs an AnimatorController on its object: named triggers (set until a transition uses them)
// and flags (bool parameters) pick the state, the state's clip drives properties of the object
// and its children, and the clip's events call component methods. Ticks once per frame after
// Update. Disabling it stops it; enabling it starts again from the default state with cleared
// parameters, as game code that "stops the animator" expects.
class Animator : public Component {
  public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;  // run on real time (menus while the game is paused)

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // Jumps to a state at once (events before normalizedTime do not fire).
    void play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentState() const { return current_; }
    bool isInState(const std::string& name) const { return current_ == name; }
    float normalizedTime() const;  // 0..1 through the clip (grows past 1 on loops)

    // Advances by dt seconds (the per-frame hook does this; tests may call it directly).
    void tick(float dt);

    void onEnable() override;
    void onDisable() override;
    Animator() = default;
    Animator(const Animator& o)
        : Component(o), controller(o.controller), speed(o.speed), unscaledTime(o.unscaledTime) {}

    static void install();
    static void tickAll();
    static void reset();

  private:
    void enter(const std::string& state, float time);
    bool conditionsHold(const Transition& t) const;
    void fireEvents(const AnimationClip& clip, float from, float to);
    const State* currentStateData() const;

    std::string current_;
    float time_ = 0;
    bool fresh_ = false;  // entered this tick: events at time 0 are due
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine::anim
