#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks a scene as having reflections: glossy car paint mirrors the sky while an enabled probe
// with a mode other than Off is active and the quality level allows reflections.
class ReflectionProbe : public Component {
  public:
    enum class Mode { Off, Blend, Simple };
    Mode mode = Mode::Blend;
    float intensity = 1.0f;

    // Whether any probe currently reflects (what the renderer checks each frame).
    static bool anyActive();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
