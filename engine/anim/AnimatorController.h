#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

struct Condition {
    enum class Kind { Trigger, If, IfNot };
    Kind kind = Kind::Trigger;
    std::string parameter;
};

struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
};

struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state that holds
    float speed = 1.0f;
};

// The state machine an Animator runs: states with clips, transitions on triggers, flags and
// clip ends. Shared between the copies of a template.
class AnimatorController {
  public:
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;  // the first state when empty

    State& addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    // Shorthands: from -> to on a trigger, on a flag's value, and when `from` has played through.
    Transition& onTrigger(std::string from, std::string to, std::string trigger);
    Transition& onFlag(std::string from, std::string to, std::string flag, bool value);
    Transition& afterEnd(std::string from, std::string to, float exitTime = 1.0f);

    const State* state(const std::string& name) const;
    const State* initialState() const;
};

}  // namespace engine::anim
