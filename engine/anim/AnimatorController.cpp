/*
 * Builds a state graph by appending to plain vectors and finds states by name. Transitions hold
 * state names that are not checked here, so they can be added before the states they name.
 */
#include "engine/anim/AnimatorController.h"

namespace engine::anim {

State& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                    float speed) {
    // The returned reference points into the vector, so use it before the next addState, which may
    // move the elements.
    states.push_back({std::move(name), std::move(clip), speed});
    return states.back();
}

Transition& AnimatorController::onTrigger(std::string from, std::string to, std::string trigger) {
    transitions.push_back({std::move(from), std::move(to), {{Condition::Kind::Trigger, std::move(trigger)}}});
    return transitions.back();
}

Transition& AnimatorController::onFlag(std::string from, std::string to, std::string flag, bool value) {
    transitions.push_back({std::move(from),
                           std::move(to),
                           {{value ? Condition::Kind::If : Condition::Kind::IfNot, std::move(flag)}}});
    return transitions.back();
}

Transition& AnimatorController::afterEnd(std::string from, std::string to, float exitTime) {
    // No conditions are set: the exit time alone gates this transition.
    Transition t{std::move(from), std::move(to), {}, true, exitTime};
    transitions.push_back(std::move(t));
    return transitions.back();
}

const State* AnimatorController::state(const std::string& name) const {
    // With duplicate names the first added wins.
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const State* AnimatorController::initialState() const {
    // A defaultState that names no state gives null; it does not fall back to the first state.
    if (!defaultState.empty()) return state(defaultState);
    return states.empty() ? nullptr : &states.front();
}

}  // namespace engine::anim
