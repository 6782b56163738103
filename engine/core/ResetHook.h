#pragma once
// A static holder that an engine reset empties again, registered once per holder:
//     static std::function<void()> hook;
//     static auto& held = engine::clearedOnReset(hook);
//     return held;
#include "engine/core/Engine.h"

namespace engine {

template <class T>
T& clearedOnReset(T& holder) {
    Engine::addResetFunction([&holder] { holder = T{}; });
    return holder;
}

}  // namespace engine
