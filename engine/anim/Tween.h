#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
}  // namespace engine::ui

namespace engine::anim {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };
float ease(Ease e, float t);

struct TweenOptions {
    Ease ease = Ease::Linear;
    float delay = 0;
    bool unscaledTime = false;
    std::function<void()> onComplete;
};

// Simple time-based tweens. Each tween belongs to a component: it stops when its owner is
// destroyed. Tweens tick once per frame after Update, like animators.
class Tween {
  public:
    using Id = std::uint64_t;

    // Calls `apply` with progress 0..1 (eased) every frame for `seconds`, last with 1.
    static Id run(Component* owner, float seconds, std::function<void(float)> apply,
                  TweenOptions options = {});

    static Id value(Component* owner, float from, float to, float seconds, std::function<void(float)> set,
                    TweenOptions options = {});
    static Id anchoredPosition(ui::RectTransform* rt, vec2 to, float seconds, TweenOptions options = {});
    static Id localScale(Component* owner, Transform& t, vec3 to, float seconds, TweenOptions options = {});
    static Id fade(ui::CanvasGroup* group, float to, float seconds, TweenOptions options = {});
    static Id color(ui::Graphic* graphic, vec4 to, float seconds, TweenOptions options = {});
    static Id fill(ui::Image* image, float to, float seconds, TweenOptions options = {});

    // Stops a tween; with complete it jumps to the end first (and calls onComplete).
    static void kill(Id id, bool complete = false);
    static void killAll(Component* owner);
    static bool isRunning(Id id);
    static int count();

    static void install();
    static void tickAll();
    static void reset();
};

}  // namespace engine::anim
